"""A private X display for browsers that need a real window: Xvfb with the openbox window manager,
so that xdotool can click on a browser window as a person would and focus moves as on a desktop."""

import os
import shutil
import subprocess
import tempfile
import time


class XServer:
    """Starts Xvfb (WIDTHxHEIGHT, 24 bits) and openbox; `env` is os.environ with its DISPLAY. Use it
    in a `with` statement, which stops both."""

    def __init__(self, width=1920, height=1080):
        self.width, self.height = width, height
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "%dx%dx24" % (width, height), "-nolisten", "tcp",
             "-noreset"], pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as display:
            number = display.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
        self.env = dict(os.environ, DISPLAY=self.display)
        self.config = tempfile.mkdtemp(prefix="openbox-")
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=dict(self.env, XDG_CONFIG_HOME=self.config),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 10
        while self.run("xdotool", "get_desktop").returncode != 0:  # answers once openbox manages the display
            if time.time() > deadline:
                raise RuntimeError("openbox did not start")
            time.sleep(0.05)

    def run(self, *command):
        """Runs an X client (xdotool, xwd, ...) on this display; returns the completed process."""
        return subprocess.run(command, env=self.env, capture_output=True, text=True)

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        for process in (self.wm, self.xvfb):
            process.kill()
            process.wait()
        shutil.rmtree(self.config, ignore_errors=True)
