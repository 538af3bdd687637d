"""The three browser engines a school has, each driven by its own driver with real input events:
Chromium over the DevTools protocol (chromium.py), Firefox ESR over WebDriver BiDi (firefox.py) and
WebKitGTK over WebKitWebDriver (webkit.py). Each module's Browser class has the verbs below, so one
test runs in every engine. Uses Debian's packages only; nothing is downloaded."""

import importlib
import json
import os
import signal
import time

import websocket

import sound_server

ENGINES = ("chromium", "firefox", "webkit")

# Every browser started here (and its driver) sees the fonts of fonts.conf alone: the page's text
# then has the same pixels whichever other fonts the machine has.
os.environ["FONTCONFIG_FILE"] = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fonts.conf")
# And they have a sound device to play to.
sound_server.start()


# How long a driver may take to answer one request before the test fails, in seconds.
ANSWER_SECONDS = 30

# The browsers in use by the test that runs now, and those handed back whole by earlier tests: the
# next test that starts one alike (the same engine, display scale and options, and no X server of
# its own) takes it again instead of starting another. A page opened afresh in it is as good as a
# new browser for this page, which keeps nothing between loads; a browser whose test failed is
# ended instead of handed back. Only where REUSE is set (the tests; a benchmark measures fresh ones).
# A browser serves at most USES tests, so that none meets a browser that has run for long: in one
# that had served some fifty tests, WebKitGTK's sound of a sine at 1 ms came faint or broke off,
# and in browsers that served at most twenty it did not. One left free for FREE_SECONDS is ended:
# an idle Firefox still takes some per cent of a core, which the tests beside it need, and in a
# minute about what a new one takes to start.
REUSE = False
USES = 20
FREE_SECONDS = 60
IN_USE = []
FREE = []


def start(engine, width=1024, height=768, scale=1, xserver=None, **options):
    """A browser of `engine` showing about:blank in a page area (viewport) of width x height CSS
    pixels at `scale` device pixels per CSS pixel: a free one started alike, else a new one. With
    `xserver` (xserver.XServer) the browser is a new one in a real window on that display, so that
    X events reach it (WebKit always runs in a window, on a display of its own when given none).
    Options an engine's driver alone has: Chromium's `touch_screen` (a phone's or a tablet's page),
    WebKitGTK's `accelerated_canvas`."""
    alike = (engine, scale, sorted(options.items())) if REUSE and xserver is None else None
    for idle in [b for b in FREE if time.time() - b.freed_at > FREE_SECONDS]:
        FREE.remove(idle)
        idle.quit()
    browser = next((b for b in FREE if alike and b.alike == alike and b.holds(width, height)), None)
    if browser:
        FREE.remove(browser)
        try:
            browser.afresh(width, height)
        except (OSError, RuntimeError, AssertionError) as failure:  # it died meanwhile: a new one
            print("NOTE %s: a free browser did not take its new size (%s); started another" % (engine, failure),
                  flush=True)
            browser.quit()
            browser = None
    if browser is None:
        browser = importlib.import_module(engine).Browser(width, height, scale, xserver, **options)
        browser.alike = alike
    IN_USE.append(browser)
    return browser


def end_all():
    """Ends every browser, free or in use."""
    for browser in IN_USE + FREE:
        browser.quit()
    IN_USE.clear()
    FREE.clear()


def describe_and_end():
    """What each browser in use was doing (the last request to its driver, what the test waited for,
    the page's frame and state, read anew within seconds if the page answers), said before every
    process of it is ended by its pid: for a test past its time."""
    said = []
    for browser in IN_USE:
        call, sent = browser.last_call
        age = time.time() - sent
        state = browser.peek("(() => { const f = document.getElementById('frame-number'), s = "
                             "document.getElementById('freeze'); return {page: location.href.split('/').pop(), "
                             "frame: f && f.textContent, freeze: s && s.textContent, hidden: document.hidden}; })()")
        said.append("%s: the last request %s, sent %.1f s before, waiting for %s; the page now: %s" % (
            browser.name, call, age, browser.waiting_for or "nothing", state))
        browser.kill()
    return "; ".join(said) or "no browser in use"


def process_tree(pid):
    """`pid` and all processes below it that are alive now, from /proc."""
    children = {}
    for entry in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/stat" % entry) as stat:
                parent = int(stat.read().rsplit(")", 1)[1].split()[1])
        except OSError:  # ended meanwhile
            continue
        children.setdefault(parent, []).append(int(entry))
    found, todo = [], [pid]
    while todo:
        found.append(todo.pop())
        todo.extend(children.get(found[-1], []))
    return found


class Commands:
    """Numbered commands over a WebSocket, each answered by a message with its number, and the
    events that come meanwhile kept: the DevTools protocol and WebDriver BiDi both work so."""

    def __init__(self, url, seconds=ANSWER_SECONDS):
        self.socket = websocket.create_connection(url, timeout=seconds, suppress_origin=True)
        self.next_id = 0
        self.events = []

    def reply(self, method, params):
        """Sends one command and returns the message that answers it, or raises TimeoutError when
        none came within the connection's time, however many events came meanwhile."""
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        deadline = time.time() + self.socket.gettimeout()
        while True:
            if time.time() > deadline:
                raise TimeoutError("no answer to %s within %g s" % (method, self.socket.gettimeout()))
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                return message
            if "method" in message:
                self.events.append(message)


class BrowserBase:
    """What every engine's Browser offers. Coordinates are CSS pixels of the page area (viewport).
    A subclass implements the verbs that raise NotImplementedError."""

    name = None  # "chromium", "firefox" or "webkit"
    finger = "touch"  # the kind of pointer that taps as a finger does; WebKit's driver has none, a pen taps there
    alike = None  # how it was started, where it may be taken again (see start)
    uses = 0  # the tests it served
    freed_at = None  # when it was handed back, while it is free
    last_call = ("none", time.time())  # the last request to the driver, and when it was sent
    waiting_for = None  # what wait_for waits for, while it does

    # -- set by the subclass
    def quit(self):
        """Ends the browser, its driver and its own X server if any; also after kill."""
        raise NotImplementedError

    def peek(self, expression):
        """The expression's value read on a way of its own to the page, as a text, or why not
        (no answer within seconds): while a request on the usual way may hang."""
        raise NotImplementedError

    def open(self, url):
        """Navigates to `url` and returns once the navigation has started."""
        raise NotImplementedError

    def evaluate(self, expression, await_promise=False):
        """The JSON value of a script expression in the page (a promise awaited if asked)."""
        raise NotImplementedError

    def viewport(self, width, height):
        """Makes the page area width x height CSS pixels."""
        raise NotImplementedError

    def console(self):
        """The lines the page has printed with console.log so far."""
        raise NotImplementedError

    def key(self, key, modifiers=()):
        """Presses and releases one key: a character ("a", "ä", " ") or a key name of the DOM
        ("Enter", "ArrowDown", "F1", "Home"), with modifiers held ("Control", "Alt", "Shift")."""
        raise NotImplementedError

    def pointer(self, action, x, y, kind="mouse"):
        """One pointer action at (x, y): "move", "down" or "up", of a "mouse" (left button), a
        "touch" finger or a "pen"."""
        raise NotImplementedError

    def tap(self, x, y, kind):
        """A quick tap of a finger or a pen at (x, y): down and up at once, in one go of the driver."""
        raise NotImplementedError

    def set_hidden(self, hidden):
        """Hides the page (another tab in front of it, or its window minimised) or shows it again,
        as a user would; document.hidden follows."""
        raise NotImplementedError

    def screenshot(self):
        """A PNG of the page area in device pixels, as bytes."""
        raise NotImplementedError

    def print_pdf(self):
        """The page printed as the browser prints it, as PDF bytes: its print style and its own page
        size (CSS @page) applied. WebKit's driver has no print command."""
        raise NotImplementedError

    def screen_point(self, x, y):
        """Where the page point (x, y) lies on the X display, in its pixels, for real clicks with
        xdotool; only for a browser started with an xserver."""
        raise NotImplementedError

    def process_ids(self):
        """The process ids of all the browser's processes now (for CPU figures)."""
        raise NotImplementedError

    # -- shared
    def note(self, call):
        """Keeps what a request to the driver asks, for the watchdog's report."""
        self.last_call = (call[:300], time.time())

    def close(self):
        """Hands the browser back, showing about:blank (a page left running would take the CPU
        from the next tests), for the next test that starts one alike; or ends it."""
        if self not in IN_USE:  # handed back or ended before
            return
        IN_USE.remove(self)
        self.uses += 1
        if self.alike and self.uses < USES:
            try:
                self.open("about:blank")
                self.freed_at = time.time()
                FREE.append(self)
                return
            except (OSError, RuntimeError, AssertionError) as failure:
                print("NOTE %s: a browser did not leave its page (%s); ended" % (self.name, failure), flush=True)
        self.quit()

    def end(self):
        """Ends the browser: after a failure, never handed back."""
        if self in IN_USE:
            IN_USE.remove(self)
        self.quit()

    def holds(self, width, height):
        """Whether a page area of width x height fits where the browser runs."""
        return True

    def afresh(self, width, height):
        """Makes the page area of the free browser, on about:blank, width x height, with nothing
        kept of the test before."""
        self.viewport(width, height)

    def kill(self):
        """Ends every process of the browser at once by its pid (quit then tidies up)."""
        for pid in self.process_ids():
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass

    def wait_for(self, expression, seconds=10, what=None):
        """The expression's value once it is true; a script that fails counts as not yet (the page
        may still be loading) until the time is up."""
        deadline, failure = time.time() + seconds, None
        self.waiting_for = "%s (%d s)" % (what or expression[:200], seconds)
        try:
            while time.time() < deadline:
                try:
                    value = self.evaluate(expression)
                    if value:
                        return value
                except RuntimeError as error:
                    failure = error
                time.sleep(0.02)
        finally:
            self.waiting_for = None
        raise AssertionError("%s: timed out waiting for %s%s" % (self.name, what or expression,
                                                                 " (%s)" % failure if failure else ""))

    def type(self, text):
        for character in text:
            self.key(character)

    def hold_click(self, x, y, seconds=0.15, kind="mouse"):
        self.pointer("move", x, y, kind)
        self.pointer("down", x, y, kind)
        time.sleep(seconds)
        self.pointer("up", x, y, kind)

    def __enter__(self):
        return self

    def __exit__(self, kind, *exception):
        if kind is None:
            self.close()
        else:
            self.end()
