"""Measures the browser build in each engine beside the desktop program in the same run: the file's
size, the time from opening the file to its first picture beside a bare page that puts a 640 x 480
picture on a canvas (medians of 5, taken in turns), the CPU time of a sine against the wall at the
default speed beside a bare page that puts 640 x 400 changed pixels on a canvas 31 times a second
(medians of 3, in turns), the program's frames and the canvas's
pictures per second at the frame delays 1, 2, 4 and 32 ms (a sine against the wall), and the CPU
time of all the browser's processes (and of the page's own process) for an empty page, the page
animating at the default speed (and with the Diagramme panel open, in turns with it closed; and
with the pointer moving over a graph, in turns with it moving as much beside the graphs),
paused, standing still ("Standbild", after ten steps back), and hidden; a script's round trip over
the driver on an empty page and with the program paused; at rest with the large keys
hidden and, in turns, shown. With "Vergleich" (two
pictures in lockstep): the CPU of the page's processes with one picture and with two (in turns, in a
window where both have their full size), and the frame numbers of both pictures read again and
again over a minute at 1 ms and at 1024 ms, with each program's frames per second; and (Chromium and
Firefox) the pitch heard of the sine at 1 ms through the membrane beside the frames' sine.
Usage: web_bench.py BUILD_WEB_FOLDER [DESKTOP_BUILD_FOLDER [ENGINE,...]] (the desktop figures need
Xvfb; the engines are chromium, firefox and webkit, all by default)."""

import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import engines  # noqa: E402
from hearing_test import pitch_against_frames  # noqa: E402
from program_page import Page  # noqa: E402

BUILD = os.path.abspath(sys.argv[1])
DESKTOP = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 and sys.argv[2] else None
ENGINES = sys.argv[3].split(",") if len(sys.argv) > 3 else engines.ENGINES
SECONDS = 5
html = os.path.join(BUILD, "schallausbreitung.html")
print("file size: %d bytes (%.2f MB)" % (os.path.getsize(html), os.path.getsize(html) / 1e6))

# How each engine names the process that runs the page.
PAGE_PROCESS = {"chromium": b"--type=renderer", "firefox": b"-isForBrowser", "webkit": b"WebKitWebProcess"}


def cpu_seconds(browser):
    """The CPU time so far of all the browser's processes, and of its page processes, read from /proc."""
    total = page = 0.0
    for pid in browser.process_ids():
        try:
            command = open("/proc/%d/cmdline" % pid, "rb").read()
            fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        seconds = (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
        total += seconds
        if PAGE_PROCESS[browser.name] in command:
            page += seconds
    return total, page


def cpu_share(browser, what):
    """Prints the CPU of all the browser's processes and of its page processes over SECONDS."""
    print("%s, CPU %s: %.1f %% of one core in all its processes, %.1f %% in the page's"
          % ((browser.name, what) + cpu_over(browser)))


# The bare pages the page is measured against: one puts a 640 x 480 picture on a canvas as soon as
# it loads, the other 640 x 400 changed pixels 31 times a second, as a sine at 32 ms changes them.
BARE_FIRST_PICTURE = """<!doctype html><html><body style="margin:0;background:#000">
<canvas id="c" width="640" height="480"></canvas><script>
const context = document.getElementById("c").getContext("2d"), picture = context.createImageData(640, 480);
const pixels = picture.data;
for (let i = 0; i < pixels.length; i += 4) { pixels[i] = i & 255; pixels[i + 1] = 128; pixels[i + 2] = 64; pixels[i + 3] = 255; }
context.putImageData(picture, 0, 0);
window.firstPictureMs = performance.now();
</script></body></html>"""
BARE_ANIMATION = """<!doctype html><html><body style="margin:0;background:#000">
<canvas id="c" width="640" height="480"></canvas><script>
const context = document.getElementById("c").getContext("2d"), picture = context.createImageData(640, 400);
const pixels = picture.data;
let frame = 0;
setInterval(() => {
  frame++;
  for (let i = 0; i < pixels.length; i += 4) { pixels[i] = (i + frame) & 255; pixels[i + 1] = 128; pixels[i + 2] = 64; pixels[i + 3] = 255; }
  context.putImageData(picture, 0, 40);
}, 32);
</script></body></html>"""
bare_folder = tempfile.mkdtemp(prefix="bare-pages-")
BARE = {}
for name, text in (("first", BARE_FIRST_PICTURE), ("animation", BARE_ANIMATION)):
    BARE[name] = "file://" + os.path.join(bare_folder, name + ".html")
    with open(BARE[name][len("file://"):], "w") as out:
        out.write(text)


def first_pictures(engine, runs=5):
    """Prints the medians of the time from opening to the first picture, the page's and the bare
    page's, opened in turns in fresh browsers."""
    times = {"page": [], "bare": []}
    for _ in range(runs):
        for what, url, reading in (("bare", BARE["first"], "window.firstPictureMs"),
                                   ("page", "file://" + html, "Module.webStats.firstPictureMs")):
            with engines.start(engine) as browser:
                browser.open(url)
                times[what].append(browser.wait_for("(window.firstPictureMs || (window.Module && Module.webStats)) && "
                                                    "%s > 0 && %s" % (reading, reading), what="the first picture"))
    page, bare = statistics.median(times["page"]), statistics.median(times["bare"])
    print("%s, from opening the file to the first picture: %.0f ms, a bare page %.0f ms (%.1f times; medians of %d)"
          % (engine, page, bare, page / bare, runs))


def animation_cost(engine, runs=3):
    """Prints the medians of the CPU of all the browser's processes over SECONDS: the page with a sine
    at the default speed (32 ms) and the bare page that changes as many pixels as often."""
    shares = {"page": [], "bare": []}
    for _ in range(runs):
        with engines.start(engine) as browser:
            browser.open(BARE["animation"])
            time.sleep(2)
            shares["bare"].append(cpu_over(browser)[0])
        with Page("file://" + html, engine) as page:
            page.type("ws")
            time.sleep(2)
            shares["page"].append(cpu_over(page.browser)[0])
    page, bare = statistics.median(shares["page"]), statistics.median(shares["bare"])
    print("%s, CPU of a sine at the default speed (32 ms): %.1f %% of one core, a bare page as busy %.1f %% "
          "(%.2f times; medians of %d)" % (engine, page, bare, page / bare, runs))


def cpu_over(browser):
    """The CPU of all the browser's processes and of its page processes over SECONDS, in % of a core."""
    before, start = cpu_seconds(browser), time.time()
    time.sleep(SECONDS)
    after, elapsed = cpu_seconds(browser), time.time() - start
    return 100 * (after[0] - before[0]) / elapsed, 100 * (after[1] - before[1]) / elapsed


def panel_cost(page, pairs=6):
    """Prints the CPU of the page's processes with the Diagramme panel closed and open, measured in
    turns (a difference of a few percent is smaller than what one measurement alone varies by),
    and the mean difference with its spread. The pointer rests on the panel's button in both."""
    closed, opened = [], []
    for _ in range(2):
        page.click_element("graphs-button")  # opened and closed once: the pointer rests on the button
    for _ in range(pairs):
        for state in (closed, opened):
            time.sleep(0.5)
            before, start = cpu_seconds(page.browser)[1], time.time()
            time.sleep(SECONDS)
            state.append(100 * (cpu_seconds(page.browser)[1] - before) / (time.time() - start))
            page.click_element("graphs-button")
    print_pairs(page, "with the Diagramme panel closed", closed, "open", opened)


def pointing_cost(page, pairs=6):
    """Prints the CPU of the page's processes with the Diagramme panel open while the mouse moves to
    and fro, 60 times a second, over the displacement graph (its readout and marks change with
    every move) and, in turns, as much over the panel beside the graphs (the row of downloads), and
    the mean difference with its spread."""
    page.click_element("graphs-button")
    graph, row = page.browser.evaluate("[document.getElementById('graph-auslenkung'), document.querySelector('#graphs .saves')]"
                                       ".map(e => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })")
    beside, over = [], []
    for _ in range(pairs):
        for state, box in ((beside, row), (over, graph)):
            before, start, step = cpu_seconds(page.browser)[1], time.time(), 0
            while time.time() - start < SECONDS:
                step += 1
                page.browser.pointer("move", box[0] + box[2] * (0.3 + 0.4 * (step % 30) / 30), box[1] + box[3] * 0.6)
                time.sleep(max(0.0, start + step / 60 - time.time()))
            state.append(100 * (cpu_seconds(page.browser)[1] - before) / (time.time() - start))
    page.click_element("graphs-button")
    print_pairs(page, "with the mouse moving beside the graphs", beside, "over a graph", over)


def print_pairs(page, first, firsts, second, seconds):
    """Prints the CPU figures measured in turns, `firsts` and `seconds` (% of a core), their means and
    the mean difference with its spread."""
    differences = [b - a for a, b in zip(firsts, seconds)]
    print("%s, CPU of the page's processes %s %.1f %%, %s %.1f %% of one core: %+.1f %% (standard deviation %.1f "
          "over %d pairs)" % (page.browser.name, first, statistics.mean(firsts), second, statistics.mean(seconds),
                              statistics.mean(differences), statistics.stdev(differences), len(differences)))


def cpu_in_turns(page, button, pairs, settle_s, of_all=False):
    """The CPU (% of a core) of the page's processes, or `of_all` of all the browser's, measured
    `pairs` times in turns before and after a click on the toolbar's `button`, each after `settle_s`:
    the figures before the clicks and those after them (the button's state at the start and the other)."""
    before, after = [], []
    for _ in range(pairs):
        for state in (before, after):
            time.sleep(settle_s)
            state.append(cpu_over(page.browser)[0 if of_all else 1])
            page.click_element(button)
    return before, after


def comparison_cost(page, pairs=4):
    """Prints the CPU of the page's processes at the speed set with one picture and, in turns, with
    "Vergleich" (two), their means and how many times one picture's the two cost."""
    one, two = cpu_in_turns(page, "comparison", pairs, 1)
    print("%s, CPU of the page's processes with one picture %.1f %%, with two (Vergleich) %.1f %% of one core: "
          "%.2f times (means of %d, in turns)" % (page.browser.name, statistics.mean(one), statistics.mean(two),
                                                  statistics.mean(two) / statistics.mean(one), pairs))


def large_keys_cost(page, pairs=6):
    """Prints the CPU of the page's processes on a page at rest with the large keys hidden and, in
    turns, shown ("Große Tasten"), and the mean difference with its spread."""
    hidden, shown = cpu_in_turns(page, "large-keys-button", pairs, 0.5)
    print_pairs(page, "at rest with the large keys hidden", hidden, "shown", shown)


def hearing_cost(page, pairs=6):
    """Prints the CPU of all the browser's processes (its audio among them) with a sine through the
    membrane without and, in turns, with "Hören", their medians and how many times the first the
    second is."""
    off, on = cpu_in_turns(page, "hearing", pairs, 0.5, of_all=True)
    print("%s, CPU of all the browser's processes with a sine through the membrane at 32 ms, without sound "
          "%.1f %%, with \"Hören\" %.1f %% of one core: %.2f times (medians of %d, in turns)"
          % (page.browser.name, statistics.median(off), statistics.median(on), statistics.median(on) / statistics.median(off), pairs))


BOTH_FRAMES = "Module.comparison.pictures().map(picture => Module._stepFrameNewest(picture.number))"


def lockstep(page, delay, seconds=60):
    """With two pictures: reads the frame numbers of both again and again over `seconds` and prints how
    many readings, how far apart the numbers ever were, and the frames each program ran per second."""
    readings, apart, start = 0, 0, time.time()
    first = page.browser.evaluate(BOTH_FRAMES)
    while time.time() - start < seconds:
        frames = page.browser.evaluate(BOTH_FRAMES)
        readings += 1
        apart = max(apart, abs(frames[0] - frames[1]))
        time.sleep(0.05)
    elapsed = time.time() - start
    print("%s, two pictures at %d ms over %.0f s: %d readings of both frame numbers, from %s to %s, at most %d apart; "
          "%.1f and %.1f frames per second" % (page.browser.name, delay, elapsed, readings, first, frames, apart,
                                               (frames[0] - first[0]) / elapsed, (frames[1] - first[1]) / elapsed))


def round_trip(browser, what):
    """Prints the median time of a script's round trip over the driver (ten, 0.1 s apart); the aim
    for the page paused: under 50 ms, as for an empty page."""
    times = []
    for _ in range(10):
        start = time.time()
        browser.evaluate("1 + 1")
        times.append(1000 * (time.time() - start))
        time.sleep(0.1)
    print("%s, a script's round trip, %s: %.1f ms (median of 10)" % (browser.name, what, statistics.median(times)))


def stats(page):
    return page.browser.evaluate("[Module.webStats.waits, Module.webStats.pictures || 0, Module.webStats.lastWaitMs, "
                                 "performance.now()]")


def set_delay(page, target):
    """Taps slower or faster until the program waits `target` ms after each frame. A tap quicker than
    a frame acts in one frame only."""
    for _ in range(40):
        delay = stats(page)[2]
        if delay == target:
            return
        page.tap(205 if delay < target else 221, 462)
        time.sleep(0.1 + delay / 1000)
    raise RuntimeError("could not set the frame delay to %d ms" % target)


def rates(page, what):
    before = stats(page)
    time.sleep(SECONDS)
    after = stats(page)
    elapsed = (after[3] - before[3]) / 1000
    print("%s, %s: %.1f frames per second, %.1f pictures per second"
          % (page.browser.name, what, (after[0] - before[0]) / elapsed, (after[1] - before[1]) / elapsed))


for engine in ENGINES:
    with engines.start(engine) as browser:
        browser.open("about:blank")
        time.sleep(2)
        cpu_share(browser, "an empty page")
        round_trip(browser, "an empty page")
    first_pictures(engine)
    animation_cost(engine)
    with Page("file://" + html, engine) as page:
        browser = page.browser
        page.type("ws")
        time.sleep(1)
        cpu_share(browser, "a sine against the wall at the default speed (32 ms)")
        panel_cost(page)
        pointing_cost(page)
        page.hold_click(250, 462)
        time.sleep(1)
        cpu_share(browser, "paused")
        round_trip(browser, "paused")
        page.hold_click(150, 300)
        time.sleep(1)
        page.click_element("freeze")
        for _ in range(10):
            page.click_element("back")
        time.sleep(1)
        cpu_share(browser, "standing still at a sine against the wall, ten frames back")
        page.click_element("freeze")
        for delay in (1, 2, 4, 32):
            set_delay(page, delay)
            time.sleep(0.5)
            rates(page, "frame delay %d ms" % delay)
            if delay == 1:
                browser.set_hidden(True)
                time.sleep(1)
                cpu_share(browser, "the page hidden at the fastest speed (1 ms)")
                browser.set_hidden(False)
    with Page("file://" + html, engine) as page:
        time.sleep(1)
        large_keys_cost(page)
    with Page("file://%s#ende=membran&quelle=sinus" % html, engine) as page:
        time.sleep(1)
        hearing_cost(page)
    if engine != "webkit":  # whose frames at 1 ms stop now and then (hearing_test.py)
        with Page("file://%s#ende=membran&quelle=sinus&ms=1" % html, engine) as page:
            pitch = pitch_against_frames(page)
            print("%s, the sine at 1 ms through the membrane: heard %.2f Hz, the frames' sine %.2f Hz on the same clock "
                  "(%.1f %% apart; aim within 3 %%)" % (engine, pitch["heard"], pitch["sine"],
                                                         100 * abs(pitch["heard"] / pitch["sine"] - 1)))
    with Page("file://" + html, engine, width=1920, height=1080) as page:
        page.type("ws")
        time.sleep(1)
        comparison_cost(page)
    for delay in (1, 1024):
        with Page("file://%s#ende=wand&quelle=sinus&ms=%d&vergleich=membran" % (html, delay), engine) as page:
            page.browser.wait_for("!!Module.comparison.second()", what="the second picture")
            lockstep(page, delay)

if DESKTOP:
    here = os.path.dirname(os.path.abspath(__file__))
    subprocess.run(["bash", "-c", 'source "%s/../tests/window/lib.sh"; start_display; "%s/bench/window_frame_rate" %d 1 2 4 32'
                    % (here, DESKTOP, SECONDS)], check=True)
