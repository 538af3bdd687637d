"""The README's picture of the page: the program in headless Chromium in a 1280 x 720 window, a sine
against the wall opened standing still at frame 120 by a scene link, the "Diagramme" panel open.
`browser_screenshot.py BUILD_WEB_FOLDER OUT.png` makes it; the browser tests check that the one in
doc/ is current (teaching_tools_test.py)."""

import io
import os
import sys

from PIL import Image

from program_page import Page

SCENE, FRAME = "ende=wand&quelle=sinus&bild=120", 120


def browser_screenshot(page_url):
    """The screenshot of the page at `page_url` (a file:// address), as an RGB picture."""
    with Page(page_url + "#" + SCENE, "chromium", width=1280, height=720) as page:
        page.browser.wait_for("document.getElementById('frame-number').textContent === 'Bild %d'" % FRAME,
                              what="frame %d" % FRAME)
        # Opened without the mouse: a button under the mouse is drawn anew in part as it lights up,
        # and its rounded corners then come out a shade different in one picture of four.
        page.browser.evaluate("document.getElementById('graphs-button').click()")
        page.browser.wait_for("Module.graphsDrawn['ort-zeit'] && Module.graphsDrawn['ort-zeit'].frame === %d" % FRAME,
                              what="the graphs")
        page.browser.evaluate("document.getElementById('canvas').focus()")  # no button's focus ring
        return Image.open(io.BytesIO(page.browser.screenshot())).convert("RGB")


if __name__ == "__main__":
    build, out = sys.argv[1:3]
    browser_screenshot("file://" + os.path.join(os.path.abspath(build), "schallausbreitung.html")).save(out)
