"""The browser build in Chromium, Firefox ESR and WebKitGTK, each driven with real input events of its
own driver (engines.py), the canvas read back exactly.
Usage: browser_test.py BUILD_WEB_FOLDER GOLDEN_FOLDER [ENGINE[,ENGINE...] [TEST...]]
Ends with the line "N passed, M failed, K skipped"; exits 1 if any failed."""

import base64
import hashlib
import io
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import traceback

from PIL import Image

import engines
from pictures import CANVAS_HASH, canvas_pixel, png_hash, png_rgb
from program_page import CANVAS, Page, element_rect
from xserver import XServer

# Set by main from the command line: the two pages' addresses, the reference pictures' folder and
# the engine the tests run in.
PROGRAM = DEMO = GOLDEN = ENGINE = None


def program(**options):
    """The program's page in the engine under test."""
    return Page(PROGRAM, ENGINE, **options)


def golden(name):
    return png_hash(os.path.join(GOLDEN, name + ".png"))


def run_hashes(run, frames):
    return [golden("motion/%s-%03d" % (run, f)) for f in range(1, frames + 1)]


def follows_run(page, keys_then, run_hashes_list, seconds):
    """Reads the canvas again and again after `keys_then()` until it shows one of the run's last ten
    frames, and checks that every picture read is the one shown before the keys took effect or a
    frame of the run, in rising order; returns how many different pictures were read."""
    places = {}
    for index, h in enumerate([page.picture()] + run_hashes_list):
        places.setdefault(h, []).append(index)
    keys_then()
    current, seen = 0, set()
    deadline = time.time() + seconds
    while current < len(run_hashes_list) - 10:
        assert time.time() < deadline, "the run did not get past frame %d in %.1f s" % (current, seconds)
        h = page.picture()
        later = [i for i in places.get(h, []) if i >= current]
        assert later, "a picture read after frame %d is not a later frame of the run" % current
        current = later[0]
        seen.add(h)
    return len(seen)


def screenshot_rgb(browser):
    return Image.open(io.BytesIO(browser.screenshot())).convert("RGB")


def shot_has_canvas(browser, frame):
    """Where the picture's corner stands in the frame at `frame` (CSS pixels of the page, scale 1),
    found in a screenshot, or None. The picture has a black edge; its pixel (1, 1) is the first of
    the panel's grey ground."""
    shot = screenshot_rgb(browser)
    for top in range(0, 200):
        for left in range(0, 200):
            x, y = frame[0] + left, frame[1] + top
            if shot.getpixel((x, y)) == (220, 220, 220) and shot.getpixel((x - 1, y)) == shot.getpixel((x, y - 1)) == (0, 0, 0):
                return left - 1, top - 1
    return None


def element_centre(page, element_id):
    left, top, width, height = page.browser.evaluate(element_rect("document.getElementById('%s')" % element_id))
    return left + width / 2, top + height / 2


def x_click(x, browser, point, seconds=0.15):
    """A click held `seconds` by the X server's mouse at the page point, on the browser's window."""
    sx, sy = browser.screen_point(*point)
    x.run("xdotool", "mousemove", str(sx), str(sy), "mousedown", "1", "sleep", str(seconds), "mouseup", "1")


def buttons_in_toolbar(shot, frame):
    """The page points in the middle of the toolbar buttons' faces in the frame's toolbar (its top 40
    CSS pixels at scale 1), left to right, found in a screenshot along a line above their labels."""
    y = frame[1] + 9
    faces, x = [], frame[0]
    while x < frame[0] + 800:
        if shot.getpixel((x, y)) in BUTTON_FACES:
            start = x
            while x < frame[0] + 800 and shot.getpixel((x, y)) in BUTTON_FACES:
                x += 1
            faces.append(((start + x - 1) / 2, y))
        x += 1
    return faces


BUTTON_FACES = ((0x3a, 0x3a, 0x3a), (0x4a, 0x4a, 0x4a))  # the toolbar buttons' background in page.html, and under the pointer


def wait_for_pixel(browser, frame, origin, at, colour, what, seconds=5):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if screenshot_rgb(browser).getpixel((frame[0] + origin[0] + at[0], frame[1] + origin[1] + at[1])) == colour:
            return
        time.sleep(0.1)
    raise AssertionError("%s: the screenshot does not show %s" % (ENGINE, what))


TESTS = []


def test(function):
    TESTS.append(function)
    return function


def only_in(*names):
    """Runs the test below in these engines only; the others report it skipped."""
    def mark(function):
        function.engines = names
        return function
    return mark


@test
def rest_scenes_equal_the_reference_pictures():
    with program() as page:
        page.shows(golden("rest-none"), what="the rest scene without barrier")
        page.type("w")
        page.shows(golden("rest-wall"), what="the wall's rest scene")
        page.type("m")
        page.shows(golden("rest-membrane"), what="the membrane's rest scene")


@test
def pictures_in_motion_are_the_pinned_frames_in_order():
    cases = [
        ("push-right", 45, "r", None),
        ("membrane-push-right", 45, "r", "m"),
        ("wall-sine", 80, "ws", None),
    ]
    for run, frames, keys, before in cases:
        with program() as page:
            page.shows(golden("rest-none"))
            if before:
                page.type(before)
                page.shows(golden("rest-membrane"))
            distinct = follows_run(page, lambda: page.type(keys), run_hashes(run, frames), 4 * frames * 0.032 + 3)
            assert distinct >= 10, "%s: only %d different pictures read" % (run, distinct)


@test
def held_click_and_held_touch_choose_a_barrier():
    with program() as page:
        page.shows(golden("rest-none"))
        page.hold_click(530, 462)
        page.browser.wait_for("%s === 'ff0080'" % canvas_pixel(530, 466), what="the highlighted Membran button")
        _, _, membrane = png_rgb(os.path.join(GOLDEN, "rest-membrane.png"))
        shown = page.browser.evaluate("Array.from(document.getElementById('canvas').getContext('2d')"
                                      ".getImageData(0, 0, 640, 480).data)")
        for y in range(480):
            for x in range(640):
                if 501 <= x <= 567 and 450 <= y <= 476:
                    continue  # the highlighted button
                i, j = 4 * (y * 640 + x), 3 * (y * 640 + x)
                assert shown[i:i + 3] == list(membrane[j:j + 3]), "pixel (%d, %d) differs from the membrane scene" % (x, y)
        x, y = page.at(600, 462)
        page.browser.hold_click(x, y, kind="touch")
        page.browser.wait_for("%s === 'ff0080' && %s === '0000ff'" % (canvas_pixel(600, 466), canvas_pixel(600, 200)),
                              what="the wall chosen by touch")


@test
def pause_stops_the_picture_and_the_page_stays_responsive():
    with program() as page:
        page.type("s")
        time.sleep(0.3)
        page.hold_click(250, 462)
        time.sleep(0.4)
        first = page.picture()
        delays = []
        for _ in range(10):
            start = time.time()
            page.browser.evaluate("1 + 1")
            delays.append(1000 * (time.time() - start))
            time.sleep(0.1)
        assert page.picture() == first, "the picture moved during the pause"
        assert statistics.median(delays) < 50, "scripts wait during the pause: %s ms" % delays
        page.hold_click(150, 300)
        page.leaves(first, what="the paused picture after a click")


@test
def info_screen_shows_and_a_key_ends_it():
    with program() as page:
        page.shows(golden("rest-none"))
        page.hold_click(627, 439)
        page.browser.wait_for("%s === '0000ff' && %s === 'ffffaa'" % (canvas_pixel(100, 100), canvas_pixel(101, 101)),
                              what="the info screen")
        page.type("x")
        page.shows(golden("rest-none"), seconds=2, what="the scene again, soon after the key")


@test
def e_ends_and_neu_starten_starts_afresh():
    with program() as page:
        page.type("w")
        page.shows(golden("rest-wall"))
        page.type("e")
        page.browser.wait_for("!document.getElementById('ended').hidden", what="the ended page")
        text = page.browser.evaluate("document.getElementById('ended').innerText")
        assert "Programm beendet." in text, text
        assert page.browser.evaluate("Module.webCanvas.classList.contains('ended')"), "the picture is not greyed"
        page.click_element("restart")
        page.shows(golden("rest-none"), what="the rest scene after Neu starten")
        assert page.browser.evaluate("document.getElementById('ended').hidden")
        page.type("m")
        page.shows(golden("rest-membrane"), what="a program that takes keys again")


@test
def the_picture_fits_below_the_toolbar_at_a_whole_scale():
    with program(width=1024, height=768) as page:
        page.shows(golden("rest-none"))
        rect = element_rect(CANVAS)
        bar = page.browser.evaluate(element_rect("document.getElementById('toolbar')"))
        assert bar[0] == 0 and bar[2] == 1024 and 30 <= bar[3] <= 60, bar
        below = bar[3] + (768 - bar[3] - 480) // 2
        assert page.browser.evaluate(rect) == [192, below, 640, 480], page.browser.evaluate(rect)
        page.browser.viewport(1400, 1040)
        page.browser.wait_for("JSON.stringify(%s) === '[60,%d,1280,960]'" % (rect, bar[3] + (1040 - bar[3] - 960) // 2),
                              what="the canvas at 2x below the toolbar after the resize")
        page.hold_click(600, 462)  # "Wand", at the scaled position
        page.browser.wait_for("%s === '0000ff'" % canvas_pixel(600, 200), what="the wall after a click on the scaled button")
        page.browser.viewport(640, 480)  # the window no larger than the picture: the picture shrinks
        page.browser.wait_for("(([x, y, w, h], [bx, by, bw, bh]) => y >= by + bh && w < 640 && Math.abs(w / h - 4 / 3) < 0.01)"
                              "(%s, %s)" % (rect, element_rect("document.getElementById('toolbar')")),
                              what="the picture below the toolbar, smaller")


@test
def the_full_screen_button_switches_full_screen_on_and_off():
    # Full screen needs a real click on a real window: the X server's.
    with XServer() as x, program(xserver=x) as page:
        label = "document.getElementById('fullscreen').textContent"
        assert page.browser.evaluate(label) == "Vollbild"
        x_click(x, page.browser, element_centre(page, "fullscreen"))
        page.browser.wait_for("!!(document.fullscreenElement || document.webkitFullscreenElement)", what="full screen")
        page.browser.wait_for("%s === 'Vollbild beenden'" % label, what="the button's label in full screen")
        x_click(x, page.browser, element_centre(page, "fullscreen"))
        page.browser.wait_for("!(document.fullscreenElement || document.webkitFullscreenElement)", what="the window again")
        page.browser.wait_for("%s === 'Vollbild'" % label, what="the button's label in the window")


@test
def the_first_click_after_coming_back_from_another_window_counts():
    with XServer() as x, program(xserver=x) as page:
        page.shows(golden("rest-none"))
        other = subprocess.Popen(["xlogo", "-geometry", "300x300+1500+600"], env=x.env)
        try:
            x.run("xdotool", "search", "--sync", "--onlyvisible", "--class", "xlogo")
            x.run("xdotool", "mousemove", "1650", "750", "click", "1")  # the other window takes the focus
            page.browser.wait_for("!document.hasFocus()", what="the page without the focus")
            x_click(x, page.browser, page.at(600, 462))  # "Wand", the first click back on the page
            page.browser.wait_for("%s === '0000ff'" % canvas_pixel(600, 200), what="the wall after the first click back")
            # Left and entered again (Firefox under its driver tells no second loss of focus here).
            x.run("xdotool", "mousemove", "1650", "750", "click", "1")
            x_click(x, page.browser, page.at(320, 200))  # back on the picture, then a key
            x.run("xdotool", "type", "m")
            page.shows(golden("rest-membrane"), what="the membrane after a key typed on the page entered again")
        finally:
            other.kill()
            other.wait()


@test
def tab_leads_from_the_picture_to_the_toolbar_and_keys_there_stay_the_controls():
    with program() as page:
        page.shows(golden("rest-none"))
        page.hold_click(320, 200)  # on the picture: it takes the focus
        page.browser.wait_for("document.activeElement === Module.webCanvas", what="the picture focused")
        order = []
        for _ in range(3):
            page.browser.key("Tab")
            order.append(page.browser.evaluate("document.activeElement.id"))
        assert order == ["freeze", "copy-link", "fullscreen"], "Tab leads through %s" % order
        name = page.browser.evaluate("(b => b.textContent + '|' + b.title)(document.activeElement)")
        assert name == "Vollbild|Vollbild (F11)", name
        page.type("w")  # a letter typed anywhere but on the picture is still the program's
        page.shows(golden("rest-wall"), what="the wall after 'w' typed with the toolbar focused")
        for _ in range(3):
            page.browser.key("Tab", modifiers=("Shift",))
        page.browser.wait_for("document.activeElement === Module.webCanvas", what="the picture again by Shift+Tab")


FRAME_NUMBER = "Number(document.getElementById('frame-number').textContent.replace('Bild ', ''))"


def frame_shown(page):
    """The frame number the toolbar shows and the picture, read in one turn of the page."""
    return page.browser.evaluate("(async () => [%s, await %s])()" % (FRAME_NUMBER, CANVAS_HASH), await_promise=True)


def stands_still(page, number, picture, what):
    """Checks that the toolbar says `number` and the canvas shows `picture`, also a while later."""
    page.shows(picture, what=what)
    for wait in (0, 0.3):
        time.sleep(wait)
        assert frame_shown(page) == [number, picture], "%s: %s, not frame %d as expected" % (what, frame_shown(page)[0], number)


def freeze_among(page, pictures):
    """Waits until the picture is one of `pictures` (of a sine that runs), then lets time stand still."""
    deadline = time.time() + 10
    while page.picture() not in pictures:
        assert time.time() < deadline, "the sine against the wall did not run"
    page.click_element("freeze")
    page.browser.wait_for("document.getElementById('freeze').textContent === 'Weiter'", what="Weiter")


@test
def standbild_steps_back_and_forward_exactly_and_weiter_goes_on():
    run = run_hashes("wall-sine", 80)
    with program() as page:
        page.shows(golden("rest-none"))
        page.type("ws")
        freeze_among(page, run[20:60])
        time.sleep(0.1)
        number, picture = frame_shown(page)
        i = run.index(picture, 20)
        stands_still(page, number, picture, "the frozen picture")
        for k in range(1, 11):
            page.click_element("back")
            stands_still(page, number - k, run[i - k], "%d frames back" % k)
        for k in range(9, -1, -1):
            page.click_element("forward")
            stands_still(page, number - k, run[i - k], "%d frames back, stepping forward" % k)
        page.click_element("forward")
        stands_still(page, number + 1, run[i + 1], "a new frame run by the step forward from the newest")
        page.browser.evaluate("document.getElementById('back').focus()")
        page.browser.key("ArrowLeft")
        stands_still(page, number, run[i], "the frame before, by the left arrow key in the toolbar")
        page.browser.key("Home")
        stands_still(page, 1, golden("rest-none"), "the oldest frame, by Home")
        page.browser.key("End")
        stands_still(page, number + 1, run[i + 1], "the newest frame, by End")
        for _ in range(5):
            page.browser.key("ArrowLeft")
        stands_still(page, number - 4, run[i - 4], "five frames back")
        page.click_element("freeze")
        page.browser.wait_for("document.getElementById('freeze').textContent === 'Standbild'", what="Standbild again")
        follows_run(page, lambda: None, run[i - 4:], 4 * (80 - i) * 0.032 + 3)
        assert frame_shown(page)[0] > number, "the frame number does not go on"


@test
def keys_on_the_picture_stay_the_programs_and_wait_while_time_stands_still():
    with program() as page:
        page.shows(golden("rest-none"))
        page.hold_click(320, 200)  # the picture takes the focus
        page.browser.wait_for("document.activeElement === Module.webCanvas", what="the picture focused")
        for key in ("ArrowLeft", "ArrowRight", "Home", "End", " "):
            page.browser.key(key)
        time.sleep(0.2)
        assert page.browser.evaluate("document.getElementById('freeze').textContent") == "Standbild", \
            "a key on the picture froze time"
        first = frame_shown(page)[0]
        time.sleep(0.5)
        assert frame_shown(page)[0] > first, "the frame number does not count while running"
        page.click_element("freeze")
        page.browser.wait_for("!document.getElementById('steps').hidden", what="the step buttons")
        names = page.browser.evaluate("[...document.querySelectorAll('#toolbar button:not([hidden]), #toolbar input')]"
                                      ".filter(e => e.offsetParent).map(e => e.getAttribute('aria-label') || e.textContent)")
        assert names == ["Weiter", "Ältestes Bild", "Ein Bild zurück", "Bild wählen", "Ein Bild vor", "Neuestes Bild",
                         "Link kopieren", "Vollbild", "Diagramme"], names
        page.browser.evaluate("Module.webCanvas.focus()")
        page.type("m")
        number, picture = frame_shown(page)
        stands_still(page, number, picture, "the frozen picture after a key typed on it")
        page.click_element("freeze")
        page.shows(golden("rest-membrane"), what="the membrane chosen by the key typed while time stood still")
        page.type("e")
        page.browser.wait_for("!document.getElementById('ended').hidden", what="the end by 'e' after Weiter")
        assert page.browser.evaluate("document.getElementById('freeze').disabled"), "Standbild offered after the end"
        page.click_element("restart")
        page.click_element("freeze")
        page.browser.wait_for("document.getElementById('freeze').textContent === 'Weiter'", what="standing still again")
        page.browser.evaluate("location.reload()")
        page.browser.wait_for("typeof Module !== 'undefined' && !!Module.webCanvas && %s > 5" % FRAME_NUMBER,
                              what="a reload while time stood still starting afresh")
        assert page.browser.evaluate("document.getElementById('freeze').textContent") == "Standbild"


def link_by_hand(page):
    """The link "Link kopieren" offers, read from the field shown where the clipboard is refused: the
    test refuses it, since no driver here reads the clipboard back (a page opened from a file is
    refused it in some engines anyway)."""
    page.browser.evaluate("navigator.clipboard && (navigator.clipboard.writeText = () => Promise.reject(new Error()))")
    page.click_element("copy-link")
    page.browser.wait_for("!document.getElementById('link-by-hand').hidden", what="the field to copy the link by hand")
    return page.browser.evaluate("document.getElementById('link-field').value")


def open_link(page, url):
    """Opens `url` anew (a change of the fragment alone would not load the page again)."""
    page.browser.open("about:blank")
    page.browser.open(url)
    page.browser.wait_for("typeof Module !== 'undefined' && !!Module.webCanvas", what="the page")


@test
def scene_links_open_their_scene_and_link_kopieren_gives_the_frame_shown():
    run = run_hashes("wall-sine", 80)  # "w" taken in frame 1, "s" in frame 2
    with Page(PROGRAM + "#ende=wand&quelle=sinus&farbe=rot&bild=40", ENGINE) as page:
        stands_still(page, 40, run[39], "frame 40 of the link")
        assert page.browser.evaluate("Module.webStats.pictures") == 1, "a picture was shown before the link's"
        assert page.browser.evaluate("document.getElementById('freeze').textContent") == "Weiter"
        note = page.browser.evaluate("document.getElementById('link-note').textContent")
        assert "farbe=rot" in note and "ende" not in note, note
        for _ in range(3):
            page.click_element("back")
        stands_still(page, 37, run[36], "three frames back")
        url = link_by_hand(page)
        assert url.endswith("#ende=wand&quelle=sinus&bild=37"), url
        open_link(page, url)
        stands_still(page, 37, run[36], "the copied link's frame")
        open_link(page, PROGRAM + "#ende=wand&ms=64&quelle=sinus&halt=30")
        page.browser.wait_for("document.getElementById('freeze').textContent === 'Weiter'", what="standing still")
        stands_still(page, 30, run[28], "frame 30, a frame later in the run for the speed's frame")
        assert page.browser.evaluate("Module.webStats.lastWaitMs") == 64


# -- The "Diagramme" panel (shell/web/teaching.js).

GRAPHS = ("zeitverlauf", "auslenkung", "dichte", "ort-zeit")
PANEL = "document.getElementById('graphs')"
PANEL_OPEN = "document.getElementById('graphs-button').getAttribute('aria-expanded') === 'true'"


def overlap(a, b):
    """Whether two rectangles [left, top, width, height] share any area."""
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


@test
def the_diagrams_panel_opens_beside_a_large_picture_and_below_a_small_one():
    for width, height, beside in ((1920, 1080, True), (1024, 768, False)):
        with program(width=width, height=height) as page:
            page.shows(golden("rest-none"))
            picture = page.browser.evaluate(element_rect(CANVAS))
            page.click_element("graphs-button")
            page.browser.wait_for(PANEL_OPEN + " && %s.getBoundingClientRect().width > 0" % PANEL, what="the panel")
            page.browser.wait_for("(r => r[2] === %d && r[3] === %d)(%s)" % (picture[2], picture[3], element_rect(CANVAS)),
                                  what="the picture at its scale beside the panel")
            shown, panel = page.browser.evaluate("[%s, %s]" % (element_rect(CANVAS), element_rect(PANEL)))
            assert not overlap(shown, panel), "%dx%d: the panel %s covers the picture %s" % (width, height, panel, shown)
            if beside:
                assert panel[0] >= shown[0] + shown[2] and panel[1] < shown[1] + shown[3], (shown, panel)
            else:
                assert panel[1] >= shown[1] + shown[3] and panel[0] < shown[0] + shown[2], (shown, panel)
            assert panel[0] + panel[2] <= width + 0.5 and panel[1] + panel[3] <= height + 0.5, panel
            captions = page.browser.evaluate("[...%s.querySelectorAll('figure')].map(f => [f.querySelector('canvas').id, "
                                             "f.querySelector('figcaption').textContent])" % PANEL)
            assert [c[0] for c in captions] == ["graph-" + g for g in GRAPHS], captions
            for name in GRAPHS:
                inside = page.browser.evaluate(element_rect("document.getElementById('graph-%s')" % name))
                assert inside[2] >= 150 and not overlap(inside, shown), (name, inside)
                assert overlap(inside, panel) and inside[0] + inside[2] <= panel[0] + panel[2] + 0.5, (name, inside, panel)
            page.click_element("graphs-button")
            page.browser.wait_for("!(%s) && %s.hidden" % (PANEL_OPEN, PANEL), what="the panel closed")
            page.browser.wait_for("JSON.stringify(%s) === %r" % (element_rect(CANVAS), json.dumps(picture, separators=(",", ":"))),
                                  what="the picture where it stood before")


def graphs_drawn(page):
    """The frame number the toolbar shows, the frame each graph shows and the picture, in one turn."""
    return page.browser.evaluate("(async () => [%s, [%s].map(g => Module.graphsDrawn[g] && Module.graphsDrawn[g].frame),"
                                 " await %s])()" % (FRAME_NUMBER, ", ".join("'%s'" % g for g in GRAPHS), CANVAS_HASH),
                                 await_promise=True)


def graphs_follow(page, what):
    """Waits until every graph shows the frame the toolbar and the picture show; returns that frame."""
    deadline = time.time() + 5
    while True:
        number, frames, picture = graphs_drawn(page)
        if frames == [number] * len(GRAPHS):
            return number, picture
        assert time.time() < deadline, "%s: the graphs show frames %s, the picture frame %d" % (what, frames, number)
        time.sleep(0.05)


# A script for the page: keeps every text the live region for screen readers is given, with its time.
KEEP_NEWS = """(() => {
  window.news = [];
  const region = document.getElementById("picture-news");
  new MutationObserver(() => news.push([performance.now(), region.textContent]))
    .observe(region, {childList: true, characterData: true, subtree: true});
  return true;
})()"""


@test
def the_graphs_show_the_reflection_at_the_wall_and_follow_the_frame_shown():
    run = run_hashes("wall-sine", 80)
    with program() as page:
        page.shows(golden("rest-none"))
        page.browser.evaluate(KEEP_NEWS)
        page.click_element("graphs-button")
        page.type("ws")
        # The sine reaches the wall in the run's frame 22; back at the marked particle 9 it pulls it
        # to the left from about frame 36 on.
        freeze_among(page, run[50:70])
        number, picture = graphs_follow(page, "standing still")
        series = page.browser.evaluate("Module.graphsDrawn.zeitverlauf")
        assert series["frames"][-1] == number and len(series["values"]) == len(series["frames"]) >= 60, series["frames"][-5:]
        assert min(series["values"]) < -5 and max(series["values"]) > 5, \
            "the marked particle's curve %.1f to %.1f: no reflection" % (min(series["values"]), max(series["values"]))
        row = page.browser.evaluate("Module.graphsDrawn.auslenkung.values")
        assert len(row) == 21 and row[9] == series["values"][-1], "the row's particle 9 is not the curve's end"
        density = page.browser.evaluate("Module.graphsDrawn.dichte.values")
        assert len(density) == 20 and min(density) < 0 < max(density), density
        for k in range(1, 4):
            page.click_element("back")
            stands_still(page, number - k, run[run.index(picture) - k], "%d frames back" % k)
            assert graphs_follow(page, "%d frames back" % k)[0] == number - k
        assert page.browser.evaluate("Module.graphsDrawn.auslenkung.values[9]") == series["values"][-4]
        # For screen readers: what the picture shows, and the change told.
        text = page.browser.evaluate("document.getElementById(Module.webCanvas.getAttribute('aria-describedby')).textContent")
        for part in ("Bild %d" % (number - 3), "Wand", "Sinus", "32 ms pro Bild", "Teilchen 9"):
            assert part in text, "%r not in the picture's text %r" % (part, text)
        page.browser.wait_for("(e => e.getAttribute('aria-live') === 'polite' && e.textContent.includes('Standbild bei Bild %d'))"
                              "(document.getElementById('picture-news'))" % number, what="Standbild told")
        page.click_element("freeze")  # "Weiter"
        page.browser.wait_for("news.some(n => n[1].includes('Die Zeit läuft weiter ab Bild'))", what="Weiter told")
        news = page.browser.evaluate("news")
        told = " ".join(text for _, text in news)
        went_on = int(re.search(r"Die Zeit läuft weiter ab Bild (\d+)", told).group(1))
        assert number - 3 <= went_on < number, "went on at frame %d, not from frame %d shown" % (went_on, number - 3)
        for part in ("Schallempfänger: Wand.", "Anregung gestartet: Sinus.",
                     "Die Welle erreicht die Wand und wird zurückgeworfen."):
            assert part in told, "%r not told: %r" % (part, told)
        gaps = [b[0] - a[0] for a, b in zip(news, news[1:])]
        assert all(gap >= 1990 for gap in gaps), "told more often than every two seconds: %s" % news


# A script for the page: keeps each download's name and data instead of letting the browser save it.
# (Not every driver here can let a browser save files and read them back, so the test takes them
# where the page hands them to the browser: the link's name and its blob.)
KEEP_DOWNLOADS = """(() => {
  window.downloads = [];
  const blobs = {}, make = URL.createObjectURL;
  URL.createObjectURL = blob => { const url = make(blob); blobs[url] = blob; return url; };
  document.addEventListener("click", event => {
    if (!(event.target instanceof HTMLAnchorElement) || !event.target.download) return;
    event.preventDefault();
    downloads.push({name: event.target.download, blob: blobs[event.target.href]});
  }, true);
  return true;
})()"""


def download(page, element_id, count):
    """Clicks the button and returns the name and the bytes of the download it gives (the count-th)."""
    page.click_element(element_id)
    page.browser.wait_for("window.downloads.length >= %d" % count, what="the download of " + element_id)
    name, data = page.browser.evaluate(
        "(async () => { const d = downloads[%d]; const bytes = new Uint8Array(await d.blob.arrayBuffer()); let s = '';"
        " for (const b of bytes) s += String.fromCharCode(b); return [d.name, btoa(s)]; })()" % (count - 1),
        await_promise=True)
    return name, base64.b64decode(data)


@test
def the_downloads_give_the_picture_a_graph_and_the_kept_frames():
    with program() as page:
        page.browser.evaluate(KEEP_DOWNLOADS)
        page.type("ws")
        page.browser.wait_for("%s > 30" % FRAME_NUMBER, what="the sine running")
        page.click_element("freeze")
        page.click_element("graphs-button")
        number, picture = graphs_follow(page, "standing still")
        name, png = download(page, "save-picture", 1)
        assert name == "schallausbreitung-bild-%d.png" % number, name
        saved = Image.open(io.BytesIO(png)).convert("RGB")
        assert saved.size == (640, 480) and hashlib.sha256(saved.tobytes()).hexdigest() == picture, "the PNG is not the canvas"
        name, png = download(page, "save-zeitverlauf", 2)
        assert name == "schallausbreitung-diagramm-zeitverlauf-bild-%d.png" % number, name
        size = page.browser.evaluate("(c => [c.width, c.height])(document.getElementById('graph-zeitverlauf'))")
        assert list(Image.open(io.BytesIO(png)).size) == size, "the graph's PNG is not its canvas's size"
        name, csv = download(page, "save-data", 3)
        assert name == "schallausbreitung-daten-bild-1-bis-%d.csv" % number, name
        assert csv.startswith(b"\xef\xbb\xbf"), "no byte order mark"
        lines = csv[3:].decode("utf-8").split("\r\n")
        header, rows = lines[0].split(";"), [line.split(";") for line in lines[1:] if line]
        assert header[0] == "Bild" and header[1].startswith("Teilchen 0") and header[10].startswith("Teilchen 9 (markiert)"), header
        assert [int(row[0]) for row in rows] == list(range(1, number + 1)), "not every kept frame, in order"
        assert all(len(row) == len(header) for row in rows), "rows of another length than the header"
        cells = [cell for row in rows for cell in row[1:] if cell]
        assert all(re.fullmatch(r"-?\d+(,\d+)?", cell) for cell in cells), "not German numbers: %s" % cells[:20]
        assert any("," in cell for cell in cells), "no decimal comma"


@test
def a_hidden_page_stands_still_and_goes_on_where_it_was():
    with program() as page:
        page.type("ws")
        page.leaves(golden("rest-wall"), what="the wall's rest scene after the sine started")
        page.browser.set_hidden(True)
        frames = page.browser.evaluate("Module.webStats.waits")
        time.sleep(1)
        assert page.browser.evaluate("Module.webStats.waits") <= frames + 1, "frames ran while the page was hidden"
        still = page.picture()
        page.browser.set_hidden(False)
        page.leaves(still, what="the picture once the page is shown again")


@test
def a_short_tap_counts_at_the_slowest_speed():
    # A finger (in WebKit a pen) taps, far shorter than a frame of 1024 ms.
    with program() as page:
        page.shows(golden("rest-none"))
        page.hold_click(205, 462, seconds=2.5)  # slower, held until the slowest speed (after about 1 s)
        page.type("s")
        page.leaves(golden("rest-none"), what="the sine started")
        pictures = page.browser.evaluate("Module.webStats.pictures")
        time.sleep(2)
        assert page.browser.evaluate("Module.webStats.pictures") - pictures <= 3, "not the slowest speed"
        page.tap(600, 462)
        page.browser.wait_for("%s === '0000ff'" % canvas_pixel(600, 200), seconds=4, what="the wall after a short tap")


# Display scalings each engine's driver can set: Chromium and Firefox any, WebKitGTK on X11 only
# whole ones.
SCALES = {"chromium": (1.25, 1.5, 2, 3), "firefox": (1.25, 1.5, 2, 3), "webkit": (2, 3)}


@test
def the_picture_is_sharp_at_every_display_scaling():
    _, _, reference = png_rgb(os.path.join(GOLDEN, "rest-none.png"))
    for scale in SCALES[ENGINE]:
        with program(width=1000, height=800, scale=scale) as page:
            page.shows(golden("rest-none"))
            deadline = time.time() + 5  # until the window has settled at its size
            while not sharp_picture(page, scale, reference):
                assert time.time() < deadline, "scale %s: the picture is not the reference in uniform blocks" % scale


def sharp_picture(page, scale, reference):
    """Whether a screenshot shows the picture in whole device pixels: its corner on a whole device
    pixel, each picture pixel a uniform k x k block of the reference's colour."""
    x, y, width, height = (v * scale for v in page.browser.evaluate(element_rect(CANVAS)))
    k = width / 640
    # Layout positions are kept in 64ths of a CSS pixel, so a whole device pixel may read a little off.
    if not all(abs(v - round(v)) < 0.05 for v in (x, y, k)):
        return False
    x, y, k = round(x), round(y), round(k)
    shot = screenshot_rgb(page.browser)
    expected = Image.frombytes("RGB", (640, 480), reference).resize((640 * k, 480 * k), Image.NEAREST)
    return shot.crop((x, y, x + 640 * k, y + 480 * k)).tobytes() == expected.tobytes()


@test
def a_long_press_is_a_held_click():
    with program() as page:
        page.shows(golden("rest-none"))
        page.hold_click(600, 462, seconds=1, kind=page.browser.finger)  # "Wand", pressed long
        page.browser.wait_for("%s === '0000ff' && %s === 'ff0080'" % (canvas_pixel(600, 200), canvas_pixel(600, 466)),
                              what="the wall chosen by a long press")
        assert page.browser.evaluate("getSelection().isCollapsed"), "a long press selected something"


def with_changed_browser(script):
    """A copy of the program's page that runs `script` first, as a browser that lacks something
    would; returns its address and the folder to remove."""
    folder = tempfile.mkdtemp(prefix="changed-browser-")
    page_text = open(PROGRAM[len("file://"):], encoding="utf-8").read()
    changed = os.path.join(folder, "schallausbreitung.html")
    with open(changed, "w", encoding="utf-8") as out:
        out.write(page_text.replace("<head>", "<head><script>%s</script>" % script, 1))
    return "file://" + changed, folder


@test
def without_webassembly_the_page_says_what_is_missing():
    url, folder = with_changed_browser("delete window.WebAssembly;")
    try:
        with engines.start(ENGINE) as browser:
            browser.open(url)
            text = browser.wait_for("!document.getElementById('problem').hidden && "
                                    "document.getElementById('problem').textContent", what="the message")
            assert "WebAssembly" in text and "Browser" in text, text
    finally:
        shutil.rmtree(folder)


@test
def without_full_screen_the_button_is_not_offered():
    # As on an iPhone: no full screen for a page, neither the standard call nor the prefixed one.
    url, folder = with_changed_browser(
        "for (const name of ['fullscreenEnabled', 'webkitFullscreenEnabled'])"
        " Object.defineProperty(Document.prototype, name, {get: () => false});")
    try:
        with Page(url, ENGINE) as page:
            page.shows(golden("rest-none"))
            assert page.browser.evaluate("document.getElementById('fullscreen').hidden"), "Vollbild is offered"
            page.type("w")
            page.shows(golden("rest-wall"), what="the program going on")
    finally:
        shutil.rmtree(folder)


@test
@only_in("chromium")  # only Chromium's driver switches scripts off for a page
def without_javascript_the_page_says_so():
    with engines.start(ENGINE) as browser:
        browser.send("Emulation.setScriptExecutionDisabled", value=True)
        browser.open(PROGRAM)
        time.sleep(1)
        browser.send("Emulation.setScriptExecutionDisabled", value=False)
        text = browser.evaluate("[...document.querySelectorAll('.problem')].filter(e => e.getBoundingClientRect().height)"
                                ".map(e => e.textContent).join()")
        assert "JavaScript" in text, "no visible message: %r" % text


@test
def in_a_learning_platforms_frame_clicks_and_keys_reach_the_program():
    # A sandboxed frame, clicked into and typed at as a person does, with the X server's events.
    folder = os.path.dirname(PROGRAM[len("file://"):])
    frame_page = os.path.join(tempfile.mkdtemp(prefix="frame-"), "kurs.html")
    with open(frame_page, "w") as out:
        out.write('<!doctype html><body style="margin:0"><p style="height:40px;margin:0">Kurs</p>'
                  '<iframe src="file://%s/schallausbreitung.html" sandbox="allow-scripts" width="800" height="600" '
                  'style="border:0"></iframe></body>' % folder)
    try:
        with XServer() as x, engines.start(ENGINE, width=1000, height=700, xserver=x) as browser:
            browser.open("file://" + frame_page)
            frame = browser.wait_for("(r => r.width ? [r.left, r.top] : null)(document.querySelector('iframe')"
                                     ".getBoundingClientRect())", what="the frame")
            # The sandboxed frame cannot be read from outside: the picture is found in screenshots.
            deadline = time.time() + 10
            while time.time() < deadline and not shot_has_canvas(browser, frame):
                time.sleep(0.1)
            origin = shot_has_canvas(browser, frame)
            assert origin, "no picture in the frame"
            x_click(x, browser, (frame[0] + origin[0] + 600.5, frame[1] + origin[1] + 462.5))
            wait_for_pixel(browser, frame, origin, (600, 200), (0, 0, 255), "the wall chosen in the frame")
            x.run("xdotool", "type", "m")
            wait_for_pixel(browser, frame, origin, (600, 200), (220, 220, 220), "the membrane after 'm' in the frame")
            # No full screen in this frame, nor a tab of its own: "Vollbild" goes away, nothing breaks.
            # The toolbar's buttons: Standbild, Link kopieren, Vollbild, Diagramme.
            buttons = buttons_in_toolbar(screenshot_rgb(browser), frame)
            assert len(buttons) == 4, "%d buttons in the frame's toolbar" % len(buttons)
            x_click(x, browser, buttons[2])
            deadline = time.time() + 5
            while len(buttons_in_toolbar(screenshot_rgb(browser), frame)) == 4:
                assert time.time() < deadline, "the Vollbild button stays where it cannot work"
                time.sleep(0.1)
            browser.hold_click(frame[0] + origin[0] + 600.5, frame[1] + origin[1] + 462.5)
            wait_for_pixel(browser, frame, origin, (600, 200), (0, 0, 255), "the program going on in the frame")
    finally:
        shutil.rmtree(os.path.dirname(frame_page))


@test
def keys_arrive_as_on_the_desktop_and_shortcuts_stay_the_browsers():
    with Page(DEMO, ENGINE) as page:
        page.browser.evaluate("(window.prevented = [], window.addEventListener('keydown', "
                              "e => window.prevented.push(e.key + ':' + e.defaultPrevented)))")
        page.type("\u00e4")
        page.type("E")
        page.browser.key(" ")
        page.browser.key("ArrowDown")
        page.browser.key("a", modifiers=("Control",))
        page.browser.key("F1")
        page.type("q")  # the demo ends with status 3
        deadline = time.time() + 5
        while time.time() < deadline and "key 71" not in page.browser.console():
            time.sleep(0.05)
        keys = [line for line in page.browser.console() if line.startswith("key")]
        assert keys == ["key 84", "key 45", "key 20", "key ff 50", "key ff 3b", "key 71"], keys
        # Firefox and WebKit report a modifier's own press too; it is not the program's.
        prevented = [p for p in page.browser.evaluate("window.prevented") if not p.startswith("Control:")]
        assert prevented == ["\u00e4:true", "E:true", " :true", "ArrowDown:true", "a:false", "F1:false", "q:true"], prevented


def main():
    global PROGRAM, DEMO, GOLDEN, ENGINE
    build, GOLDEN = (os.path.abspath(a) for a in sys.argv[1:3])
    PROGRAM = "file://" + os.path.join(build, "schallausbreitung.html")
    DEMO = "file://" + os.path.join(build, "screen_demo.html")
    only = sys.argv[4:]  # test names, to run a few by hand
    passed = failed = skipped = 0
    for ENGINE in sys.argv[3].split(",") if len(sys.argv) > 3 else engines.ENGINES:
        for function in TESTS:
            if only and function.__name__ not in only:
                continue
            if ENGINE not in getattr(function, "engines", engines.ENGINES):
                skipped += 1
                print("SKIP %s %s (its driver cannot)" % (ENGINE, function.__name__), flush=True)
                continue
            started = time.time()
            try:
                function()
                passed += 1
                print("PASS %s %s (%.1f s)" % (ENGINE, function.__name__, time.time() - started), flush=True)
            except Exception:
                failed += 1
                print("FAIL %s %s" % (ENGINE, function.__name__), flush=True)
                traceback.print_exc()
    print("%d passed, %d failed, %d skipped" % (passed, failed, skipped))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
