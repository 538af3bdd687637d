"""The teaching tools on the page: the "Diagramme" panel and where it goes, the graphs following the
frame shown and what they show, the text for screen readers, and the downloads for worksheets."""

import base64
import hashlib
import io
import json
import os
import re
import subprocess
import time

from PIL import Image

import suite
from browser_screenshot import browser_screenshot
from pictures import CANVAS_HASH
from program_page import CANVAS, Page, element_rect
from suite import FRAME_NUMBER, freeze_among, golden, link_by_hand, only_in, open_link, program, run_hashes, stands_still, test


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


# A script for the page: keeps every text the live region for screen readers is given, with the
# time it is given. (Taken as the text is set: an observer of the change runs only after the task
# that made it, which in WebKit after a click can end some milliseconds later: a gap of 2 s once
# read as 1989 ms.)
KEEP_NEWS = """(() => {
  window.news = [];
  const region = document.getElementById("picture-news");
  const text = Object.getOwnPropertyDescriptor(Node.prototype, "textContent");
  Object.defineProperty(region, "textContent", {
    get() { return text.get.call(this); },
    set(value) { news.push([performance.now(), value]); text.set.call(this, value); }});
  return true;
})()"""


@test
def the_graphs_show_the_reflection_at_the_wall_and_follow_the_frame_shown():
    run = run_hashes("wall-sine", 80)
    with program() as page:
        page.shows(golden("rest-none"))
        # The text for screen readers follows the frames from the first it describes on: changes
        # made before it looked the first time are the start's (a page that has just opened).
        page.browser.wait_for("(t => t !== '' && t !== 'Die Simulation startet.')(document.getElementById("
                              "Module.webCanvas.getAttribute('aria-describedby')).textContent)",
                              what="the picture's text describing a frame")
        page.browser.evaluate(KEEP_NEWS)
        page.click_element("graphs-button")
        page.type("ws")
        # The sine reaches the wall in the run's frame 22; back at the marked particle 9 it pulls it
        # to the left from about frame 36 on.
        freeze_among(page, run[50:70])
        number, picture = graphs_follow(page, "standing still")
        series = page.browser.evaluate("Module.graphsDrawn.zeitverlauf")
        # The curve holds every frame from the run's start to the frame shown (at least frame 50).
        assert series["frames"] == list(range(series["frames"][0], number + 1)) and series["frames"][0] <= 1 and number >= 50 and \
            len(series["values"]) == len(series["frames"]), (series["frames"][:3], series["frames"][-3:], number)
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


def headless_frames(fragment, frames):
    """The displacements of every particle in frames 1 to `frames` of the scene link, as the headless
    program computes them (tests/tools/scene_frames.cpp), by frame number."""
    out = subprocess.run([os.path.join(suite.NATIVE_BUILD, "tests", "scene_frames"), fragment, str(frames)],
                         check=True, capture_output=True, text=True).stdout
    return {int(line.split()[0]): [float(v) for v in line.split()[1:]] for line in out.splitlines()}


def close(actual, expected, tolerance, what):
    assert len(actual) == len(expected), "%s: %d values, the headless program has %d" % (what, len(actual), len(expected))
    worst = max((abs(a - e), i) for i, (a, e) in enumerate(zip(actual, expected)))
    assert worst[0] <= tolerance, "%s: value %d is %r, the headless program's %r" % (
        what, worst[1], actual[worst[1]], expected[worst[1]])


@test
def the_graphs_and_the_data_hold_the_displacements_the_program_computes():
    # A sine against the wall, opened standing still at frame 80: what the graphs draw and the CSV
    # file holds must be what the program itself computes for the same inputs, particle by particle.
    fragment, shown = "ende=wand&quelle=sinus&bild=80", 80
    expected = headless_frames(fragment, shown)
    with Page(suite.PROGRAM + "#" + fragment, suite.ENGINE) as page:
        page.browser.evaluate(KEEP_DOWNLOADS)
        page.browser.wait_for("%s === %d" % (FRAME_NUMBER, shown), what="frame %d" % shown)
        page.click_element("graphs-button")
        graphs_follow(page, "the link's frame")
        along, frames, values = page.browser.evaluate(
            "(g => [g.auslenkung.values, g.zeitverlauf.frames, g.zeitverlauf.values])(Module.graphsDrawn)")
        _, data = download(page, "save-data", 1)
    close(along, expected[shown], 1e-9, "the displacement along the row")
    lines = data[3:].decode("utf-8").split("\r\n")
    header, rows = lines[0].split(";"), [line.split(";") for line in lines[1:] if line]
    assert [int(row[0]) for row in rows] == list(range(1, shown + 1)), "not the frames 1 to %d" % shown
    for row in rows:  # four decimals
        close([float(cell.replace(",", ".")) for cell in row[1:]], expected[int(row[0])], 0.00005 + 1e-9,
              "the CSV's frame %s" % row[0])
    marked = next(i for i, name in enumerate(header[1:]) if "(markiert)" in name)
    assert frames == list(range(1, shown + 1)), "the time graph's frames: %s" % frames
    close(values, [expected[n][marked] for n in frames], 1e-9, "the marked particle over time")


@test
@only_in("chromium", why="the README's picture is Chromium's")
def the_readmes_browser_screenshot_is_current():
    shot = browser_screenshot(suite.PROGRAM)
    committed = Image.open(os.path.join(suite.GOLDEN, "..", "..", "doc", "browser-screenshot.png")).convert("RGB")
    if shot.tobytes() != committed.tobytes():
        actual = suite.kept("browser-screenshot-actual.png")
        shot.save(actual)
        raise AssertionError("doc/browser-screenshot.png is not the page as it is now (%s); after a deliberate change, "
                             "make it anew with tests/web/browser_screenshot.py" % actual)


@test
def the_graphs_fill_the_panel_and_their_texts_read_from_the_back_of_the_room():
    for width, height, beside in ((1920, 1080, True), (1024, 768, False)):
        with program(width=width, height=height) as page:
            page.click_element("graphs-button")
            page.browser.wait_for(PANEL_OPEN + " && !!Module.graphsDrawn['ort-zeit']", what="the graphs")
            panel, grid, figures, texts = page.browser.evaluate(
                "[%s, %s, [...%s.querySelectorAll('figure')].map(f => %s), Module.graphs.list.map(g => g.text)]"
                % (element_rect(PANEL), element_rect(PANEL + ".querySelector('.grid')"), PANEL, element_rect("f")))
            # The area below the row of downloads, inside the panel's padding of 6 pixels.
            room = (panel[2] - 12) * (panel[1] + panel[3] - 6 - grid[1])
            covered = sum(f[2] * f[3] for f in figures) / room
            assert covered >= 0.9, "%dx%d: the graphs take %.0f %% of their room" % (width, height, 100 * covered)
            if beside:  # one above the other, the panel's height shared
                spanned = max(f[1] + f[3] for f in figures) - min(f[1] for f in figures)
                assert spanned >= 0.9 * panel[3], "the graphs span %d of the panel's %d pixels" % (spanned, panel[3])
                assert panel[3] >= 600 and min(texts) >= 14, "texts of %s pixels in a panel %d high" % (texts, panel[3])
            else:  # side by side, the panel's width shared
                spanned = max(f[0] + f[2] for f in figures) - min(f[0] for f in figures)
                assert spanned >= 0.95 * panel[2], "the graphs span %d of the panel's %d pixels" % (spanned, panel[2])


# A script for the page: the page point (whole CSS pixels) over graph `name`'s plot at x value `x`
# (particle, frame or place) and y value `y` (or the plot's middle height for null).
POINT_ON_GRAPH = """((name, x, y) => {
  const g = Module.graphs.list.find(g => g.name === name), r = g.canvas.getBoundingClientRect(), box = g.plot.box;
  return [Math.round(r.left + g.plot.px(x)), Math.round(r.top + (y === null ? (box.top + box.bottom) / 2 : g.plot.py(y)))];
})(%r, %s, %s)"""
# A script for the page: the place (rest place and displacement) of particle i in kept frame n.
PLACE = "(f => f.originX + f.spacing * %d + f.u[%d])(Module.keptFrames.at(%d))"
# A script for the page: how many pixels of graph `name`'s canvas have the pointer's colour, in the
# device pixel column over x value `x`, or in the whole canvas for null.
POINTER_PIXELS = """((name, x) => {
  const g = Module.graphs.list.find(g => g.name === name), c = g.canvas;
  const left = x === null ? 0 : Math.round(g.plot.px(x) * g.ratio), width = x === null ? c.width : 1;
  const data = g.context.getImageData(left, 0, width, c.height).data;
  let count = 0;
  for (let k = 0; k < data.length; k += 4) if (data[k] === 255 && data[k + 1] === 140 && data[k + 2] === 0) count++;
  return count;
})(%r, %s)"""


def german(value, digits):
    """A number as the page writes it: at most `digits` decimals, a decimal comma."""
    text = ("%%.%df" % digits) % value
    text = text.rstrip("0").rstrip(".") if "." in text else text
    return "0" if text == "-0" else text.replace(".", ",")


def readout(page, name):
    """The readout drawn over graph `name`."""
    return page.browser.evaluate("Module.graphsDrawn[%r].note" % name)


def open_graphs(page, shown):
    page.browser.wait_for("%s === %d" % (FRAME_NUMBER, shown), what="frame %d" % shown)
    page.click_element("graphs-button")
    graphs_follow(page, "the link's frame")


@test
def pointing_at_the_displacement_graph_reads_its_value_and_marks_the_particle_in_the_other_graphs():
    shown, particle = 30, 13
    with Page(suite.PROGRAM + "#ende=wand&quelle=rechts&bild=%d" % shown, suite.ENGINE, width=1920, height=1080) as page:
        open_graphs(page, shown)
        assert page.browser.evaluate(POINTER_PIXELS % ("dichte", "null")) == 0, "a pointer's mark before pointing"
        page.browser.pointer("move", *page.browser.evaluate(POINT_ON_GRAPH % ("auslenkung", particle, "null")))
        value = page.browser.evaluate("Module.graphsDrawn.auslenkung.values[%d]" % particle)
        expected = "Teilchen %d: Auslenkung %s Pixel (Bild %d)" % (particle, german(value, 2), shown)
        page.browser.wait_for("Module.graphsDrawn.auslenkung.note === %r" % expected,
                              what="the readout %r (it says %r)" % (expected, readout(page, "auslenkung")))
        # The same particle marked in the density graph (a line over its gap) and the position-time picture.
        page.browser.wait_for(POINTER_PIXELS % ("dichte", particle + 0.5) + " > 20", what="the particle marked in the density graph")
        page.browser.wait_for(POINTER_PIXELS % ("ort-zeit", "null") + " > 20", what="the particle marked in the position-time picture")
        assert page.browser.evaluate(POINTER_PIXELS % ("dichte", particle - 2.5)) == 0, "marked over another particle"
        # The keyboard: the arrow keys go on particle by particle, told to screen readers; the picture stays.
        picture = page.picture()
        page.browser.evaluate("document.getElementById('graph-auslenkung').focus()")
        page.browser.key("ArrowRight")
        page.browser.wait_for("Module.graphsDrawn.auslenkung.note.startsWith('Teilchen %d:')" % (particle + 1),
                              what="the next particle's readout")
        page.browser.key("ArrowLeft")
        page.browser.key("ArrowLeft")
        page.browser.wait_for("Module.graphsDrawn.auslenkung.note.startsWith('Teilchen %d:') && (e => "
                              "e.textContent === Module.graphsDrawn.auslenkung.note && e.getAttribute('aria-live') === 'polite')"
                              "(document.getElementById('readout-auslenkung'))" % (particle - 1),
                              what="the particle before's readout, told to screen readers")
        # Enter picks the point, Escape forgets it.
        page.browser.key("Enter")
        page.browser.wait_for("Module.graphsDrawn.auslenkung.note.includes('Punkt A: Teilchen %d:')" % (particle - 1),
                              what="the point picked with Enter")
        page.browser.key("Escape")
        page.browser.wait_for("!Module.graphsDrawn.auslenkung.note.includes('Punkt A') && !Module.graphs.marks.points.length",
                              what="the point forgotten with Escape")
        assert page.picture() == picture and page.browser.evaluate(FRAME_NUMBER) == shown, "the keys reached the program"


@test
def the_readout_under_a_resting_mouse_follows_the_running_picture():
    particle = 5
    with Page(suite.PROGRAM + "#ende=wand&quelle=sinus", suite.ENGINE, width=1920, height=1080) as page:
        page.click_element("graphs-button")
        page.browser.wait_for("Module.graphsDrawn.auslenkung", what="the graphs")
        page.browser.pointer("move", *page.browser.evaluate(POINT_ON_GRAPH % ("auslenkung", particle, "null")))
        frames, deadline = set(), time.time() + 10
        while len(frames) < 3 and time.time() < deadline:
            # The note and the curve of the same draw, read at once.
            note, frame, value = page.browser.evaluate("(d => [d.note, d.frame, d.values[%d]])(Module.graphsDrawn.auslenkung)"
                                                       % particle)
            if note:
                expected = "Teilchen %d: Auslenkung %s Pixel (Bild %d)" % (particle, german(value, 2), frame)
                assert note == expected, "the readout %r where the graph shows %r" % (note, expected)
                frames.add(frame)
            time.sleep(0.1)
        assert len(frames) >= 3, "the readout stayed at frames %s while the picture ran" % sorted(frames)


@test
def two_points_in_the_position_time_picture_give_the_speed_and_a_click_stands_at_their_frame():
    with Page(suite.PROGRAM + "#ende=wand&quelle=rechts&bild=60", suite.ENGINE, width=1920, height=1080) as page:
        open_graphs(page, 60)
        # The pulse's crest: particle i at frame 8 + i on its way to the wall (as the program computes it).
        crest = headless_frames("ende=wand&quelle=rechts", 30)
        assert max(range(21), key=lambda i: crest[16][i]) == 8 and max(range(21), key=lambda i: crest[24][i]) == 16
        for particle, frame, point in ((8, 16, "A"), (16, 24, "B")):
            x = page.browser.evaluate(PLACE % (particle, particle, frame))
            page.browser.hold_click(*page.browser.evaluate(POINT_ON_GRAPH % ("ort-zeit", x, frame)), seconds=0.05)
            page.browser.wait_for("%s === %d && document.getElementById('freeze').textContent === 'Weiter'" % (FRAME_NUMBER, frame),
                                  what="point %s: standing still at frame %d" % (point, frame))
        between = "Von A nach B: 8 Teilchen in 8 Bildern: 1 Teilchen pro Bild; bei 32 ms pro Bild: 31,3 Teilchen pro Sekunde"
        page.browser.wait_for("Module.graphsDrawn['ort-zeit'].note.includes(%r)" % between,
                              what="the speed between A and B")
        # A click on the reflection at the wall: that frame, standing still, the picture the slider gives.
        reflected = page.browser.evaluate(PLACE % (18, 18, 30))
        page.browser.hold_click(*page.browser.evaluate(POINT_ON_GRAPH % ("ort-zeit", reflected, 30)), seconds=0.05)
        page.browser.wait_for("%s === 30" % FRAME_NUMBER, what="the reflection's frame")
        picture = graphs_follow(page, "the reflection's frame")[1]
        page.browser.wait_for("Module.graphsDrawn['ort-zeit'].note.includes('Bild 30, Teilchen 18')",
                              what="the reflection's point read out")
        for frame in (45, 30):
            page.browser.evaluate("(t => { t.value = %d; t.dispatchEvent(new Event('input')); return true; })"
                                  "(document.getElementById('timeline'))" % frame)
        stands_still(page, 30, picture, "frame 30 from the slider")
        assert graphs_follow(page, "frame 30")[0] == 30


@test
def two_points_in_the_time_graph_give_the_period_and_along_the_row_the_wavelength():
    with Page(suite.PROGRAM + "#ende=wand&quelle=sinus&bild=80", suite.ENGINE, width=1920, height=1080) as page:
        open_graphs(page, 80)
        picked = "Module.graphs.marks.points.map(p => [p.particle, p.frame])"
        # The time graph: frames apart, and the time at the frame delay. (A frame there is about a
        # pixel wide, so the frames picked are read back from the marks.)
        for frame in (40, 60):
            page.browser.hold_click(*page.browser.evaluate(POINT_ON_GRAPH % ("zeitverlauf", frame, "null")), seconds=0.05)
        page.browser.wait_for("Module.graphs.marks.points.length === 2", what="two points in the time graph")
        frames = abs(page.browser.evaluate(picked)[1][1] - page.browser.evaluate(picked)[0][1])
        assert 18 <= frames <= 22, page.browser.evaluate(picked)
        period = "Von A nach B: Abstand %d Bilder (%s s bei 32 ms pro Bild)" % (frames, german(frames * 0.032, 3))
        page.browser.wait_for("Module.graphsDrawn.zeitverlauf.note.includes(%r)" % period, what="the period read out")
        # Along the row: particles apart, and their distance at rest in pixels.
        for particle in (4, 12):
            page.browser.hold_click(*page.browser.evaluate(POINT_ON_GRAPH % ("auslenkung", particle, "null")), seconds=0.05)
        page.browser.wait_for("%s.join() === '4,0,12,0'" % picked, what="particles 4 and 12 picked")
        spacing = page.browser.evaluate("Module.keptFrames.at(Module._stepFrameShown(0)).spacing")
        wavelength = "Von A nach B: Abstand 8 Teilchen (%s Pixel)" % german(8 * spacing, 0)
        page.browser.wait_for("Module.graphsDrawn.auslenkung.note.includes(%r)" % wavelength, what="the distance read out")


@test
def a_second_particle_is_drawn_named_and_carried_by_the_link_and_the_data():
    fragment, shown, second = "ende=wand&quelle=sinus&bild=80", 80, 14
    expected = headless_frames(fragment, shown)
    with Page(suite.PROGRAM + "#" + fragment, suite.ENGINE, width=1920, height=1080) as page:
        page.browser.evaluate(KEEP_DOWNLOADS)
        open_graphs(page, shown)
        violet = "(c => { const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data; let n = 0;" \
                 " for (let k = 0; k < d.length; k += 4) if (d[k] === 160 && d[k + 1] === 0 && d[k + 2] === 160) n++;" \
                 " return n; })(document.getElementById('graph-zeitverlauf'))"
        assert page.browser.evaluate(violet) == 0, "a second curve before one is chosen"
        page.browser.tap(*page.browser.evaluate(POINT_ON_GRAPH % ("auslenkung", second, "null")), kind=page.browser.finger)
        page.browser.wait_for("document.getElementById('second-particle').value === '%d'" % second, what="the second particle")
        page.browser.wait_for("Module.graphsDrawn.zeitverlauf.second === %d && %s > 200" % (second, violet),
                              what="its curve and its name in the legend")
        drawn = page.browser.evaluate("Module.graphsDrawn.zeitverlauf")
        close(drawn["secondValues"], [expected[n][second] for n in drawn["frames"]], 1e-9, "the second particle over time")
        _, data = download(page, "save-data", 1)
        header = data[3:].decode("utf-8").split("\r\n")[0].split(";")
        assert header[1 + second] == "Teilchen %d (zweites Teilchen) in Pixel" % second, header
        link = link_by_hand(page)
        assert link.endswith("#" + fragment + "&teilchen=%d" % second), link
        open_link(page, link)
        page.browser.wait_for("document.getElementById('second-particle') && "
                              "document.getElementById('second-particle').value === '%d'" % second, what="the link's second particle")
