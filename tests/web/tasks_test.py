""""Aufgaben": each prepared task's answer against the headless program's frames; a number, a
place, a strip and a curve predicted by real input (mouse, pen, keys, a finger in Chromium's phone
emulation), the time held at the task's first frame until the prediction is locked, the lock kept
when the task's link opens again, the comparison over the program's own pictures, a task's link
with parts it cannot apply named, a teacher's own task written as a link, opened and answered, and
the results printed on one A4 page."""

import base64
import json
import math
import os
import subprocess
import tempfile

from PIL import Image

import suite
from program_page import AFTER_A_FRAME, Page, element_rect
from suite import FRAME_NUMBER, link_by_hand, only_in, open_link, test
from stepping_and_links_test import scanned, served
from teaching_tools_test import close, headless_frames

STORE = "schallausbreitung-aufgaben"
RESULTS = "JSON.parse(sessionStorage.getItem('%s') || '{}').results || {}" % STORE
PANEL = "document.getElementById('tasks')"
MOVES = 0.5  # pixels: a particle this far from rest has moved


def task(page, number):
    """Task `number` as the page has it: its scene, its first frame and the frame the answer needs."""
    described = page.browser.evaluate("(t => ({scene: t.scene, from: t.from || 0, until: t.until, kind: t.predict.kind, "
                                      "tolerance: t.predict.tolerance, range: t.predict.range || 0}))"
                                      "(Module.taskList[%d])" % (number - 1))
    described["start"] = described["from"] or int(described["scene"].split("bild=")[1].split("&")[0])
    return described


def open_task(page, number, keep=False):
    """Opens task `number` by its link, with nothing kept of earlier tasks unless `keep`; waits
    until it stands at its first frame, its panel open. Returns the task."""
    if not keep:
        page.browser.evaluate("sessionStorage.clear()")
    described = task(page, number)
    open_link(page, suite.PROGRAM + "#%s&aufgabe=%d" % (described["scene"], number))
    page.browser.wait_for("Module.tasks && Module.tasks.current() === %d && !%s.hidden && %s === %d" % (
        number, PANEL, FRAME_NUMBER, described["start"]), what="task %d at its first frame" % number)
    return described


def result(page, key):
    """The result kept of task `key`: a prepared task's number, or a teacher's task's key."""
    return page.browser.evaluate("(%s)[%s] || null" % (RESULTS, json.dumps(key)))


def lock_and_watch(page, key):
    """Locks the prediction with a click and waits until the run has come to the task's answer."""
    page.click_element("task-lock")
    page.browser.wait_for("(r => r && r.observed !== null)((%s)[%s])" % (RESULTS, json.dumps(key)), seconds=20,
                          what="what happened in task %s" % key)
    return result(page, key)


def row_point(page, place, element="#task-place canvas"):
    """The page point over picture pixel column `place` of the row's band, in the middle of its height."""
    left, top, width, height = page.browser.evaluate(element_rect("document.querySelector('%s')" % element))
    return left + (place + 0.5) * width / 640, top + height / 2


def type_number(page, text):
    page.click_element("task-number")
    page.browser.type(text)
    page.browser.wait_for("document.getElementById('task-number').value === %r" % text, what="%r typed" % text)


def choose_strip(page, k, kind="mouse"):
    """A click (or a tap) on strip k's label, in its middle."""
    label = "document.getElementById('task-strip-%d').parentElement" % k
    page.browser.evaluate(label + ".scrollIntoView({block: 'nearest'})")
    left, top, width, height = page.browser.evaluate(element_rect(label))
    if kind == "touch":
        page.browser.tap(left + width / 2, top + height / 2, kind)
    else:
        page.browser.hold_click(left + width / 2, top + height / 2, kind=kind)
    page.browser.wait_for("document.getElementById('task-strip-%d').checked" % k, what="strip %d chosen" % k)


# Where the sketch's graph puts frame n and displacement v, in the page's points: the page's own
# axes for the canvas's size, on a canvas of their own.
GRAPH_POINT = """((canvas, range, start, until, n, v) => {
  const c = document.createElement("canvas").getContext("2d"), r = canvas.getBoundingClientRect();
  const text = Math.max(11, Math.round(0.8 * parseFloat(getComputedStyle(canvas).fontSize)));
  const plot = Module.plot.axes(c, {width: Math.max(canvas.clientWidth, 100), height: canvas.clientHeight,
                                    ratio: window.devicePixelRatio || 1, text},
    {min: start, max: until, title: ["Bild"]},
    {min: -range, max: range, title: ["Auslenkung in Pixel (+: nach rechts)", "Auslenkung in Pixel"]}, []);
  return [r.left + plot.px(n), r.top + plot.py(v)];
})(document.getElementById('task-curve'), %d, %d, %d, %s, %s)"""


def sketch(page, described, points, kind="mouse", locked=False):
    """Draws a stroke through `points` (frame, displacement) on the sketch's graph, pressed all the
    way; then waits for the lock to be offered, unless the prediction is `locked` already."""
    page.browser.evaluate("document.getElementById('task-curve').scrollIntoView({block: 'nearest'})")
    page.browser.evaluate(AFTER_A_FRAME, await_promise=True)
    at = [page.browser.evaluate(GRAPH_POINT % (described["range"], described["start"], described["until"], n, v))
          for n, v in points]
    page.browser.pointer("move", at[0][0], at[0][1], kind)
    page.browser.pointer("down", at[0][0], at[0][1], kind)
    for x, y in at[1:]:
        page.browser.pointer("move", x, y, kind)
    page.browser.pointer("up", at[-1][0], at[-1][1], kind)
    if locked:
        page.browser.evaluate(AFTER_A_FRAME, await_promise=True)
    else:
        page.browser.wait_for("!document.getElementById('task-lock').disabled", what="a curve drawn")


# A stroke as a pupil who knows draws it: at rest, out to the right and back (frame, pixels).
OUT_AND_BACK = [(10, 0), (11, 2), (16, 30), (24, 12), (31, 0), (40, 0)]


def predict_something(page, described):
    if described["kind"] == "zahl":
        type_number(page, "7")
    elif described["kind"] == "streifen":
        choose_strip(page, 0)
    elif described["kind"] == "kurve":
        sketch(page, described, OUT_AND_BACK)
    else:
        page.browser.hold_click(*row_point(page, 320))
        page.browser.wait_for("document.getElementById('task-place').hasAttribute('aria-valuenow')", what="a place chosen")


# -- What each task's answer is, from the headless program's frames of its scene: the same rule
# written again here, and what the physics says of it.
def rest(page_values, i):
    return page_values["originX"] + i * page_values["spacing"] + page_values["centre"]


def arrival(frames, start, i):
    return next(n for n in range(start + 1, max(frames) + 1) if abs(frames[n][i]) > MOVES)


def risings(values):
    middle = (max(values) + min(values)) / 2
    return [k - 1 + (middle - values[k - 1]) / (values[k] - values[k - 1])
            for k in range(1, len(values)) if values[k - 1] < middle <= values[k]]


def mean_step(places):
    return (places[-1] - places[0]) / (len(places) - 1)


def pair_most(row, spacing, sign):
    densities = [spacing / max(spacing + row[i + 1] - row[i], 1) - 1 for i in range(len(row) - 1)]
    return max(range(len(densities)), key=lambda i: (sign * densities[i], -i))


def expected_answer(number, frames, start, values):
    """The answer of task `number` from the headless frames, and the physics it must show: the
    value, and a curve's task's curve (else None)."""
    last = len(frames[start]) - 1
    marked = values["marked"]

    def place(n, i):
        return rest(values, i) + frames[n][i]
    if number == 1:  # the marked particle swings in place: out to the right and back to rest
        curve = [frames[n][marked] for n in range(start, 41)]
        assert max(curve) > 20 and abs(curve[-1]) < 1, "task 1: the marked particle does not swing out and back"
        return curve[-1], curve
    if number == 12:  # the pull comes back from the wall the other way up: to the right; the right strip is the frame's own
        assert min(frames[39]) > -1 and max(frames[39]) > 20, "task 12: the displacement in frame 39 is not to the right"
        return 1, None
    if number in (2, 3, 6):  # the push, one particle per frame, whatever its direction and the speed
        value = arrival(frames, start, last - 1) - start
        assert value == last, "task %d: %d frames to the particle before the wall, for %d particles" % (number, value, last)
    elif number == 5:  # the membrane lets the push pass: the marked particle at rest again
        value = place(39, marked)
        assert abs(value - rest(values, marked)) < 1, "task 5: the marked particle is not back at rest"
    elif number == 4:  # from the wall the displacement comes back the other way up
        value = place(39, marked)
        assert value - rest(values, marked) < -20, "task 4: the marked particle is not displaced to the left"
    elif number == 7:
        value = mean_step(risings([frames[n][0] for n in range(start, 41)]))
        assert abs(value - 4 * math.pi) < 0.2, "task 7: a period of %.2f frames" % value
    elif number == 8:
        value = mean_step(risings(frames[40]))
        assert abs(value - 4 * math.pi) < 0.5, "task 8: a wavelength of %.2f spacings" % value
    elif number in (9, 10):  # the compression (a push right) and the rarefaction (left) move a particle per frame
        sign = 1 if number == 9 else -1
        pair = pair_most(frames[20], values["spacing"], sign)
        assert pair - pair_most(frames[start], values["spacing"], sign) == 20 - start, "task %d: the pair moved otherwise" % number
        value = (place(20, pair) + place(20, pair + 1)) / 2
    elif number == 11:  # the wall does not move: an ear behind it hears nothing
        value = max(abs(frames[n][last]) for n in range(start, 51))
        assert value == 0, "task 11: the particle at the wall moved %.3f pixels" % value
    return value, None


@test
@only_in("chromium", why="the answers are the same in every engine; each way to predict runs in all three")
def each_prepared_task_answers_what_the_headless_program_computes():
    with suite.program() as page:
        page.browser.wait_for("Module._stepFrameNewest(0) >= 1", what="the program")
        count = page.browser.evaluate("Module.taskList.length")
        assert 8 <= count <= 12, "%d prepared tasks" % count
        for number in range(1, count + 1):
            described = open_task(page, number)
            start = described["start"]
            values = page.browser.evaluate("(f => ({originX: f.originX, spacing: f.spacing, marked: f.marked, "
                                           "centre: Module._pageBallCentre()}))(Module.keptFrames.at(%d))" % start)
            notes = page.browser.evaluate("document.getElementById('link-note').textContent")
            assert notes == "", "task %d's link: %s" % (number, notes)
            predict_something(page, described)
            got = lock_and_watch(page, number)
            frames = headless_frames(described["scene"], described["until"])
            wanted, curve = expected_answer(number, frames, start, values)
            assert abs(got["observed"] - wanted) < 1e-6, "task %d: the page says %r, the headless program %r" % (
                number, got["observed"], wanted)
            if curve:
                close(got["seenCurve"], curve, 1e-9, "task %d's curve" % number)
                apart = sum(abs(a - b) for a, b in zip(got["curve"], curve)) / len(curve)
            else:
                apart = abs(got["prediction"] - wanted)
            assert abs(got["apart"] - apart) < 1e-9, (number, got, apart)
            assert got["right"] == (apart <= described["tolerance"] + 1e-9), (number, got)
            assert got["explanation"], "task %d has no explanation" % number
        page.browser.evaluate("sessionStorage.clear()")


HELD = ("document.getElementById('freeze').disabled && document.getElementById('freeze').textContent === 'Weiter' && "
        "Module.stepping.frozen()")


@test
def a_number_is_predicted_by_keys_locked_kept_when_the_task_opens_again_and_compared():
    with suite.program() as page:
        page.browser.wait_for("Module._stepFrameNewest(0) >= 1", what="the program")
        open_task(page, 2)
        assert page.browser.evaluate(HELD), "time is not held at the task's first frame"
        assert page.browser.evaluate("document.getElementById('task-lock').disabled"), "a lock without a prediction"
        # Keys typed in the field are its own: "m" would give the picture the membrane.
        type_number(page, "m")
        hint = page.browser.evaluate("document.getElementById('task-hint').textContent")
        assert "Bitte eine Zahl" in hint and page.browser.evaluate("document.getElementById('task-lock').disabled"), hint
        page.browser.key("Backspace")
        type_number(page, "19")
        assert page.browser.evaluate("Module._stepFrameNewest(0)") == 2, "the picture ran on while the pupil predicted"
        got = lock_and_watch(page, 2)
        assert got["prediction"] == 19 and got["observed"] == 20 and got["right"], got
        assert page.browser.evaluate("Module.keptFrames.at(Module._stepFrameNewest(0)).barrier") == "wand", \
            "a key typed in the field reached the program"
        page.browser.wait_for("document.getElementById('task-compare').textContent.includes('Richtig')", what="Richtig")
        assert "Richtig: erlaubt sind 19 bis 21 Bilder." in text_of(page, "task-compare"), text_of(page, "task-compare")
        assert page.browser.evaluate("document.getElementById('task-number').disabled"), "the prediction can still be changed"
        assert page.browser.evaluate("document.getElementById('task-explanation').hidden"), "the explanation before it was asked for"
        page.click_element("task-own")
        page.browser.type("weil")
        page.browser.wait_for("(%s)[2].own === 'weil'" % RESULTS, what="the pupil's explanation kept")
        page.click_element("task-explain")
        page.browser.wait_for("!document.getElementById('task-explanation').hidden", what="the explanation")
        assert "Bild 22" in page.browser.evaluate("document.getElementById('task-explanation').textContent")
        # Opened again by its link: the lock stays, and time is not held.
        open_task(page, 2, keep=True)
        assert not page.browser.evaluate("document.getElementById('freeze').disabled"), "time held after the lock"
        assert page.browser.evaluate("[document.getElementById('task-number').value, document.getElementById('task-number')"
                                     ".disabled, document.getElementById('task-own').value]") == ["19", True, "weil"]
        assert "Richtig" in page.browser.evaluate("document.getElementById('task-compare').textContent")
        page.browser.evaluate("sessionStorage.clear()")


# The band of the canvas's rows that the tasks show (as the worksheet cuts it), or of a canvas of
# the task panel (its top rows), as RGB bytes in base64.
BAND = """((canvas, top) => {
  const rgba = canvas.getContext("2d").getImageData(0, top, 640, Module._pageBandHeight()).data;
  let s = "";
  for (let i = 0; i < rgba.length; i++) if (i %% 4 !== 3) s += String.fromCharCode(rgba[i]);
  return btoa(s);
})(%s, %s)"""


def band(page, canvas, top):
    rgb = base64.b64decode(page.browser.evaluate(BAND % (canvas, top)))
    return Image.frombytes("RGB", (640, len(rgb) // (640 * 3)), rgb)


def same_but_near(one, other, columns):
    """Whether two bands are the same in every column but those within 3 pixels of `columns`."""
    return all(one.getpixel((x, y)) == other.getpixel((x, y)) for x in range(640) if all(abs(x - c) > 3 for c in columns)
               for y in range(one.height))


VALUE_NOW = "Number(document.getElementById('task-place').getAttribute('aria-valuenow'))"


@test
def a_place_is_predicted_by_mouse_and_keys_and_compared_over_the_programs_pictures():
    with suite.program() as page:
        page.browser.wait_for("Module._stepFrameNewest(0) >= 1", what="the program")
        open_task(page, 4)
        # The row to point at is the program's own picture of the first frame.
        page.browser.wait_for("!Module.webPicturePending()", what="the picture shown")
        canvas_band = band(page, "Module.webCanvas", "Module._pageBandTop()")
        assert band(page, "document.querySelector('#task-place canvas')", 0).tobytes() == canvas_band.tobytes(), \
            "the row to point at is not the picture's band"
        page.browser.hold_click(*row_point(page, 200))
        page.browser.wait_for("Math.abs(%s - 200) <= 1" % VALUE_NOW, what="the place clicked")
        clicked = page.browser.evaluate(VALUE_NOW)
        page.browser.key("ArrowLeft")
        page.browser.wait_for("%s === %d" % (VALUE_NOW, clicked - 2), what="a step to the left")
        page.browser.key("PageDown")
        page.browser.wait_for("%s === %d" % (VALUE_NOW, clicked - 30), what="a particle's spacing to the left")
        text = page.browser.evaluate("document.getElementById('task-place').getAttribute('aria-valuetext')")
        assert "Ruhelage von Teilchen" in text, text
        assert page.browser.evaluate(HELD), "time is not held while the pupil predicts"
        got = lock_and_watch(page, 4)
        assert got["prediction"] == clicked - 30, got
        # The comparison: both places over the program's picture of the frame that shows what happened.
        page.browser.wait_for("!!document.querySelector('#task-compare canvas')", what="the comparison's row")
        compared = band(page, "document.querySelector('#task-compare canvas')", 0)
        page.click_element("freeze")
        page.browser.evaluate("(t => { t.value = %d; t.dispatchEvent(new Event('input')); return true; })"
                              "(document.getElementById('timeline'))" % got["frame"])
        page.browser.wait_for("%s === %d && !Module.webPicturePending()" % (FRAME_NUMBER, got["frame"]),
                              what="frame %d" % got["frame"])
        shown = band(page, "Module.webCanvas", "Module._pageBandTop()")
        assert same_but_near(compared, shown, [got["prediction"], got["observed"]]), \
            "the comparison's row is not the program's picture"
        for name in ("prediction", "observed"):
            x = round(got[name])
            assert sum(compared.getpixel((x, y)) != shown.getpixel((x, y)) for y in range(shown.height)) > shown.height / 2, \
                "no line at the %s" % name
        # In a task, "Link kopieren" gives the task's link, at its first frame.
        link = link_by_hand(page)
        assert link.endswith("#ende=wand&quelle=rechts&bild=20&aufgabe=4"), link
        page.browser.evaluate("sessionStorage.clear()")


STRIP_BAND = "document.querySelector('#task-strip-%d + span + canvas')"
SCREEN_READERS = "document.querySelector('#task-strip-%d ~ .for-screen-readers').textContent"


@test
def a_strip_is_chosen_by_mouse_and_keys_and_the_right_one_is_the_programs_frame():
    with suite.program() as page:
        page.browser.wait_for("Module._stepFrameNewest(0) >= 1", what="the program")
        described = open_task(page, 12)
        assert page.browser.evaluate(HELD), "time is not held while the pupil predicts"
        strips = [band(page, STRIP_BAND % k, 0) for k in range(3)]
        assert len({strip.tobytes() for strip in strips}) == 3, "two strips are the same"
        # Said to screen readers: what each strip shows.
        said = [page.browser.evaluate(SCREEN_READERS % k) for k in range(3)]
        assert "nach links" in said[0] and "nach rechts" in said[1] and "alle Teilchen in Ruhe" in said[2], said
        choose_strip(page, 2)
        # The keys of a group of choices: up goes to the one before, and none reaches the program.
        page.browser.key("ArrowUp")
        page.browser.wait_for("document.getElementById('task-strip-1').checked", what="strip B chosen by a key")
        assert "task-chosen" in page.browser.evaluate("document.getElementById('task-strip-1').parentElement.className")
        assert page.browser.evaluate("[%s, Module._stepFrameNewest(0)]" % FRAME_NUMBER) == [20, 39] and \
            page.browser.evaluate(HELD), "the picture ran on while the pupil chose"
        got = lock_and_watch(page, 12)
        assert got["prediction"] == 1 and got["observed"] == 1 and got["right"] and got["frame"] == 39, got
        assert page.browser.evaluate("[0, 1, 2].every(k => document.getElementById('task-strip-' + k).disabled)"), \
            "the choice can still be changed"
        page.browser.wait_for("document.getElementById('task-compare').textContent.includes('Richtig')", what="Richtig")
        assert "Streifen B ist das Bild 39 des Ablaufs" in text_of(page, "task-compare"), text_of(page, "task-compare")
        # The right strip, and the one observed, are the program's own picture of frame 39.
        page.click_element("freeze")
        page.browser.evaluate("(t => { t.value = 39; t.dispatchEvent(new Event('input')); return true; })"
                              "(document.getElementById('timeline'))")
        page.browser.wait_for("%s === 39 && !Module.webPicturePending()" % FRAME_NUMBER, what="frame 39")
        shown = band(page, "Module.webCanvas", "Module._pageBandTop()").tobytes()
        assert strips[1].tobytes() == shown, "the right strip is not the program's picture of frame 39"
        compared = [band(page, "document.querySelectorAll('#task-compare canvas')[%d]" % k, 0).tobytes() for k in (0, 1)]
        assert compared == [shown, shown], "the comparison's strips are not the choice and the program's frame"
        assert link_by_hand(page).endswith("#" + described["scene"] + "&aufgabe=12")
        page.browser.evaluate("sessionStorage.clear()")


CURVE_TEXT = "document.getElementById('task-curve').getAttribute('aria-valuetext')"


@test
def a_curve_is_sketched_by_mouse_or_pen_and_keys_and_compared_with_what_happened():
    with suite.program() as page:
        page.browser.wait_for("Module._stepFrameNewest(0) >= 1", what="the program")
        described = open_task(page, 1)
        assert page.browser.evaluate("document.getElementById('task-lock').disabled"), "a lock without a curve"
        # Chromium and WebKitGTK give a pen; Firefox's driver has none.
        sketch(page, described, OUT_AND_BACK, kind="mouse" if suite.ENGINE == "firefox" else "pen")
        # The keys: left and right go from frame to frame, up and down change the displacement.
        page.browser.key("Home")
        page.browser.wait_for("%s.startsWith('Bild 10:')" % CURVE_TEXT, what="the cursor at frame 10")
        for _ in range(6):
            page.browser.key("ArrowRight")
        page.browser.wait_for("%s.startsWith('Bild 16:')" % CURVE_TEXT, what="the cursor at frame 16")
        before = float(page.browser.evaluate("document.getElementById('task-curve').getAttribute('aria-valuenow')"))
        assert abs(before - 30) <= 2, "the stroke put %r pixels at frame 16" % before
        page.browser.key("PageDown")
        page.browser.wait_for("Number(document.getElementById('task-curve').getAttribute('aria-valuenow')) === %r"
                              % (round(before - 5, 1)), what="5 pixels less at frame 16")
        assert page.browser.evaluate(HELD) and page.browser.evaluate("Module._stepFrameNewest(0)") == 10, \
            "the picture ran on while the pupil sketched"
        got = lock_and_watch(page, 1)
        curve = got["curve"]
        assert len(curve) == 31 and abs(curve[6] - (before - 5)) < 1e-9 and abs(curve[-1]) <= 2 and abs(curve[21]) <= 2, curve
        assert got["right"] and got["apart"] < 6, got
        page.browser.wait_for("document.getElementById('task-compare').textContent.includes('Richtig: im Mittel')",
                              what="Richtig")
        assert page.browser.evaluate("document.querySelectorAll('#task-compare canvas').length") == 1
        # Locked: a stroke changes nothing.
        sketch(page, described, [(10, -30), (40, -30)], locked=True)
        assert result(page, 1)["curve"] == curve, "the locked curve changed"
        page.browser.evaluate("sessionStorage.clear()")


@test
@only_in("chromium", why="only Chromium's driver emulates a phone's touch screen")
def a_finger_points_at_a_place_chooses_a_strip_and_sketches_a_curve_on_a_phone():
    with Page(suite.PROGRAM, suite.ENGINE, width=390, height=844, scale=3, touch_screen=True) as page:
        page.browser.wait_for("Module._stepFrameNewest(0) >= 1", what="the program")
        open_task(page, 12)
        choose_strip(page, 2, kind="touch")
        described = open_task(page, 1)
        sketch(page, described, OUT_AND_BACK, kind="touch")
        page.browser.wait_for("%s.startsWith('Bild 40:')" % CURVE_TEXT, what="the curve drawn to frame 40")
        open_task(page, 9)
        page.browser.evaluate("document.getElementById('task-place').scrollIntoView({block: 'nearest'})")
        page.browser.tap(*row_point(page, 450), kind="touch")
        page.browser.wait_for("Math.abs(%s - 450) <= 2" % VALUE_NOW, what="the place tapped")
        page.click_element("task-lock")
        page.browser.wait_for("(%s)[9] && (%s)[9].prediction === %s" % (RESULTS, RESULTS, VALUE_NOW), what="the lock")
        page.browser.evaluate("sessionStorage.clear()")


@test
def a_task_link_names_what_it_cannot_apply_and_opens_with_the_tasks_scene():
    with suite.program("aufgabe=42&ende=wand") as page:
        page.browser.wait_for("document.getElementById('link-note').textContent.includes('aufgabe=42')", what="the note")
        note = page.browser.evaluate("document.getElementById('link-note').textContent")
        assert note == "Zum Link: aufgabe=42: keine solche Aufgabe (1 bis %d)" % page.browser.evaluate("Module.taskList.length"), note
        assert page.browser.evaluate("Module.tasks.current()") == 0
        # A task's link without its scene, or with another, opens again with the task's, the page's choices kept.
        for fragment, wanted in (("aufgabe=2", "#ende=wand&quelle=rechts&bild=2&aufgabe=2"),
                                 ("ende=membran&aufgabe=4&tasten=gross", "#ende=wand&quelle=rechts&bild=20&tasten=gross&aufgabe=4")):
            open_link(page, suite.PROGRAM + "#" + fragment)
            number = int(wanted.split("aufgabe=")[1])
            page.browser.wait_for("location.hash === %r && Module.tasks && Module.tasks.current() === %d" % (wanted, number),
                                  what="%s opened as %s" % (fragment, wanted))
            assert page.browser.evaluate("document.getElementById('link-note').textContent") == ""


def text_of(page, element_id):
    return page.browser.evaluate("document.getElementById('%s').textContent" % element_id)


OWN_QUESTION = "Wie viele Bilder & wann? (Schallempfänger)"
OWN_LINK = ("#ende=wand&quelle=rechts&bild=2&frage=Wie%20viele%20Bilder%20%26%20wann?%20(Schallempf%C3%A4nger)"
            "&antwort=20&toleranz=1.5&einheit=Bilder&erklaerung=Ein%20Teilchen%20pro%20Bild.")


@test
def a_teacher_writes_a_task_into_a_link_that_a_pupil_opens_answers_and_passes_on():
    with suite.program("ende=wand&quelle=rechts&bild=2") as page:
        page.browser.evaluate("sessionStorage.clear()")
        page.browser.wait_for("Module.stepping.frozen() && %s === 2" % FRAME_NUMBER, what="standing at frame 2")
        page.click_element("tasks-button")
        page.click_element("task-new")
        assert "Bild 2" in page.browser.evaluate("document.querySelector('#tasks .task-where').textContent")
        assert page.browser.evaluate("document.getElementById('task-new-open').hidden"), "a link without a question"
        for field, text in (("question", OWN_QUESTION), ("answer", "20"), ("tolerance", "1,5"), ("unit", "Bilder"),
                            ("explanation", "Ein Teilchen pro Bild.")):
            page.click_element("task-new-" + field)
            page.browser.type(text)
            page.browser.wait_for("document.getElementById('task-new-%s').value === %s" % (field, json.dumps(text)),
                                  what="%r typed" % text)
        href = page.browser.evaluate("document.getElementById('task-new-open').href")
        assert href.endswith(OWN_LINK), href
        assert "Link kopieren" in text_of(page, "task-new-notes"), text_of(page, "task-new-notes")
        page.click_element("task-new-open")
        page.browser.wait_for("Module.tasks && Module.tasks.current() === -1 && %s === 2 && %s" % (FRAME_NUMBER, HELD),
                              what="the teacher's task at its first frame, time held")
        assert text_of(page, "task-question") == OWN_QUESTION and text_of(page, "link-note") == ""
        type_number(page, "21,5")
        key = "eigene:" + OWN_QUESTION
        got = lock_and_watch(page, key)
        assert got["prediction"] == 21.5 and got["observed"] == 20 and got["right"] and got["judged"], got
        page.browser.wait_for("document.getElementById('task-compare').textContent.includes('Richtig')", what="Richtig")
        assert "Beobachtet in Bild 42: 20 Bilder" in text_of(page, "task-compare"), text_of(page, "task-compare")
        page.click_element("task-explain")
        page.browser.wait_for("!document.getElementById('task-explanation').hidden", what="the explanation")
        assert text_of(page, "task-explanation") == "Ein Teilchen pro Bild."
        assert link_by_hand(page).endswith(OWN_LINK), "Link kopieren does not pass the task on"
        page.click_element("task-all")
        page.click_element("task-results-button")
        page.browser.wait_for("!document.getElementById('task-results-dialog').hidden", what="the results")
        sheet = text_of(page, "task-results-sheet")
        assert "Aufgabe deiner Lehrkraft: " + OWN_QUESTION in sheet and "21,5 Bilder" in sheet and "richtig" in sheet, sheet
        page.browser.key("Escape")
        # A teacher's task with parts the page cannot apply names them, and opens with the rest: a
        # place, with no answer, so that the pupils' predictions are compared in class.
        open_link(page, suite.PROGRAM + "#ende=wand&bild=3&frage=Wo%3F&vorhersage=ort&antwort=40&einheit=cm&bis=10")
        page.browser.wait_for("Module.tasks && Module.tasks.current() === -1 && %s === 3" % FRAME_NUMBER, what="the place task")
        assert text_of(page, "link-note") == ("Zum Link: einheit=cm: neben vorhersage=ort übergangen; antwort=40: keine "
                                              "Ruhelage (ein Teilchen von 0 bis 20, Schallempfänger Wand)"), text_of(page, "link-note")
        page.browser.hold_click(*row_point(page, 300))
        page.browser.wait_for("document.getElementById('task-place').hasAttribute('aria-valuenow')", what="a place chosen")
        got = lock_and_watch(page, "eigene:Wo?")
        assert got["judged"] is False and got["frame"] == 10 and not got["right"], got
        assert "keine Lösung" in text_of(page, "task-compare"), text_of(page, "task-compare")
        open_link(page, suite.PROGRAM + "#ende=wand&halt=3&frage=Wo%3F")
        page.browser.wait_for("document.getElementById('link-note').textContent.includes('frage')", what="the note")
        assert text_of(page, "link-note") == "Zum Link: frage=Wo?: ohne bild= übergangen", text_of(page, "link-note")
        assert page.browser.evaluate("Module.tasks.current()") == 0
        page.browser.evaluate("sessionStorage.clear()")


@test
def a_teachers_task_passes_on_by_its_qr_code():
    # Served as a school's web space serves it: a QR code needs an address another device can open.
    with served(os.path.dirname(suite.PROGRAM[len("file://"):])) as server:
        address = server + "/schallausbreitung.html" + OWN_LINK
        with Page(address, suite.ENGINE, width=1920, height=1080) as page:
            page.browser.wait_for("Module.tasks && Module.tasks.current() === -1", what="the teacher's task")
            page.click_element("qr-button")
            page.browser.wait_for("!document.getElementById('qr-dialog').hidden", what="the QR code")
            link = scanned(page)
            assert link == address, link
        with Page(link, suite.ENGINE) as other:
            other.browser.wait_for("Module.tasks && Module.tasks.current() === -1 && %s === 2" % FRAME_NUMBER,
                                   what="the scanned task on another page")
            assert text_of(other, "task-question") == OWN_QUESTION and text_of(other, "link-note") == ""


@test
@only_in("chromium", "firefox", why="WebKit's driver has no print command")
def the_results_print_on_one_a4_page_with_name_class_and_date():
    with suite.program() as page:
        page.browser.wait_for("Module._stepFrameNewest(0) >= 1", what="the program")
        open_task(page, 2)
        type_number(page, "25")
        lock_and_watch(page, 2)
        described = open_task(page, 1, keep=True)
        sketch(page, described, [(10, 0), (20, 25), (40, 25)])  # the particle carried along
        page.click_element("task-lock")
        page.click_element("freeze")  # before the run comes to the frame the answer needs
        page.browser.wait_for("!!(%s)[1] && Module.stepping.frozen()" % RESULTS, what="task 1 locked, time standing")
        assert result(page, 1)["observed"] is None, "task 1 observed before time stood still"
        page.click_element("task-all")
        page.click_element("task-results-button")
        page.browser.wait_for("!document.getElementById('task-results-dialog').hidden", what="the results")
        page.click_element("task-results-name")
        page.browser.type("Mia")
        page.click_element("task-results-group")
        page.browser.type("8b")
        page.browser.wait_for("document.getElementById('task-results-sheet').textContent.includes('Klasse: 8b')", what="the class")
        pdf = page.browser.print_pdf()
        date = page.browser.evaluate("new Date().toLocaleDateString('de-DE')")
        page.browser.evaluate("sessionStorage.clear()")
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "results.pdf")
        with open(path, "wb") as out:
            out.write(pdf)
        suite.printed_on_one_a4_page(path)
        text = " ".join(subprocess.run(["pdftotext", "-raw", path, "-"], check=True, capture_output=True,
                                       text=True).stdout.split())
        for part in ("Name: Mia", "Klasse: 8b", "Datum: " + date, "2. Wie schnell ist der Stoß?", "25 Bilder", "20 Bilder",
                     "daneben", "1. Wandert das Teilchen mit?", "eine Kurve: am weitesten in Bild", "noch nicht beobachtet",
                     "nirgendwohin"):
            assert part in text, "%r not on the printed results: %s" % (part, text[:400])
        for part in ("Drucken", "Schließen", "Link kopieren", "Aufgaben:"):
            assert part not in text.replace("Teilchenmodell: Aufgaben", ""), "%r of the page's controls printed" % part
