"""The program's page (or the facility's demo page) in one of the browser engines, for the browser
tests and the browser benchmark: the canvas read back, clicks on canvas pixels wherever the canvas
stands, keys typed."""

import time

import engines
from pictures import CANVAS_HASH


# A script for the page: where an element stands, as [left, top, width, height] in CSS pixels.
def element_rect(element):
    return ("(() => { const r = %s.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()"
            % element)


CANVAS = "Module.webCanvas"
# A script that ends once the page has drawn a frame since it was called: the layout's work for a
# change just made (a control that grew is moved into the menu "Mehr" before the frame is drawn)
# is done, so that what is read stands where a person sees it.
AFTER_A_FRAME = "new Promise(done => requestAnimationFrame(() => requestAnimationFrame(() => done(true))))"


class Page:
    """The program's page opened afresh in a browser of `engine` (engines.start) with a page area of
    the given size, its program started; use it in a `with` statement, which hands the browser back."""

    def __init__(self, url, engine="chromium", width=1024, height=768, scale=1, xserver=None, **options):
        for attempt in (1, 2):
            self.browser = engines.start(engine, width, height, scale, xserver, **options)
            try:
                self.browser.open(url)
                self.browser.wait_for("typeof Module !== 'undefined' && !!Module.webCanvas", what="the page")
                return
            except AssertionError as failure:
                self.browser.end()
                # WebKit's MiniBrowser under Xvfb has once been seen to vanish while starting (its
                # driver then answers "invalid session id"); that start is said and made again.
                if attempt == 2 or "invalid session id" not in str(failure):
                    raise
                print("NOTE %s: the browser was gone while starting (%s); started again" % (engine, failure), flush=True)

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.browser.__exit__(*exception)

    def picture(self):
        return self.browser.evaluate(CANVAS_HASH, await_promise=True)

    def shows(self, picture_hash, seconds=5, what="the picture"):
        self._wait_for_picture(lambda shown: shown == picture_hash, seconds, "the canvas does not show " + what)

    def leaves(self, picture_hash, seconds=5, what="the picture"):
        self._wait_for_picture(lambda shown: shown != picture_hash, seconds, "the canvas keeps showing " + what)

    def _wait_for_picture(self, wanted, seconds, failure):
        deadline = time.time() + seconds
        while time.time() < deadline:
            if wanted(self.picture()):
                return
            time.sleep(0.02)
        raise AssertionError(failure)

    def at(self, x, y):
        """The page point over canvas pixel (x, y), in the middle of the pixel, where the canvas stands now."""
        left, top, width, _ = self.browser.evaluate(element_rect(CANVAS))
        scale = width / 640
        return left + (x + 0.5) * scale, top + (y + 0.5) * scale

    def hold_click(self, x, y, seconds=0.15, kind="mouse"):
        self.browser.hold_click(*self.at(x, y), seconds=seconds, kind=kind)

    def tap(self, x, y):
        """A quick tap of a finger (a pen in WebKit) on canvas pixel (x, y)."""
        self.browser.tap(*self.at(x, y), kind=self.browser.finger)

    def click_element(self, element_id):
        """A click in the middle of the element, scrolled into view first as a person would (a panel
        scrolls where its controls do not fit); a control of the toolbar that is in its closed menu
        "Mehr" is clicked there after a click on "Mehr". Where it stands is read once the page has
        drawn a frame, as a person sees it."""
        element = "document.getElementById('%s')" % element_id
        self.browser.evaluate(AFTER_A_FRAME, await_promise=True)
        if self.browser.evaluate("(m => m.hidden && m.contains(%s))(document.getElementById('more-menu'))" % element):
            self.click_element("more")
            self.browser.wait_for("!document.getElementById('more-menu').hidden", what="the menu Mehr")
        self.browser.evaluate(element + ".scrollIntoView({block: 'nearest'})")
        left, top, width, height = self.browser.evaluate(element_rect(element))
        self.browser.hold_click(left + width / 2, top + height / 2, 0.05)

    def type(self, text):
        self.browser.type(text)
