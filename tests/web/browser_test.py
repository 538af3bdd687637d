"""The browser build in headless Chromium, driven with real input events over the DevTools protocol,
its canvas read back exactly. Usage: browser_test.py BUILD_WEB_FOLDER GOLDEN_FOLDER
Ends with the line "N passed, M failed"; exits 1 if any failed."""

import os
import statistics
import sys
import time
import traceback

from pictures import canvas_pixel, png_hash, png_rgb
from program_page import CANVAS, Page, element_rect

# Set by main from the command line: the two pages' addresses and the reference pictures' folder.
PROGRAM = DEMO = GOLDEN = None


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


TESTS = []


def test(function):
    TESTS.append(function)
    return function


@test
def rest_scenes_equal_the_reference_pictures():
    with Page(PROGRAM) as page:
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
        with Page(PROGRAM) as page:
            page.shows(golden("rest-none"))
            if before:
                page.type(before)
                page.shows(golden("rest-membrane"))
            distinct = follows_run(page, lambda: page.type(keys), run_hashes(run, frames), 4 * frames * 0.032 + 3)
            assert distinct >= 10, "%s: only %d different pictures read" % (run, distinct)


@test
def held_click_and_held_touch_choose_a_barrier():
    with Page(PROGRAM) as page:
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
        page.browser.touch("touchStart", x, y)
        time.sleep(0.15)
        page.browser.touch("touchEnd")
        page.browser.wait_for("%s === 'ff0080' && %s === '0000ff'" % (canvas_pixel(600, 466), canvas_pixel(600, 200)),
                              what="the wall chosen by touch")


@test
def pause_stops_the_picture_and_the_page_stays_responsive():
    with Page(PROGRAM) as page:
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
    with Page(PROGRAM) as page:
        page.shows(golden("rest-none"))
        page.hold_click(627, 439)
        page.browser.wait_for("%s === '0000ff' && %s === 'ffffaa'" % (canvas_pixel(100, 100), canvas_pixel(101, 101)),
                              what="the info screen")
        page.type("x")
        page.shows(golden("rest-none"), seconds=2, what="the scene again, soon after the key")


@test
def e_ends_and_neu_starten_starts_afresh():
    with Page(PROGRAM) as page:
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
def a_larger_window_shows_the_canvas_at_twice_the_size():
    with Page(PROGRAM, width=1024, height=768) as page:
        page.shows(golden("rest-none"))
        rect = element_rect(CANVAS)
        assert page.browser.evaluate(rect) == [192, 144, 640, 480], page.browser.evaluate(rect)
        page.browser.viewport(1280, 960)
        page.browser.wait_for("JSON.stringify(%s) === '[0,0,1280,960]'" % rect, what="the canvas at 2x after the resize")
        page.hold_click(600, 462)  # "Wand", at the scaled position
        page.browser.wait_for("%s === '0000ff'" % canvas_pixel(600, 200), what="the wall after a click on the scaled button")


@test
def the_full_screen_button_switches_full_screen_on_and_off():
    with Page(PROGRAM) as page:
        page.click_element("fullscreen")
        page.browser.wait_for("!!document.fullscreenElement", what="full screen")
        page.click_element("fullscreen")
        page.browser.wait_for("!document.fullscreenElement", what="the window again")


@test
def keys_arrive_as_on_the_desktop_and_shortcuts_stay_the_browsers():
    with Page(DEMO) as page:
        page.browser.evaluate("window.prevented = []; window.addEventListener('keydown', "
                              "e => window.prevented.push(e.key + ':' + e.defaultPrevented))")
        page.type("\u00e4")
        page.type("E")
        page.browser.key(" ", text=" ", key_code=32)
        page.browser.key("ArrowDown", code="ArrowDown", key_code=40)
        page.browser.key("a", text="a", key_code=65, modifiers=2)  # Ctrl+A
        page.browser.key("F1", code="F1", key_code=112)
        page.type("q")  # the demo ends with status 3
        deadline = time.time() + 5
        while time.time() < deadline and "key 71" not in page.browser.console():
            time.sleep(0.05)
        keys = [line for line in page.browser.console() if line.startswith("key")]
        assert keys == ["key 84", "key 45", "key 20", "key ff 50", "key ff 3b", "key 71"], keys
        prevented = page.browser.evaluate("window.prevented")
        assert prevented == ["\u00e4:true", "E:true", " :true", "ArrowDown:true", "a:false", "F1:false", "q:true"], prevented


def main():
    global PROGRAM, DEMO, GOLDEN
    build, GOLDEN = (os.path.abspath(a) for a in sys.argv[1:3])
    PROGRAM = "file://" + os.path.join(build, "schallausbreitung.html")
    DEMO = "file://" + os.path.join(build, "screen_demo.html")
    passed = failed = 0
    for function in TESTS:
        started = time.time()
        try:
            function()
            passed += 1
            print("PASS %s (%.1f s)" % (function.__name__, time.time() - started), flush=True)
        except Exception:
            failed += 1
            print("FAIL %s" % function.__name__, flush=True)
            traceback.print_exc()
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
