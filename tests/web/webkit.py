"""WebKitGTK driven through Debian's WebKitWebDriver (package webkit2gtk-driver): the MiniBrowser in a
real window on an X display, spoken to in classic WebDriver over HTTP, its keys and pointer actions
real input events sent by the driver. Uses Python's standard library only."""

import base64
import json
import os
import signal
import socket
import subprocess
import time
import urllib.error
import urllib.request

from engines import ANSWER_SECONDS, BrowserBase, process_tree
from xserver import XServer

DRIVER = "/usr/bin/WebKitWebDriver"
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"

# How the web process paints. Debian's WebKitGTK 2.50 stops its web process on an assertion in its
# GPU resource cache (the kernel logs "trap invalid opcode ... in libwebkit2gtk", the driver answers
# "session deleted because of page crash or hang"): a canvas's GPU picture let go on its compositing
# thread, where that cache is not owned (WebKit bug 304134, fixed later). With its painting threads
# that came in 3 of 4 full runs of the tests, at any test; painted without them, still in 1 of 4. A
# canvas without GPU acceleration holds no GPU picture and the same pixels, so the tests set
# ACCELERATED_CANVAS off (browser_test.py). Its tiles then place a scaled canvas a device pixel
# apart at 300 %, so the tests of what the screen shows in device pixels ask for the accelerated
# canvas, as WebKitGTK's users have it.
PAINTING = {"WEBKIT_SKIA_GPU_PAINTING_THREADS": "0", "WEBKIT_SKIA_CPU_PAINTING_THREADS": "0"}
ACCELERATED_CANVAS = True  # for a Browser not told otherwise

# DOM key names as WebDriver key codes; characters (also "ä" and " ") are sent as they are.
KEYS = {"Cancel": "\ue001", "Help": "\ue002", "Backspace": "\ue003", "Tab": "\ue004", "Clear": "\ue005",
        "Enter": "\ue007", "Shift": "\ue008", "Control": "\ue009", "Alt": "\ue00a", "Pause": "\ue00b",
        "Escape": "\ue00c", "PageUp": "\ue00e", "PageDown": "\ue00f", "End": "\ue010", "Home": "\ue011",
        "ArrowLeft": "\ue012", "ArrowUp": "\ue013", "ArrowRight": "\ue014", "ArrowDown": "\ue015",
        "Insert": "\ue016", "Delete": "\ue017", "Meta": "\ue03d"}
KEYS.update(("F%d" % n, chr(0xe031 + n - 1)) for n in range(1, 13))

# Keeps what the page prints with console.log in window.__consoleLines (WebDriver has no console log).
CONSOLE = """if (!window.__consoleLines) {
  window.__consoleLines = [];
  const log = console.log;
  console.log = function (...parts) {
    window.__consoleLines.push(parts.map(String).join(" "));
    return log.apply(this, parts);
  };
}
"""


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def process_table():
    """{pid: (name, parent pid)} of all processes now, from /proc."""
    table = {}
    for entry in filter(str.isdigit, os.listdir("/proc")):
        try:
            stat = open("/proc/%s/stat" % entry).read()
        except OSError:  # ended meanwhile
            continue
        name, rest = stat[stat.index("(") + 1:stat.rindex(")")], stat[stat.rindex(")") + 2:].split()
        table[int(entry)] = (name, int(rest[1]))
    return table


class Browser(BrowserBase):
    """The MiniBrowser under WebKitWebDriver, in a window whose page area is width x height CSS pixels.
    `scale` must be a whole number: GDK_SCALE gives WebKitGTK whole device pixel ratios only (under X11
    a fractional GDK_DPI_SCALE zooms the page instead and leaves devicePixelRatio at 1). Without
    `xserver` it starts a private X display, big enough for the window. `accelerated_canvas`
    (ACCELERATED_CANVAS unless given) says whether a canvas is painted by the GPU, as for WebKitGTK's
    users (see PAINTING)."""

    name = "webkit"
    finger = "pen"

    def __init__(self, width=1024, height=768, scale=1, xserver=None, accelerated_canvas=None):
        if scale != int(scale) or scale < 1:
            raise ValueError("webkit: device pixel ratio %s is not possible, only whole numbers are" % scale)
        self.scale = int(scale)
        self.own_xserver = xserver is None
        if xserver is None:
            needed = self.display_needed(width, height)
            self.xserver = XServer(max(1920, needed[0]), max(1080, needed[1]))
        else:
            self.xserver = xserver
        self.driver = self.session = self.minibrowser = None
        self.pointer_at = {}
        accelerated = ACCELERATED_CANVAS if accelerated_canvas is None else accelerated_canvas
        try:
            port = free_port()
            self.driver = subprocess.Popen([DRIVER, "--port=%d" % port],
                                           env=dict(self.xserver.env, GDK_SCALE=str(self.scale), **PAINTING),
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.address = "http://127.0.0.1:%d" % port
            deadline = time.time() + 20
            while True:
                try:
                    self.request("GET", "/status")
                    break
                except OSError:
                    if time.time() > deadline or self.driver.poll() is not None:
                        raise RuntimeError("webkit: WebKitWebDriver did not start")
                    time.sleep(0.05)
            options = {"binary": MINIBROWSER,
                       "args": ["--automation", "--enable-2d-canvas-acceleration=%s" % str(accelerated).lower()]}
            self.session = self.request("POST", "/session", {"capabilities": {"alwaysMatch": {
                "webkitgtk:browserOptions": options}}})["sessionId"]
            self.minibrowser = next(pid for pid, (name, parent) in process_table().items()
                                    if parent == self.driver.pid and name == "MiniBrowser")
            # A promise is awaited a little less long than the driver's answer, so that the driver
            # says that the script timed out.
            self.command("POST", "/timeouts", {"script": (ANSWER_SECONDS - 5) * 1000})
            ratio = self.evaluate("devicePixelRatio")
            if ratio != self.scale:
                raise RuntimeError("webkit: devicePixelRatio is %s, not %s" % (ratio, self.scale))
            self.viewport(width, height)
        except BaseException:
            self.quit()
            raise

    def request(self, method, path, body=None, seconds=ANSWER_SECONDS, call=None):
        """One WebDriver request; its value, or a RuntimeError with the driver's message. `call`
        says what it asks, for the watchdog's report, where the body would not."""
        self.note(call or "%s %s %s" % (method, path, json.dumps(body)))
        data = json.dumps(body or {}).encode() if method == "POST" else None
        request = urllib.request.Request(self.address + path, data, {"Content-Type": "application/json"}, method=method)
        try:
            with urllib.request.urlopen(request, timeout=seconds) as answer:
                return json.load(answer)["value"]
        except urllib.error.HTTPError as error:
            value = json.load(error)["value"]
            raise RuntimeError("webkit: %s %s: %s: %s" % (method, path, value.get("error"), value.get("message")))

    def command(self, method, path, body=None, call=None):
        return self.request(method, "/session/%s%s" % (self.session, path), body, call=call)

    def display_needed(self, width, height):
        """The X display's least size for a window whose page area is width x height."""
        return (width + 100) * self.scale, (height + 150) * self.scale

    def holds(self, width, height):
        needed = self.display_needed(width, height)
        return needed[0] <= self.xserver.width and needed[1] <= self.xserver.height

    def peek(self, expression):
        """A request of its own, which the driver answers after the one before, if that ends soon."""
        try:
            return json.dumps(self.request("POST", "/session/%s/execute/sync" % self.session,
                                           {"script": "return (%s);" % expression, "args": []}, seconds=5))
        except Exception as failure:
            return "no answer (%s)" % (failure or type(failure).__name__)

    def kill(self):
        super().kill()
        if self.driver:
            self.driver.kill()

    def quit(self):
        pids = self.process_ids() if self.minibrowser else []
        try:
            if self.session:
                self.command("DELETE", "")
        except (OSError, RuntimeError):
            pass
        finally:
            self.session = None
            if self.driver:
                self.driver.kill()
                self.driver.wait()
            names = process_table()
            for pid in pids:  # whatever outlived the session, if still the browser's
                if names.get(pid, ("",))[0].startswith(("MiniBrowser", "WebKit")):
                    os.kill(pid, signal.SIGKILL)
            self.minibrowser = None
            if self.own_xserver:
                self.xserver.__exit__()

    def open(self, url):
        """Navigates to `url` and returns after its load event (the driver waits for it), with the
        console wrapper installed."""
        self.command("POST", "/url", {"url": url})
        self.wait_for("true", what="the page taking scripts")  # installs the wrapper; may fail while the page changes

    def evaluate(self, expression, await_promise=False):
        if not await_promise:
            return self.execute("sync", CONSOLE + "return (\n%s\n);" % expression, expression)
        result = self.execute("async", CONSOLE + """const done = arguments[arguments.length - 1];
Promise.resolve().then(() => (
%s
)).then(value => done({value}), error => done({error: String(error)}));""" % expression, expression)
        if "error" in result:
            raise RuntimeError("webkit: script failed: " + result["error"])
        return result.get("value")

    def execute(self, how, script, expression):
        """Runs `script` ("sync" or "async"), once."""
        return self.command("POST", "/execute/" + how, {"script": script, "args": []},
                            call="execute/%s %s" % (how, expression))

    def viewport(self, width, height):
        """Sizes the window so that the page area is width x height: by the size of the window around
        the page, then once more by what the page measures (it takes a moment to see its new size)."""
        size = "[innerWidth, innerHeight]"
        for _ in range(2):
            rect, inner = self.command("GET", "/window/rect"), self.evaluate(size)
            if inner == [width, height]:
                return
            self.command("POST", "/window/rect", {"width": rect["width"] + width - inner[0],
                                                  "height": rect["height"] + height - inner[1]})
            deadline = time.time() + 2
            while self.evaluate(size) != [width, height] and time.time() < deadline:
                time.sleep(0.02)
        inner = self.evaluate(size)
        if inner != [width, height]:
            raise RuntimeError("webkit: the page area is %dx%d, not %dx%d" % (inner[0], inner[1], width, height))

    def console(self):
        """The lines the page has printed with console.log since the wrapper came in: open() installs it
        right after the load event and evaluate() again where missing, so lines printed while the page
        loads (before open returns) are not caught; lines printed later, as on keys typed, all are."""
        return self.evaluate("window.__consoleLines.slice()")

    def key(self, key, modifiers=()):
        value = KEYS.get(key, key)
        held = [KEYS[m] for m in modifiers]
        actions = ([{"type": "keyDown", "value": m} for m in held] +
                   [{"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}] +
                   [{"type": "keyUp", "value": m} for m in reversed(held)])
        self.command("POST", "/actions", {"actions": [{"type": "key", "id": "keyboard", "actions": actions}]})

    def pointer(self, action, x, y, kind="mouse"):
        """The left button of a mouse, a finger or a pen, each its own input source, whose position and
        button stay between calls, so that "down" and "up" may come apart. WebKitWebDriver makes a
        finger a mouse: the page sees pointer events of pointerType "mouse" and mouse events, no touch
        events. A pen gives pointer events of pointerType "pen" (and mouse events). The driver drops
        the fraction of a CSS pixel from x and y."""
        actions = []
        if action == "move" or self.pointer_at.get(kind) != (x, y):
            actions.append({"type": "pointerMove", "x": x, "y": y, "origin": "viewport", "duration": 0})
        if action in ("down", "up"):
            actions.append({"type": "pointer" + action.capitalize(), "button": 0})
        self.command("POST", "/actions", {"actions": [
            {"type": "pointer", "id": kind, "parameters": {"pointerType": kind}, "actions": actions}]})
        self.pointer_at[kind] = (x, y)

    def tap(self, x, y, kind):
        self.command("POST", "/actions", {"actions": [{"type": "pointer", "id": kind, "parameters": {"pointerType": kind},
                                                       "actions": [{"type": "pointerMove", "x": x, "y": y,
                                                                    "origin": "viewport", "duration": 0},
                                                                   {"type": "pointerDown", "button": 0},
                                                                   {"type": "pointerUp", "button": 0}]}]})
        self.pointer_at[kind] = (x, y)

    def set_hidden(self, hidden):
        """The window minimised, or back at its size."""
        if hidden:
            self.rect = self.command("GET", "/window/rect")
            self.command("POST", "/window/minimize")
        else:
            self.command("POST", "/window/rect", {"width": self.rect["width"], "height": self.rect["height"]})
        self.wait_for("document.hidden === %s" % ("true" if hidden else "false"), what="the page hidden or shown")

    def screenshot(self):
        """A PNG of the page area (without the toolbar) in device pixels."""
        return base64.b64decode(self.command("GET", "/screenshot"))

    def screen_point(self, x, y):
        """The MiniBrowser's window is found by its process id, the largest of its visible windows (a
        tooltip of the control under the mouse is a window of its own); the page area fills its
        bottom, below the toolbar, over the whole width."""
        windows = self.xserver.run("xdotool", "search", "--onlyvisible", "--pid", str(self.minibrowser)).stdout
        infos = [dict(line.strip().split(": ", 1) for line in self.xserver.run("xwininfo", "-id", window).stdout
                      .splitlines() if ": " in line) for window in windows.split()]
        if not infos:
            raise RuntimeError("webkit: no visible MiniBrowser window")
        info = max(infos, key=lambda i: int(i["Width"]) * int(i["Height"]))
        inner = self.evaluate("innerHeight")
        left = int(info["Absolute upper-left X"])
        top = int(info["Absolute upper-left Y"]) + int(info["Height"]) - inner * self.scale
        return int(left + x * self.scale), int(top + y * self.scale)

    def process_ids(self):
        """MiniBrowser and all its descendants (WebKitWebProcess, WebKitNetworkProcess, ...)."""
        return process_tree(self.minibrowser)
