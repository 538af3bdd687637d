""""Vergleich": a second picture with another end beside the first, driven by the same inputs in the
same frames. Each picture must show exactly what the program alone shows with its end (the pinned
runs of a push against the membrane and against the wall), both with the same frame number."""

import base64
import os
import subprocess
import time
import urllib.parse

import suite
from pictures import png_hash
from program_page import Page, element_rect
from suite import FRAME_NUMBER, golden, link_by_hand, program, run_hashes, test
from teaching_tools_test import KEEP_DOWNLOADS, KEEP_NEWS, close, download, headless_frames

SIZE = {"width": 1920, "height": 1080}  # a projector: both pictures at full size side by side

# A script for the page: the frame each program shows (one while the second picture is not there yet).
FRAMES_SHOWN = "Module.comparison.pictures().map(picture => Module._stepFrameShown(picture.number))"
# Another: those frames and both canvases' SHA-256 (RGB bytes, as hex), all read in the same turn
# of the page, before the first wait for the digests.
BOTH = """(async () => {
  const frames = %s;
  const rgba = ["canvas", "canvas-2"].map(id => document.getElementById(id).getContext("2d").getImageData(0, 0, 640, 480).data);
  const hashes = [];
  for (const data of rgba) {
    const rgb = new Uint8Array(640 * 480 * 3);
    for (let i = 0, j = 0; i < data.length; i += 4, j += 3) { rgb[j] = data[i]; rgb[j + 1] = data[i + 1]; rgb[j + 2] = data[i + 2]; }
    const digest = await crypto.subtle.digest("SHA-256", rgb);
    hashes.push(Array.from(new Uint8Array(digest)).map(b => b.toString(16).padStart(2, "0")).join(""));
  }
  return [frames, hashes];
})()""" % FRAMES_SHOWN


def both(page):
    """([frame of the first, frame of the second], [hash of the first, hash of the second])."""
    return page.browser.evaluate(BOTH, await_promise=True)


def at_second(page, x, y):
    """The page point over pixel (x, y) of the second picture."""
    left, top, width, _ = page.browser.evaluate(element_rect("document.getElementById('canvas-2')"))
    return left + (x + 0.5) * width / 640, top + (y + 0.5) * width / 640


def compare_with(page, first_picture, second_picture):
    """Opens "Vergleich" and waits until the pictures show these two scenes at rest."""
    page.click_element("comparison")
    page.browser.wait_for("!!Module.comparison.second()", what="the second picture")  # started and caught up
    deadline = time.time() + 10
    while both(page)[1] != [first_picture, second_picture]:
        assert time.time() < deadline, "the pictures do not show the scenes at rest: %s" % (both(page),)
        time.sleep(0.05)


def follow_both(page, first_run, second_run, last):
    """Reads both pictures again and again until they show frame `last` of their runs or later:
    every reading must show both with the same frame number and the same frame of their runs, in
    rising order. Returns the index in the runs of the last reading and its frame number."""
    current, deadline = 0, time.time() + 15
    while current < last:
        assert time.time() < deadline, "the runs did not get past frame %d" % current
        frames, hashes = both(page)
        assert frames[0] == frames[1], "the pictures show frames %s at the same time" % frames
        common = [k for k in range(current, len(first_run))
                  if first_run[k] == hashes[0] and second_run[k] == hashes[1]]
        assert common, "frame %d: the pictures are not the same frame of the two runs after frame %d" % (frames[0], current)
        current = common[0]
    return current, frames[0]


def push_against_membrane_and_wall(page):
    """The first picture gets the membrane by its key (which stays with it), the second has the
    wall; then a push to the right, typed once, reaches both."""
    page.shows(golden("rest-none"))
    compare_with(page, golden("rest-none"), golden("rest-wall"))
    page.browser.evaluate("Module.webCanvas.focus()")
    page.type("m")
    deadline = time.time() + 5
    while both(page)[1] != [golden("rest-membrane"), golden("rest-wall")]:
        assert time.time() < deadline, "the membrane typed on the first picture: %s" % (both(page),)
    page.type("r")


MEMBRANE_RUN, WALL_RUN = "membrane-push-right", "wall-push-right"  # each: the end in frame 1, the push in frame 2


@test
def both_pictures_show_what_the_program_alone_shows_for_each_end_in_the_same_frames():
    membrane, wall = run_hashes(MEMBRANE_RUN, 45), run_hashes(WALL_RUN, 45)
    with program(**SIZE) as page:
        page.browser.evaluate(KEEP_NEWS)
        push_against_membrane_and_wall(page)
        k, number = follow_both(page, membrane, wall, 30)
        page.click_element("freeze")
        page.browser.wait_for("document.getElementById('freeze').textContent === 'Weiter'", what="standing still")
        frames, hashes = both(page)
        k = membrane.index(hashes[0], k)
        assert hashes[1] == wall[k] and frames[0] == frames[1], "standing still: %s" % (frames,)
        # Every frame since the push, back to the one that took it, in both pictures.
        page.browser.evaluate("document.getElementById('back').focus()")
        for back in range(1, k):
            page.browser.key("ArrowLeft")
            wanted = [[frames[0] - back] * 2, [membrane[k - back], wall[k - back]]]
            deadline = time.time() + 5
            while both(page) != wanted:
                assert time.time() < deadline, "%d frames back: %s" % (back, both(page)[0])
        # The live region for screen readers told what happened at each end.
        page.browser.wait_for("news.map(n => n[1]).join(' ').includes('Im Vergleichsbild: Die Welle erreicht die Wand')",
                              what="the second picture's end told")
        told = " ".join(text for _, text in page.browser.evaluate("news"))
        assert "Die Welle erreicht die Membran" in told, told


@test
def a_change_of_speed_and_a_pause_on_either_picture_act_on_both():
    with program(**SIZE) as page:
        page.shows(golden("rest-none"))
        compare_with(page, golden("rest-none"), golden("rest-wall"))
        # A held button acts in every frame it is held: each picture's wait after its frame tells the speed.
        delays = ("Module.comparison.pictures().map(picture => "
                  "picture.keptFrames.at(Module._stepFrameNewest(picture.number)).delayMs)")
        page.browser.hold_click(*at_second(page, 221, 462))  # "schneller" on the second picture
        page.browser.wait_for("(d => d[0] === d[1] && d[0] < 32)(%s)" % delays, what="both faster")
        faster = page.browser.evaluate(delays)[0]
        page.hold_click(205, 462)  # "langsamer" on the first
        page.browser.wait_for("(d => d[0] === d[1] && d[0] > %d)(%s)" % (faster, delays), what="both slower")
        time.sleep(0.2)
        delay = page.browser.evaluate(delays)
        assert delay[0] == delay[1], "the pictures run at %s ms" % delay
        page.browser.hold_click(*at_second(page, 250, 462))  # "Pause" on the second picture
        time.sleep(0.5)
        frames = both(page)[0]
        time.sleep(0.6)
        assert both(page)[0] == frames and frames[0] == frames[1], "paused: frames %s, then %s" % (frames, both(page)[0])
        page.hold_click(320, 240)  # a click on the first picture ends the pause in both
        deadline = time.time() + 5
        while both(page)[0][0] <= frames[0] + 3:
            assert time.time() < deadline, "the pause did not end"
        now = both(page)[0]
        assert now[0] == now[1], "after the pause: frames %s" % now
        # The info screen, asked for on the second picture, stands over both until a key.
        page.browser.hold_click(*at_second(page, 627, 439))
        time.sleep(0.5)
        frames, pictures = both(page)
        assert golden("rest-none") not in pictures and golden("rest-wall") not in pictures, "no info screen in both"
        time.sleep(0.6)
        assert both(page)[0] == frames, "frames ran under the info screen: %s, then %s" % (frames, both(page)[0])
        page.type("x")
        deadline = time.time() + 5
        while both(page)[1] != [golden("rest-none"), golden("rest-wall")]:
            assert time.time() < deadline, "the info screen did not end in both"
        # A press on an end stays with its picture: "Membran" on the second leaves the first as it is.
        page.browser.hold_click(*at_second(page, 530, 462))
        page.browser.wait_for("%s === 'ff0080'" % pixel_of("canvas-2", 530, 466), what="Membran on the second picture")
        assert both(page)[1][0] == golden("rest-none"), "the first picture changed with a press on the second's end"
        # The end of the program ends both; "Neu starten" starts both afresh, the second with its end.
        page.browser.evaluate("Module.webCanvas.focus()")
        page.type("e")
        page.browser.wait_for("!document.getElementById('ended').hidden && "
                              "document.getElementById('canvas-2').classList.contains('ended')", what="both ended")
        page.click_element("restart")
        deadline = time.time() + 10
        while (both_or_none(page) or [None, None])[1] != [golden("rest-none"), golden("rest-wall")]:
            assert time.time() < deadline, "both started afresh: %s" % (both_or_none(page),)
            time.sleep(0.05)
        frames = both(page)[0]
        assert frames[0] == frames[1], "started afresh: frames %s" % frames
        # "Vergleich" again: the second picture goes, the first goes on.
        page.click_element("comparison")
        page.browser.wait_for("!document.getElementById('canvas-2') && Module.webCanvases.filter(canvas => canvas).length === 1",
                              what="the second picture gone")
        number = page.browser.evaluate(FRAME_NUMBER)
        page.browser.wait_for("%s > %d" % (FRAME_NUMBER, number + 5), what="the first picture going on alone")
        # Nothing asks after the picture that left (the program stops at such a call), also while
        # pictures come.
        page.type("s")
        page.leaves(golden("rest-none"), what="the first picture at rest")
        time.sleep(0.3)
        assert page.browser.evaluate("document.getElementById('problem').hidden"), "the page reports a problem"


def pixel_of(canvas_id, x, y):
    return ("(() => { const d = document.getElementById('%s').getContext('2d').getImageData(%d, %d, 1, 1).data;"
            " return [d[0], d[1], d[2]].map(v => v.toString(16).padStart(2, '0')).join(''); })()" % (canvas_id, x, y))


@test
def stepping_back_ten_frames_shows_both_ten_frames_back_and_weiter_goes_on_in_both():
    membrane, wall = run_hashes(MEMBRANE_RUN, 45), run_hashes(WALL_RUN, 45)
    with program(**SIZE) as page:
        push_against_membrane_and_wall(page)
        follow_both(page, membrane, wall, 20)
        page.click_element("freeze")
        page.browser.wait_for("document.getElementById('freeze').textContent === 'Weiter'", what="standing still")
        frames, hashes = both(page)
        k = membrane.index(hashes[0], 12)
        for back in range(1, 11):
            page.click_element("back")
            wanted = [[frames[0] - back] * 2, [membrane[k - back], wall[k - back]]]
            deadline = time.time() + 5
            while both(page) != wanted:
                assert time.time() < deadline, "%d frames back: %s" % (back, both(page)[0])
        page.browser.evaluate("document.getElementById('timeline').focus()")
        page.browser.key("Home")  # the slider's key: the oldest frame, in both
        deadline = time.time() + 5
        while both(page) != [[1, 1], [golden("rest-none"), golden("rest-wall")]]:
            assert time.time() < deadline, "the oldest frame: %s" % (both(page)[0],)
        page.browser.key("End")
        deadline = time.time() + 5
        while both(page) != [frames, hashes]:
            assert time.time() < deadline, "the newest frame: %s" % (both(page)[0],)
        page.click_element("freeze")  # "Weiter": both go on from the frame shown
        follow_both(page, membrane, wall, 40)


@test
def a_link_with_vergleich_opens_both_pictures_at_its_frame():
    membrane, wall = run_hashes(MEMBRANE_RUN, 45), run_hashes(WALL_RUN, 45)
    with Page(suite.PROGRAM + "#ende=membran&quelle=rechts&vergleich=wand&bild=20", suite.ENGINE, **SIZE) as page:
        deadline = time.time() + 10
        while both_or_none(page) != [[20, 20], [membrane[19], wall[19]]]:
            assert time.time() < deadline, "the link's frame 20 in both pictures: %s" % (both_or_none(page),)
            time.sleep(0.05)
        assert page.browser.evaluate("document.getElementById('comparison').getAttribute('aria-pressed')") == "true"
        assert page.browser.evaluate("document.getElementById('comparison-end').value") == "wand"
        page.click_element("back")
        url = link_by_hand(page)
        assert url.endswith("#ende=membran&quelle=rechts&bild=19&vergleich=wand"), url


def both_or_none(page):
    """`both`, or None while the second picture is not there yet (or still starting)."""
    if not page.browser.evaluate("!!Module.comparison.second()"):
        return None
    return both(page)


@test
def the_graphs_the_data_and_the_text_for_screen_readers_hold_both_runs():
    # Both runs as the headless program computes them: the membrane's, and the wall's with the same push.
    shown = 40
    first = headless_frames("ende=membran&quelle=rechts", shown)
    second = headless_frames("ende=wand&quelle=rechts", shown)
    with Page(suite.PROGRAM + "#ende=membran&quelle=rechts&vergleich=wand&bild=%d" % shown, suite.ENGINE, **SIZE) as page:
        page.browser.evaluate(KEEP_DOWNLOADS)
        page.browser.wait_for("Module.comparison.second() && %s === %d" % (FRAME_NUMBER, shown), what="both pictures")
        page.click_element("graphs-button")
        page.browser.wait_for("(g => g.zeitverlauf && g.zeitverlauf.frame === %d && g.zeitverlauf.comparedValues.length)"
                              "(Module.graphsDrawn)" % shown, what="the graphs of both runs")
        along, values, compared_along, compared_values = page.browser.evaluate(
            "(g => [g.auslenkung.values, g.zeitverlauf.values, g.auslenkung.comparedValues, g.zeitverlauf.comparedValues])"
            "(Module.graphsDrawn)")
        close(along, first[shown], 1e-9, "the first picture's displacement along the row")
        close(compared_along, second[shown], 1e-9, "the second picture's displacement along the row")
        marked = 9
        close(values, [first[n][marked] for n in range(1, shown + 1)], 1e-9, "the first picture's marked particle")
        close(compared_values, [second[n][marked] for n in range(1, shown + 1)], 1e-9, "the second picture's marked particle")
        _, data = download(page, "save-data", 1)
        lines = data[3:].decode("utf-8").split("\r\n")
        header, rows = lines[0].split(";"), [line.split(";") for line in lines[1:] if line]
        columns = len(first[shown])
        assert header[1 + columns] == "Vergleich (Wand): Teilchen 0 (Quelle) in Pixel", header[1 + columns]
        for row in rows:
            numbers = [float(cell.replace(",", ".")) for cell in row[1:]]
            close(numbers, first[int(row[0])] + second[int(row[0])], 0.00005 + 1e-9, "the CSV's frame %s" % row[0])
        page.browser.wait_for("document.getElementById('picture-description').textContent.includes('Zweites Bild')",
                              what="the text for screen readers")
        text = page.browser.evaluate("document.getElementById('picture-description').textContent")
        assert "Erstes Bild: Bild 40." in text and "Schallempfänger rechts: Membran" in text, text
        assert text.index("Schallempfänger rechts: Wand") > text.index("Zweites Bild"), text
        assert page.browser.evaluate("document.getElementById('canvas-2').getAttribute('aria-describedby')") == \
            "picture-description"


# -- Every setting of the comparison, changed at every moment the program can be in, leaves both
# pictures in lockstep: the same frame number in both, each exactly what the program alone shows
# with its end and the inputs given (the headless program's picture, tests/tools/scene_picture.cpp).

INFO_BUTTON, PAUSE_BUTTON = (627, 439), (250, 462)

# How a user brings the program into each moment, and out of it again (a key or a click on the
# first picture, or the toolbar); a click is held `hold` seconds, longer than a frame lasts, since
# the program looks at the mouse once a frame.
MOMENTS = {
    "at rest": (lambda page, hold: None, lambda page, hold: None),
    "running": (lambda page, hold: on_first(page).type("s"), lambda page, hold: None),
    "standing still": (lambda page, hold: toggle_freeze(page, "Weiter"), lambda page, hold: toggle_freeze(page, "Standbild")),
    "paused": (lambda page, hold: page.hold_click(*PAUSE_BUTTON, seconds=hold),
               lambda page, hold: page.hold_click(320, 240, seconds=hold)),
    "on the info screen": (lambda page, hold: page.hold_click(*INFO_BUTTON, seconds=hold),
                           lambda page, hold: on_first(page).type("x")),
}
SPEEDS_MS = (1, 32, 256)  # the fastest, the start's, and one whose waits the facility splits
END_INITIALS = {"ohne": "o", "membran": "m", "wand": "w"}  # typed on the select, they choose its entry


def on_first(page):
    """The page with the keyboard's focus on the first picture, as after a click on it."""
    page.browser.evaluate("Module.webCanvas.focus()")
    return page


def toggle_freeze(page, label_after):
    page.click_element("freeze")
    page.browser.wait_for("document.getElementById('freeze').textContent === '%s'" % label_after, what=label_after)


def choose_compared_end(page, end):
    """Chooses the end of "Vergleich mit:" as a user does with the keyboard: the select focused, the
    entry's initial typed."""
    page.browser.evaluate("document.getElementById('comparison-end').focus()")
    page.browser.key(END_INITIALS[end])
    page.browser.wait_for("document.getElementById('comparison-end').value === '%s'" % end, what="Vergleich mit: " + end)


def comparison_off_and_on(page):
    """ "Vergleich" pressed twice: the second picture goes and comes again, with the end chosen."""
    page.click_element("comparison")
    page.browser.wait_for("!document.getElementById('canvas-2')", what="the second picture gone")
    page.click_element("comparison")
    return page.browser.evaluate("document.getElementById('comparison-end').value")


# Each setting of the comparison, changed as a user does; each returns the end the second then has.
CHANGES = [("changed to " + end, lambda page, end=end: choose_compared_end(page, end) or end)
           for end in ("ohne", "membran", "wand")]  # each a change: the first has the membrane, the second the wall
CHANGES.append(("switched off and on", comparison_off_and_on))


def in_lockstep(page, seconds, what):
    """Reads both pictures' frame numbers for `seconds`: each reading the same in both, and rising."""
    readings, deadline = [], time.time() + seconds
    while time.time() < deadline:
        frames = page.browser.evaluate(FRAMES_SHOWN)
        assert len(frames) == 2 and frames[0] == frames[1], "%s: the pictures show frames %s" % (what, frames)
        readings.append(frames[0])
        time.sleep(0.05)
    assert readings[-1] > readings[0], "%s: the pictures stand at frame %d" % (what, readings[0])


def headless_picture(fragment, end, out):
    """Writes to `out` the picture the headless program shows after the link's frames (with `end`,
    as a second picture with that end driven by the link's inputs), and returns its hash."""
    subprocess.run([os.path.join(suite.NATIVE_BUILD, "tests", "scene_picture"), fragment, out] + ([end] if end else []),
                   check=True)
    return png_hash(out)


def each_shows_the_program_alone(page, end, what):
    """Stands still, and checks that both show the frame the link to it names, each what the program
    alone shows; a picture that differs is kept beside the expected one in the native build's tests
    folder."""
    toggle_freeze(page, "Weiter")
    fragment = urllib.parse.unquote(link_by_hand(page).split("#", 1)[1])
    number = int(urllib.parse.parse_qs(fragment)["bild"][0])
    kept = suite.kept("comparison-")
    wanted = [[number, number], [headless_picture(fragment, None, kept + "canvas-expected.png"),
                                 headless_picture(fragment, end, kept + "canvas-2-expected.png")]]
    deadline = time.time() + 5
    while both(page) != wanted:  # a picture comes to its canvas at the next animation frame
        if time.time() > deadline:
            for canvas in ("canvas", "canvas-2"):
                shown = page.browser.evaluate("document.getElementById('%s').toDataURL()" % canvas)
                with open(kept + canvas + "-actual.png", "wb") as file:
                    file.write(base64.b64decode(shown.split(",", 1)[1]))
            raise AssertionError("%s: the pictures at frames %s are not what the program alone shows at frame %d, the "
                                 "second with %s, after %s (%s*-actual.png)" % (what, both(page)[0], number, end,
                                                                                fragment, kept))
        time.sleep(0.05)
    toggle_freeze(page, "Standbild")


@test
def a_change_of_each_comparison_setting_at_any_moment_and_speed_keeps_both_pictures_in_lockstep():
    for speed in SPEEDS_MS:
        for moment, (enter, leave) in MOMENTS.items():
            hold = max(0.15, speed / 1000 + 0.1)
            with Page(suite.PROGRAM + "#ende=membran&ms=%d" % speed, suite.ENGINE, **SIZE) as page:
                page.click_element("comparison")
                page.browser.wait_for("!!Module.comparison.second()", what="the second picture")
                for change, make in CHANGES:
                    what = "%d ms, %s, %s" % (speed, moment, change)
                    enter(page, hold)
                    end = make(page)
                    time.sleep(hold)  # a person's pause between two clicks: the program sees each release
                    leave(page, hold)
                    page.browser.wait_for("!!Module.comparison.second()", what="the second picture again: " + what)
                    on_first(page).type("r")
                    in_lockstep(page, 1, what)
                    each_shows_the_program_alone(page, end, what)
