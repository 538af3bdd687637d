""""Aufgaben": each prepared task's answer against the headless program's frames; a number and a
place predicted by real input (mouse, keys, a finger in Chromium's phone emulation), the time held
at the task's first frame until the prediction is locked, the lock kept when the task's link opens
again, the comparison over the program's own pictures, a task's link with parts it cannot apply
named, a teacher's own task written as a link, opened and answered, and the results printed on one
A4 page."""

import base64
import json
import math
import os
import subprocess
import tempfile

from PIL import Image

import suite
from program_page import Page, element_rect
from suite import FRAME_NUMBER, link_by_hand, only_in, open_link, test
from teaching_tools_test import headless_frames

STORE = "schallausbreitung-aufgaben"
RESULTS = "JSON.parse(sessionStorage.getItem('%s') || '{}').results || {}" % STORE
PANEL = "document.getElementById('tasks')"
MOVES = 0.5  # pixels: a particle this far from rest has moved


def task(page, number):
    """Task `number` as the page has it: its scene and the frame the answer needs."""
    return page.browser.evaluate("(t => ({scene: t.scene, until: t.until, kind: t.predict.kind, "
                                 "tolerance: t.predict.tolerance}))(Module.taskList[%d])" % (number - 1))


def start_of(scene):
    return int(scene.split("bild=")[1].split("&")[0])


def open_task(page, number, keep=False):
    """Opens task `number` by its link, with nothing kept of earlier tasks unless `keep`; waits
    until it stands at its first frame, its panel open. Returns the task."""
    if not keep:
        page.browser.evaluate("sessionStorage.clear()")
    described = task(page, number)
    open_link(page, suite.PROGRAM + "#%s&aufgabe=%d" % (described["scene"], number))
    page.browser.wait_for("Module.tasks && Module.tasks.current() === %d && !%s.hidden && %s === %d" % (
        number, PANEL, FRAME_NUMBER, start_of(described["scene"])), what="task %d at its first frame" % number)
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


def predict_something(page, described):
    if described["kind"] == "zahl":
        type_number(page, "7")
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
    """The answer of task `number` from the headless frames, and the physics it must show."""
    last = len(frames[start]) - 1
    marked = values["marked"]

    def place(n, i):
        return rest(values, i) + frames[n][i]
    if number in (2, 3, 6):  # the push, one particle per frame, whatever its direction and the speed
        value = arrival(frames, start, last - 1) - start
        assert value == last, "task %d: %d frames to the particle before the wall, for %d particles" % (number, value, last)
    elif number in (1, 5):  # the marked particle at rest again: it swings in place; the membrane lets the push pass
        value = place(40 if number == 1 else 39, marked)
        assert abs(value - rest(values, marked)) < 1, "task %d: the marked particle is not back at rest" % number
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
    return value


@test
@only_in("chromium", why="the answers are the same in every engine; each way to predict runs in all three")
def each_prepared_task_answers_what_the_headless_program_computes():
    with suite.program() as page:
        page.browser.wait_for("Module._stepFrameNewest(0) >= 1", what="the program")
        count = page.browser.evaluate("Module.taskList.length")
        assert 8 <= count <= 12, "%d prepared tasks" % count
        for number in range(1, count + 1):
            described = open_task(page, number)
            start = start_of(described["scene"])
            values = page.browser.evaluate("(f => ({originX: f.originX, spacing: f.spacing, marked: f.marked, "
                                           "centre: Module._pageBallCentre()}))(Module.keptFrames.at(%d))" % start)
            notes = page.browser.evaluate("document.getElementById('link-note').textContent")
            assert notes == "", "task %d's link: %s" % (number, notes)
            predict_something(page, described)
            got = lock_and_watch(page, number)
            frames = headless_frames(described["scene"], described["until"])
            wanted = expected_answer(number, frames, start, values)
            assert abs(got["observed"] - wanted) < 1e-6, "task %d: the page says %r, the headless program %r" % (
                number, got["observed"], wanted)
            assert got["right"] == (abs(got["prediction"] - wanted) <= described["tolerance"] + 1e-9), (number, got)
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


@test
@only_in("chromium", why="only Chromium's driver emulates a phone's touch screen")
def a_finger_points_at_a_place_on_a_phone():
    with Page(suite.PROGRAM, suite.ENGINE, width=390, height=844, scale=3, touch_screen=True) as page:
        page.browser.wait_for("Module._stepFrameNewest(0) >= 1", what="the program")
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
@only_in("chromium", "firefox", why="WebKit's driver has no print command")
def the_results_print_on_one_a4_page_with_name_class_and_date():
    with suite.program() as page:
        page.browser.wait_for("Module._stepFrameNewest(0) >= 1", what="the program")
        open_task(page, 2)
        type_number(page, "25")
        lock_and_watch(page, 2)
        open_task(page, 1, keep=True)
        page.browser.hold_click(*row_point(page, 600))
        page.browser.wait_for("document.getElementById('task-place').hasAttribute('aria-valuenow')", what="a place chosen")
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
                     "daneben", "1. Wandert das Teilchen mit?", "noch nicht beobachtet", "nirgendwohin"):
            assert part in text, "%r not on the printed results: %s" % (part, text[:400])
        for part in ("Drucken", "Schließen", "Link kopieren", "Aufgaben:"):
            assert part not in text.replace("Teilchenmodell: Aufgaben", ""), "%r of the page's controls printed" % part
