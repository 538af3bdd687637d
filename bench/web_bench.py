"""Measures the browser build in headless Chromium beside the desktop program in the same run: the
file's size, the time from opening the file to its first picture, the frame rate at the frame
delays 1, 2, 4 and 32 ms (a sine against the wall), and the CPU time of the browser's renderer
process animating at the default speed and paused.
Usage: web_bench.py BUILD_WEB_FOLDER [DESKTOP_BUILD_FOLDER] (the desktop figures need Xvfb)."""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from program_page import Page  # noqa: E402

BUILD = os.path.abspath(sys.argv[1])
DESKTOP = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
SECONDS = 5
html = os.path.join(BUILD, "schallausbreitung.html")
print("file size: %d bytes (%.2f MB)" % (os.path.getsize(html), os.path.getsize(html) / 1e6))


def stats(page):
    return page.browser.evaluate("[Module.webStats.waits, Module.webStats.lastWaitMs, performance.now()]")


def set_delay(page, target):
    """Clicks slower or faster until the program waits `target` ms after each frame."""
    for _ in range(100):
        delay = stats(page)[1]
        if delay == target:
            return
        x, y = page.at(205 if delay < target else 221, 462)
        page.browser.mouse("mouseMoved", x, y)
        page.browser.mouse("mousePressed", x, y, 1, "left")
        page.browser.mouse("mouseReleased", x, y, 0, "left")
        time.sleep(0.05 + delay / 1000)
    raise RuntimeError("could not set the frame delay to %d ms" % target)


def renderer_cpu_seconds(page):
    """The CPU time of the browser's renderer processes so far, read from /proc."""
    total = 0.0
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            command = open("/proc/%s/cmdline" % pid, "rb").read()
            if b"--type=renderer" in command and page.browser.profile.encode() in command:
                fields = open("/proc/%s/stat" % pid).read().rsplit(")", 1)[1].split()
                total += (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
        except OSError:
            pass
    return total


with Page("file://" + html) as page:
    print("from opening the file to the first picture: %.0f ms" % page.browser.evaluate("Module.webStats.firstPictureMs"))
    page.type("ws")
    time.sleep(1)
    before, cpu_before = stats(page), renderer_cpu_seconds(page)
    time.sleep(SECONDS)
    after, cpu_after = stats(page), renderer_cpu_seconds(page)
    print("renderer CPU, a sine against the wall at the default speed: %.1f %% of one core over %d s"
          % (100 * (cpu_after - cpu_before) / ((after[2] - before[2]) / 1000), SECONDS))
    page.hold_click(250, 462)
    time.sleep(1)
    cpu_before, start = renderer_cpu_seconds(page), time.time()
    time.sleep(SECONDS)
    print("renderer CPU, paused: %.1f %% of one core over %d s"
          % (100 * (renderer_cpu_seconds(page) - cpu_before) / (time.time() - start), SECONDS))
    page.hold_click(150, 300)
    for delay in (1, 2, 4, 32):
        set_delay(page, delay)
        time.sleep(0.5)
        before = stats(page)
        time.sleep(SECONDS)
        after = stats(page)
        print("browser, frame delay %d ms: %.1f frames per second" % (delay, (after[0] - before[0]) / ((after[2] - before[2]) / 1000)))

if DESKTOP:
    here = os.path.dirname(os.path.abspath(__file__))
    subprocess.run(["bash", "-c", 'source "%s/../tests/window/lib.sh"; start_display; "%s/bench/window_frame_rate" %d 1 2 4 32'
                    % (here, DESKTOP, SECONDS)], check=True)
