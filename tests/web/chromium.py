"""Debian's Chromium over the DevTools protocol: starts the browser on a blank page, evaluates
scripts and dispatches real input events (keys, mouse, pen and touch). Headless,
unless started with an X server, where it runs in a real window that xdotool can click. Uses
Debian's chromium and python3-websocket; nothing is downloaded."""

import base64
import json
import os
import shutil
import subprocess
import tempfile
import time
import urllib.request

from engines import BrowserBase, Commands, process_tree

CHROMIUM = os.environ.get("CHROMIUM", "/usr/bin/chromium")

# DOM key names of the keys without a character, with the Windows key codes Chromium wants.
KEY_CODES = {"Enter": 13, "Tab": 9, "Escape": 27, "Backspace": 8, "ArrowLeft": 37, "ArrowUp": 38, "ArrowRight": 39,
             "ArrowDown": 40, "Home": 36, "End": 35, "PageUp": 33, "PageDown": 34, "Delete": 46, "Insert": 45,
             **{"F%d" % n: 111 + n for n in range(1, 13)}}
MODIFIER_BITS = {"Alt": 1, "Control": 2, "Meta": 4, "Shift": 8}


class Browser(BrowserBase):
    name = "chromium"

    def __init__(self, width=1024, height=768, scale=1, xserver=None, touch_screen=False):
        self.touch_screen = touch_screen  # a phone's or tablet's: its page as wide as the screen, fingers
        self.profile = tempfile.mkdtemp(prefix="chromium-profile-")
        self.xserver = xserver
        flags = ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--disable-background-timer-throttling",
                 "--disable-renderer-backgrounding", "--disable-backgrounding-occluded-windows", "--no-default-browser-check",
                 "--password-store=basic", "--remote-debugging-port=0", "--user-data-dir=" + self.profile,
                 # The display's own scale, as a screen set to 125 % gives it: an emulated one does not
                 # lay out and draw quite as the real one does.
                 "--force-device-scale-factor=%s" % scale]
        if xserver:
            flags += ["--ozone-platform=x11", "--window-position=0,0", "--app=about:blank",
                      "--window-size=%d,%d" % (width, height)]
        else:
            flags += ["--headless=new", "--window-size=%d,%d" % (width, height), "about:blank"]
        self.process = subprocess.Popen([CHROMIUM] + flags, env=xserver.env if xserver else None,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while not (os.path.exists(port_file) and open(port_file).read().count("\n") >= 1):
            if time.time() > deadline or self.process.poll() is not None:
                raise RuntimeError("chromium did not start")
            time.sleep(0.05)
        port = open(port_file).read().split("\n")[0]
        targets = json.load(urllib.request.urlopen("http://127.0.0.1:%s/json/list" % port))
        page = next(t for t in targets if t["type"] == "page")
        self.target = page["id"]
        self.other_tab = None  # the tab in front of the page while it is hidden
        self.address = page["webSocketDebuggerUrl"]
        self.commands = Commands(self.address)
        self.touching = self.pressing = False
        self.send("Page.enable")
        self.send("Runtime.enable")
        self.viewport(width, height)

    def quit(self):
        try:
            self.commands.socket.close()
        finally:  # every process of it, so that none writes into the profile once it is removed
            self.kill()
            self.process.wait()
            shutil.rmtree(self.profile, ignore_errors=True)

    def afresh(self, width, height):
        super().afresh(width, height)
        self.commands.events.clear()
        self.touching = self.pressing = False

    def peek(self, expression):
        """Over a connection of its own: the DevTools protocol takes several at once."""
        try:
            other = Commands(self.address, seconds=5)
            try:
                answer = other.reply("Runtime.evaluate", {"expression": expression, "returnByValue": True})
                return json.dumps(answer.get("result", answer).get("result", {}).get("value"))
            finally:
                other.socket.close()
        except Exception as failure:
            return "no answer (%s)" % (failure or type(failure).__name__)

    def send(self, method, **params):
        self.note("%s %s" % (method, json.dumps(params)))
        message = self.commands.reply(method, params)
        if "error" in message:
            raise RuntimeError("%s: %s" % (method, message["error"]))
        return message.get("result", {})

    def evaluate(self, expression, await_promise=False):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=await_promise)
        if "exceptionDetails" in result:
            raise RuntimeError("script failed: %s" % json.dumps(result["exceptionDetails"])[:500])
        return result["result"].get("value")

    def viewport(self, width, height):
        if self.xserver:  # a real window, sized so that its page area is width x height
            window = self.send("Browser.getWindowForTarget")["windowId"]
            for _ in range(10):
                outer_width, outer_height, inner_width, inner_height = self.evaluate(
                    "[outerWidth, outerHeight, innerWidth, innerHeight]")
                if (inner_width, inner_height) == (width, height):
                    return
                self.send("Browser.setWindowBounds", windowId=window, bounds={
                    "width": outer_width + width - inner_width, "height": outer_height + height - inner_height})
                time.sleep(0.2)
            raise RuntimeError("chromium: the window does not take a page area of %dx%d" % (width, height))
        # The device pixel ratio stays the display's own (see the flags): an emulated one draws the
        # page at one pixel per CSS pixel and scales the result, unlike a phone.
        self.send("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=0,
                  mobile=self.touch_screen, screenOrientation={"type": "portraitPrimary", "angle": 0}
                  if height > width else {"type": "landscapePrimary", "angle": 90})
        self.send("Emulation.setTouchEmulationEnabled", enabled=self.touch_screen, maxTouchPoints=5)
        self.send("Emulation.setFocusEmulationEnabled", enabled=True)

    def open(self, url):
        self.send("Page.navigate", url=url)

    def console(self):
        self.send("Runtime.evaluate", expression="0")  # collects pending events
        return [" ".join(str(a.get("value", "")) for a in e["params"]["args"])
                for e in self.commands.events if e["method"] == "Runtime.consoleAPICalled"]

    def key(self, key, modifiers=()):
        bits = sum(MODIFIER_BITS[m] for m in modifiers)
        if key in KEY_CODES:
            down = {"type": "rawKeyDown", "key": key, "code": key, "windowsVirtualKeyCode": KEY_CODES[key]}
        else:
            # A letter's or a digit's key code is its capital's; a mark's is none here (the codes of
            # "&" and "(" are those of the arrow keys, which would move the caret).
            code = 32 if key == " " else ord(key.upper()) if key.isascii() and key.isalnum() else 0
            down = {"type": "keyDown", "key": key, "text": key, "windowsVirtualKeyCode": code}
        self.send("Input.dispatchKeyEvent", modifiers=bits, **down)
        self.send("Input.dispatchKeyEvent", type="keyUp", key=key, modifiers=bits,
                  windowsVirtualKeyCode=down["windowsVirtualKeyCode"])

    def pointer(self, action, x, y, kind="mouse"):
        if kind in ("mouse", "pen"):
            # A move while the button is down drags: it says the button is pressed.
            kind_of = {"move": ("mouseMoved", 1, "left") if self.pressing else ("mouseMoved", 0, "none"),
                       "down": ("mousePressed", 1, "left"), "up": ("mouseReleased", 0, "left")}[action]
            self.pressing = action == "down" or (self.pressing and action == "move")
            self.send("Input.dispatchMouseEvent", type=kind_of[0], x=x, y=y, buttons=kind_of[1], button=kind_of[2],
                      clickCount=1, pointerType=kind)
        elif action != "move" or self.touching:  # a finger moves only while it touches
            self.touching = action != "up"
            kind_of = {"move": "touchMove", "down": "touchStart", "up": "touchEnd"}[action]
            self.send("Input.dispatchTouchEvent", type=kind_of, touchPoints=[] if action == "up" else [{"x": x, "y": y}])

    def tap(self, x, y, kind):
        self.pointer("down", x, y, kind)
        self.pointer("up", x, y, kind)

    def set_hidden(self, hidden):
        self.send("Emulation.setFocusEmulationEnabled", enabled=not hidden)
        if hidden:
            self.other_tab = self.send("Target.createTarget", url="about:blank", background=False)["targetId"]
            self.send("Target.activateTarget", targetId=self.other_tab)
        else:
            self.send("Target.closeTarget", targetId=self.other_tab)
            self.send("Target.activateTarget", targetId=self.target)
        self.wait_for("document.hidden === %s" % ("true" if hidden else "false"), what="the page hidden or shown")

    def screenshot(self):
        return base64.b64decode(self.send("Page.captureScreenshot", format="png")["data"])

    def print_pdf(self):
        return base64.b64decode(self.send("Page.printToPDF", preferCSSPageSize=True)["data"])

    def screen_point(self, x, y):
        """The page area fills the window's bottom, inside a border as wide on every side."""
        left, top, outer_width, outer_height, width, height = self.evaluate(
            "[screenX, screenY, outerWidth, outerHeight, innerWidth, innerHeight]")
        border = (outer_width - width) / 2
        return round(left + border + x), round(top + outer_height - height - border + y)

    def process_ids(self):
        return process_tree(self.process.pid)
