"""Firefox ESR driven over WebDriver BiDi, the remote agent built into Firefox (no geckodriver), with
real input events from the driver. Uses Debian's firefox-esr and python3-websocket; nothing is
downloaded."""

import base64
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time


from engines import BrowserBase, Commands, process_tree

FIREFOX = os.environ.get("FIREFOX", "/usr/bin/firefox-esr")

# Preferences for a quiet browser that never goes on the network by itself: no first-run pages, no
# updates, no telemetry, no remote settings, no safe-browsing lists. The remote agent sets more of
# this kind when it starts; these are the ones read before it does.
PREFERENCES = {
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.startup.page": 0,
    "startup.homepage_welcome_url": "about:blank",
    "startup.homepage_welcome_url.additional": "",
    "browser.aboutwelcome.enabled": False,
    "trailhead.firstrun.didSeeAboutWelcome": True,
    "browser.newtabpage.enabled": False,
    "browser.sessionstore.resume_from_crash": False,
    "browser.tabs.warnOnClose": False,
    "app.update.auto": False,
    "app.update.enabled": False,
    "app.update.disabledForTesting": True,
    "app.normandy.enabled": False,
    "app.normandy.api_url": "",
    "app.shield.optoutstudies.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.healthreport.uploadEnabled": False,
    "datareporting.usage.uploadEnabled": False,
    "toolkit.telemetry.enabled": False,
    "toolkit.telemetry.unified": False,
    "toolkit.telemetry.server": "",
    "services.settings.server": "data:,#no-remote-settings",
    "messaging-system.rsexperimentloader.enabled": False,
    "extensions.update.enabled": False,
    "extensions.getAddons.cache.enabled": False,
    "extensions.systemAddon.update.enabled": False,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "browser.safebrowsing.downloads.enabled": False,
    "browser.safebrowsing.blockedURIs.enabled": False,
    "browser.search.update": False,
    "browser.region.network.url": "",
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "network.dns.disablePrefetch": True,
    "network.prefetch-next": False,
    "network.predictor.enabled": False,
    "dom.push.connection.enabled": False,
    "geo.provider.network.url": "",
    "browser.translations.enable": False,
    "browser.ml.enable": False,
    # Timers at full speed should the page ever be hidden (a window is never in the background here).
    "dom.min_background_timeout_value": 4,
    "dom.timeout.enable_budget_timer_throttling": False,
}

# WebDriver's codes for the DOM's key names.
KEYS = {
    "Cancel": "\ue001", "Help": "\ue002", "Backspace": "\ue003", "Tab": "\ue004", "Clear": "\ue005",
    "Enter": "\ue007", "Shift": "\ue008", "Control": "\ue009", "Alt": "\ue00a", "Pause": "\ue00b",
    "Escape": "\ue00c", "PageUp": "\ue00e", "PageDown": "\ue00f", "End": "\ue010", "Home": "\ue011",
    "ArrowLeft": "\ue012", "ArrowUp": "\ue013", "ArrowRight": "\ue014", "ArrowDown": "\ue015",
    "Insert": "\ue016", "Delete": "\ue017", "Meta": "\ue03d",
}
KEYS.update(("F%d" % n, chr(0xe030 + n)) for n in range(1, 13))


def plain(value):
    """The plain Python value of a BiDi remote value (as JSON would give it)."""
    kind, inner = value["type"], value.get("value")
    if kind == "number" and isinstance(inner, str):
        return {"NaN": float("nan"), "-0": -0.0, "Infinity": float("inf"), "-Infinity": float("-inf")}[inner]
    if kind in ("array", "set"):
        return [plain(item) for item in inner]
    if kind in ("object", "map"):
        return {key if isinstance(key, str) else str(plain(key)): plain(item) for key, item in inner}
    if kind == "bigint":
        return int(inner)
    return inner  # string, boolean, number, date; None for null and undefined


class Browser(BrowserBase):
    """Firefox in a fresh profile, headless or (with `xserver`) in a window on that display.

    A page opened over the driver has no focus (document.hasFocus() is false, and a page that
    waits for focus takes no clicks), in a window as well as headless; neither
    browsingContext.activate, window.focus() nor `xdotool windowactivate` changes that, only a real
    click into the page does. A page given on Firefox's command line has focus, and so have the
    pages opened later in its tab: give `url` for that. Without it the browser starts on
    about:blank."""

    name = "firefox"

    def __init__(self, width=1024, height=768, scale=1, xserver=None, url=None):
        self.xserver, self.scale = xserver, scale
        self.profile = tempfile.mkdtemp(prefix="firefox-profile-")
        preferences = dict(PREFERENCES)
        if xserver:
            # The driver's pixel ratio (see viewport) changes what the page is told and how
            # screenshots are drawn, but a window still shows one X pixel per CSS pixel. This draws
            # the whole window at `scale`, as on a desktop set to scale its display.
            preferences["layout.css.devPixelsPerPx"] = str(scale)
        with open(os.path.join(self.profile, "user.js"), "w") as user:
            for key, value in preferences.items():
                user.write("user_pref(%s, %s);\n" % (json.dumps(key), json.dumps(value)))
        command = [FIREFOX, "--profile", self.profile, "--no-remote", "--remote-debugging-port=0"]
        if xserver is None:
            command.append("--headless")
        env = dict(xserver.env if xserver else os.environ, MOZ_CRASHREPORTER_DISABLE="1")
        self.process = subprocess.Popen(command + [url or "about:blank"], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            self._connect()
            self.viewport(width, height)
        except BaseException:
            self.quit()
            raise

    def _connect(self):
        port_file = os.path.join(self.profile, "WebDriverBiDiServer.json")
        deadline = time.time() + 60
        while not os.path.exists(port_file) or not open(port_file).read().strip().endswith("}"):
            if time.time() > deadline or self.process.poll() is not None:
                raise RuntimeError("firefox did not start")
            time.sleep(0.05)
        port = json.load(open(port_file))["ws_port"]
        self.commands = Commands("ws://127.0.0.1:%d/session" % port)
        self.send("session.new", capabilities={})
        self.send("session.subscribe", events=["log.entryAdded"])
        tab = self.send("browsingContext.getTree", maxDepth=0)["contexts"][0]
        self.context, self.window = tab["context"], tab["clientWindow"]

    def quit(self):
        commands = getattr(self, "commands", None)
        try:
            if commands:
                try:
                    self.send("session.end")
                except Exception:
                    pass
                commands.socket.close()
        finally:
            for pid in process_tree(self.process.pid):
                try:
                    os.kill(pid, 9)
                except OSError:
                    pass
            self.process.wait()
            shutil.rmtree(self.profile, ignore_errors=True)

    def afresh(self, width, height):
        super().afresh(width, height)
        self.commands.events.clear()

    def peek(self, expression):
        """On the usual connection (the remote agent takes no second one to a session it made), in
        a thread of its own given a few seconds: a request cut off before is given up."""
        answer = ["no answer (timed out)"]

        def read():
            try:
                answer[0] = json.dumps(self.evaluate(expression))
            except Exception as failure:
                answer[0] = "no answer (%s)" % (failure or type(failure).__name__)
        reader = threading.Thread(target=read, daemon=True)
        reader.start()
        reader.join(5)
        return answer[0]

    def send(self, method, **params):
        """Sends one command and returns its result."""
        self.note("%s %s" % (method, json.dumps(params)))
        message = self.commands.reply(method, params)
        if message["type"] == "error":
            raise RuntimeError("%s: %s: %s" % (method, message["error"], message.get("message")))
        return message["result"]

    def open(self, url):
        """Navigates to `url` and returns once its document is parsed, so that no script after it
        meets the page before."""
        self.send("browsingContext.navigate", context=self.context, url=url, wait="interactive")

    def evaluate(self, expression, await_promise=False):
        result = self.send("script.evaluate", expression=expression, target={"context": self.context},
                           awaitPromise=await_promise, resultOwnership="none")
        if result["type"] == "exception":
            raise RuntimeError("script failed: %s" % result["exceptionDetails"]["text"])
        return plain(result["result"])

    def viewport(self, width, height):
        """Sets the page area and the pixel ratio with browsingContext.setViewport, which pins the
        size of the tab's page area inside the window; a window is first made large enough."""
        if self.xserver:
            self._fit_window(width, height)
        self.send("browsingContext.setViewport", context=self.context, viewport={"width": width, "height": height},
                  devicePixelRatio=self.scale)
        if self.xserver and not self.evaluate("mozInnerScreenX + innerWidth <= screen.width && "
                                              "mozInnerScreenY + innerHeight <= screen.height"):
            raise RuntimeError("firefox: a page area of %dx%d at scale %g does not fit on the X display"
                               % (width, height, self.scale))

    def _fit_window(self, width, height):
        """Makes the window's own page area width x height, or a little larger where it cannot be
        exact: the window's size is set in whole CSS pixels, which at a scale like 1.25 may miss by
        one, and the window has a least width. The frame and toolbars take room that is known only
        from the window shown, so the window is resized until its page area fits."""
        self.send("browsingContext.setViewport", context=self.context, viewport=None)
        previous = None
        for _ in range(10):
            size = self.evaluate("[innerWidth, innerHeight, outerWidth, outerHeight]")
            inner_width, inner_height, outer_width, outer_height = size
            if inner_width >= width and inner_height >= height and (
                    size == previous or (inner_width <= width + 2 and inner_height <= height + 2)):
                return
            previous = size
            self.send("browser.setClientWindowState", clientWindow=self.window, state="normal", x=0, y=0,
                      width=outer_width + width - inner_width, height=outer_height + height - inner_height)
            time.sleep(0.05)
        raise RuntimeError("firefox: the window does not take a page area of %dx%d" % (width, height))

    def console(self):
        self.send("browsingContext.getTree", maxDepth=0)  # collects the events on their way
        return [e["params"]["text"] for e in self.commands.events
                if e["method"] == "log.entryAdded" and e["params"].get("method") == "log"]

    def key(self, key, modifiers=()):
        held = [KEYS[m] for m in modifiers]
        actions = ([{"type": "keyDown", "value": k} for k in held] +
                   [{"type": "keyDown", "value": KEYS.get(key, key)}, {"type": "keyUp", "value": KEYS.get(key, key)}] +
                   [{"type": "keyUp", "value": k} for k in reversed(held)])
        self.send("input.performActions", context=self.context,
                  actions=[{"type": "key", "id": "keyboard", "actions": actions}])

    def pointer(self, action, x, y, kind="mouse"):
        """Each kind is its own input source, whose position and pressed state Firefox keeps from
        one call to the next. A "touch" gives touch and pointer events; Firefox has no "pen"."""
        if kind == "pen":
            raise NotImplementedError("firefox: no pen input over WebDriver BiDi")
        steps = [{"type": "pointerMove", "x": x, "y": y, "origin": "viewport"}]
        if action != "move":
            steps.append({"type": "pointerDown" if action == "down" else "pointerUp", "button": 0})
        self.send("input.performActions", context=self.context, actions=[
            {"type": "pointer", "id": kind, "parameters": {"pointerType": kind}, "actions": steps}])

    def tap(self, x, y, kind):
        self.send("input.performActions", context=self.context, actions=[
            {"type": "pointer", "id": kind, "parameters": {"pointerType": kind}, "actions": [
                {"type": "pointerMove", "x": x, "y": y, "origin": "viewport"}, {"type": "pointerDown", "button": 0},
                {"type": "pointerUp", "button": 0}]}])

    def set_hidden(self, hidden):
        """Another tab in front of the page, or the page's tab in front again."""
        if hidden:
            self.other_tab = self.send("browsingContext.create", type="tab", background=False)["context"]
        else:
            self.send("browsingContext.close", context=self.other_tab)
            self.send("browsingContext.activate", context=self.context)
        self.wait_for("document.hidden === %s" % ("true" if hidden else "false"), what="the page hidden or shown")

    def screenshot(self):
        """The page area in device pixels: width x scale by height x scale, headless or not."""
        data = self.send("browsingContext.captureScreenshot", context=self.context, origin="viewport")["data"]
        return base64.b64decode(data)

    def print_pdf(self):
        return base64.b64decode(self.send("browsingContext.print", context=self.context)["data"])

    def screen_point(self, x, y):
        """mozInnerScreenX/Y is where the page area starts on the display, in CSS pixels."""
        left, top, ratio = self.evaluate("[mozInnerScreenX, mozInnerScreenY, devicePixelRatio]")
        return round((left + x) * ratio), round((top + y) * ratio)

    def process_ids(self):
        return process_tree(self.process.pid)
