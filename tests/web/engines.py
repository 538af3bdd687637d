"""The three browser engines a school has, each driven by its own driver with real input events:
Chromium over the DevTools protocol (chromium.py), Firefox ESR over WebDriver BiDi (firefox.py) and
WebKitGTK over WebKitWebDriver (webkit.py). Each module's Browser class has the verbs below, so one
test runs in every engine. Uses Debian's packages only; nothing is downloaded."""

import importlib
import json
import os
import time

import websocket

import sound_server

ENGINES = ("chromium", "firefox", "webkit")

# Every browser started here (and its driver) sees the fonts of fonts.conf alone: the page's text
# then has the same pixels whichever other fonts the machine has.
os.environ["FONTCONFIG_FILE"] = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fonts.conf")
# And they have a sound device to play to.
sound_server.start()


def start(engine, width=1024, height=768, scale=1, xserver=None, **options):
    """A fresh browser of `engine` showing about:blank in a page area (viewport) of width x height
    CSS pixels at `scale` device pixels per CSS pixel. With `xserver` (xserver.XServer) the browser
    runs in a real window on that display, so that X events reach it (WebKit always runs in a
    window, on a display of its own when given none). Options an engine's driver alone has:
    Chromium's `touch_screen` (a phone's or a tablet's page), WebKitGTK's `accelerated_canvas`."""
    return importlib.import_module(engine).Browser(width, height, scale, xserver, **options)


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

    def __init__(self, url):
        self.socket = websocket.create_connection(url, timeout=60, suppress_origin=True)
        self.next_id = 0
        self.events = []

    def reply(self, method, params):
        """Sends one command and returns the message that answers it."""
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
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

    # -- set by the subclass
    def close(self):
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
    def wait_for(self, expression, seconds=10, what=None):
        """The expression's value once it is true; a script that fails counts as not yet (the page
        may still be loading) until the time is up."""
        deadline, failure = time.time() + seconds, None
        while time.time() < deadline:
            try:
                value = self.evaluate(expression)
                if value:
                    return value
            except RuntimeError as error:
                failure = error
            time.sleep(0.02)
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

    def __exit__(self, *exception):
        self.close()
