"""The program on its page: the same pictures as on the desktop, read back exactly from the canvas
(the rest scenes, runs in motion), and the program's own inputs there (a held click and a held touch,
the pause, the info screen, the end and "Neu starten")."""

import hashlib
import os
import time

import suite
from pictures import CANVAS_HASH, canvas_pixel, png_rgb
from program_page import Page
from suite import follows_run, golden, program, run_hashes, test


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
    # The end is chosen first and its rest scene waited for: keys typed together may be taken in
    # frames apart, and a frame between them would show that rest scene, which the run never shows.
    cases = [
        ("push-right", 45, "r", None),
        ("membrane-push-right", 45, "r", ("m", "rest-membrane")),
        ("wall-sine", 80, "s", ("w", "rest-wall")),
    ]
    for run, frames, keys, end in cases:
        with program() as page:
            page.shows(golden("rest-none"))
            if end:
                page.type(end[0])
                page.shows(golden(end[1]))
            distinct = follows_run(page, lambda: page.type(keys), run_hashes(run, frames), 4 * frames * 0.032 + 3)
            assert distinct >= 10, "%s: only %d different pictures read" % (run, distinct)


@test
def held_click_and_held_touch_choose_a_barrier():
    with program() as page:
        page.shows(golden("rest-none"))
        page.hold_click(530, 462)
        page.browser.wait_for("%s === 'ff0080'" % canvas_pixel(530, 466), what="the highlighted Membran button")
        # The whole membrane scene but for the highlighted button (which may come a frame before
        # the scene is complete), compared by the hash of the canvas with the button blanked.
        _, _, membrane = png_rgb(os.path.join(suite.GOLDEN, "rest-membrane.png"))
        blanked = bytearray(membrane)
        for y in range(450, 477):
            blanked[3 * (y * 640 + 501):3 * (y * 640 + 568)] = bytes(3 * 67)
        wanted = hashlib.sha256(blanked).hexdigest()
        blanked_canvas = CANVAS_HASH.replace("  const rgb = ", "  for (let y = 450; y <= 476; y++) "
                                             "rgba.fill(0, 4 * (y * 640 + 501), 4 * (y * 640 + 568));\n  const rgb = ")
        deadline = time.time() + 5
        while page.browser.evaluate(blanked_canvas, await_promise=True) != wanted:
            assert time.time() < deadline, "the canvas does not show the membrane scene around the highlighted button"
            time.sleep(0.05)
        x, y = page.at(600, 462)
        page.browser.hold_click(x, y, kind="touch")
        page.browser.wait_for("%s === 'ff0080' && %s === '0000ff'" % (canvas_pixel(600, 466), canvas_pixel(600, 200)),
                              what="the wall chosen by touch")


@test
def pause_stops_the_picture_and_the_page_stays_responsive():
    with program() as page:
        page.type("s")
        page.leaves(golden("rest-none"), what="the rest scene once the sine runs")
        page.hold_click(250, 462)
        first = still_picture(page)
        for _ in range(10):  # the page answers scripts during the pause (how fast: bench/web_bench.py)
            assert page.browser.evaluate("1 + 1") == 2
            time.sleep(0.1)
        assert page.picture() == first, "the picture moved during the pause"
        page.hold_click(150, 300)
        page.leaves(first, what="the paused picture after a click")


def still_picture(page):
    """The picture once two readings a few frames apart (at the start's 32 ms) are the same."""
    deadline, before = time.time() + 5, page.picture()
    while True:
        time.sleep(0.2)
        now = page.picture()
        if now == before:
            return now
        assert time.time() < deadline, "the picture does not stand still"
        before = now


@test
def frames_slower_than_their_wait_still_leave_the_browser_its_turns():
    # At 1 ms a frame (two pictures, a slow tablet) can take longer than its wait: the wait is then
    # over when it starts, and the page must still let the browser draw, take input and run its
    # timers before the next frame; else the page hangs and WebKit ends it. A hook at each wait
    # makes 200 frames take 3 ms; a timer armed again at each of its turns counts the turns.
    with Page(suite.PROGRAM + "#ms=1", suite.ENGINE) as page:
        page.browser.wait_for("Module.webStats.waits > 10", what="the program running")
        turns = page.browser.evaluate("""new Promise(done => {
          let slow = 200, turns = 0;
          Module.webOnWait.push(() => {
            if (slow === 0) return;
            const start = performance.now();
            while (performance.now() - start < 3);
            if (--slow === 0) done(turns);
          });
          const turn = () => {
            if (slow === 0) return;
            turns++;
            setTimeout(turn, 0);
          };
          setTimeout(turn, 0);
        })""", await_promise=True)
        assert turns >= 20, "the browser had %d turns in 200 slow frames" % turns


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
