"""What the browser tests share: the settings of the run (the pages' addresses, the reference pictures'
folder and the engine under test, set by browser_test.py), the list of tests, and the steps several
parts' tests take."""

import hashlib
import io
import os
import subprocess
import time

from PIL import Image

from pictures import CANVAS_HASH, png_hash, png_rgb
from program_page import Page

# Set by browser_test.py from its command line before the tests run: the program's page and the
# facility's demo page (file:// addresses), the reference pictures' folder, the engine under test,
# and the native build folder (its headless tools).
PROGRAM = DEMO = GOLDEN = ENGINE = NATIVE_BUILD = None
TEST = None  # the name of the test that runs, set by browser_test.py too

TESTS = []


def test(function):
    """Adds the function below to the tests, in the order they are defined."""
    TESTS.append(function)
    return function


def only_in(*names, why="its driver cannot"):
    """Runs the test below in these engines only; the others report it skipped, and why."""
    def mark(function):
        function.engines = names
        function.skipped_because = why
        return function
    return mark


def kept(name):
    """Where the test that runs keeps a file for a person to look at: a folder of its own for each
    engine and test in the native build's tests folder (several tests may run at once)."""
    folder = os.path.join(NATIVE_BUILD, "tests", "browser", ENGINE, TEST)
    os.makedirs(folder, exist_ok=True)
    return os.path.join(folder, name)


def alone(function):
    """Runs the test below while no other test runs beside it (where browser_test.py runs several
    at once): for a test that measures what another browser on the same cores would disturb."""
    function.alone = True
    return function


def program(fragment="", **options):
    """The program's page in the engine under test, opened by the link with `fragment` if given."""
    return Page(PROGRAM + ("#" + fragment if fragment else ""), ENGINE, **options)


GOLDEN_NAMES = {}  # the first reference picture's name of each hash, for the failures' messages
GOLDEN_HASHES = {}  # each reference picture's hash by its name, read once: the files stay as they are


def golden(name):
    if name not in GOLDEN_HASHES:
        GOLDEN_HASHES[name] = png_hash(os.path.join(GOLDEN, name + ".png"))
        GOLDEN_NAMES.setdefault(GOLDEN_HASHES[name], name)
    return GOLDEN_HASHES[name]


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
        assert later, "a picture read after frame %d is not a later frame of the run (%s); %s" % (
            current, GOLDEN_NAMES.get(h, "of no reference"), unexpected_picture(page, run_hashes_list[current]))
        current = later[0]
        seen.add(h)
    return len(seen)


def unexpected_picture(page, expected):
    """What a failure's message says of the picture when it is not the one expected, read again at
    once: the frame number in the toolbar, the reference picture it is if any, and the rectangle in
    which it differs from the expected one."""
    number, rgba = page.browser.evaluate("[document.getElementById('frame-number').textContent, Array.from("
                                         "document.getElementById('canvas').getContext('2d').getImageData(0, 0, 640, 480).data)]")
    rgb = bytes(b for i, b in enumerate(rgba) if i % 4 != 3)
    _, _, wanted = png_rgb(os.path.join(GOLDEN, GOLDEN_NAMES[expected] + ".png"))
    differ = [i for i in range(640 * 480) if rgb[3 * i:3 * i + 3] != wanted[3 * i:3 * i + 3]]
    xs, ys = [i % 640 for i in differ], [i // 640 for i in differ]
    return "read again: toolbar %r, the picture %s, %d pixels unlike %s in x %d..%d, y %d..%d" % (
        number, GOLDEN_NAMES.get(hashlib.sha256(rgb).hexdigest(), "of no reference"), len(differ),
        GOLDEN_NAMES[expected], min(xs, default=0), max(xs, default=0), min(ys, default=0), max(ys, default=0))


def screenshot_rgb(browser):
    return Image.open(io.BytesIO(browser.screenshot())).convert("RGB")


def x_click(x, browser, point, seconds=0.15):
    """A click held `seconds` by the X server's mouse at the page point, on the browser's window."""
    sx, sy = browser.screen_point(*point)
    x.run("xdotool", "mousemove", str(sx), str(sy), "mousedown", "1", "sleep", str(seconds), "mouseup", "1")


# The frame number the toolbar shows ("Bild 12", or the same in the page's language).
FRAME_NUMBER = "Number((document.getElementById('frame-number').textContent.match(/\\d+/) || ['NaN'])[0])"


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


def open_link(page, url):
    """Opens `url` anew (a change of the fragment alone would not load the page again)."""
    page.browser.open("about:blank")
    page.browser.open(url)
    page.browser.wait_for("typeof Module !== 'undefined' && !!Module.webCanvas", what="the page")


def printed_on_one_a4_page(path):
    """Checks that the PDF at `path`, a page printed, is one A4 page upright (pdfinfo)."""
    info = dict(line.split(":", 1) for line in subprocess.run(["pdfinfo", path], check=True, capture_output=True,
                                                               text=True).stdout.splitlines() if ":" in line)
    assert info["Pages"].strip() == "1", info["Pages"]
    size = [round(float(v)) for v in info["Page size"].split("pts")[0].split(" x ")]
    assert size in ([595, 842], [596, 842]), "not A4 portrait: %s" % info["Page size"]


def link_by_hand(page):
    """The link "Link kopieren" offers, read from the field shown where the clipboard is refused: the
    test refuses it, since no driver here reads the clipboard back (a page opened from a file is
    refused it in some engines anyway)."""
    page.browser.evaluate("navigator.clipboard && (navigator.clipboard.writeText = () => Promise.reject(new Error()))")
    page.click_element("copy-link")
    page.browser.wait_for("!document.getElementById('link-by-hand').hidden", what="the field to copy the link by hand")
    return page.browser.evaluate("document.getElementById('link-field').value")
