"""A private sound server for the browsers: PulseAudio with a null sink, which plays to nothing at
the pace of a sound card. The test machine has no sound device, and without one Firefox and
WebKitGTK never start a page's audio (their AudioContext stays suspended); Chromium headless plays
to a null output of its own either way."""

import atexit
import os
import shutil
import subprocess
import tempfile
import time


def start():
    """Starts the server and points every browser started after it at it (PULSE_SERVER); it stops
    when this process ends."""
    folder = tempfile.mkdtemp(prefix="pulse-")
    socket = os.path.join(folder, "native")
    server = subprocess.Popen(
        ["pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n", "--use-pid-file=no",
         "--load=module-null-sink sink_name=nothing",
         "--load=module-native-protocol-unix socket=%s auth-anonymous=1" % socket],
        env=dict(os.environ, HOME=folder, XDG_RUNTIME_DIR=folder),
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def stop():
        server.kill()
        server.wait()
        shutil.rmtree(folder, ignore_errors=True)
    atexit.register(stop)
    deadline = time.time() + 10
    while not os.path.exists(socket):
        if time.time() > deadline or server.poll() is not None:
            raise RuntimeError("pulseaudio did not start")
        time.sleep(0.05)
    os.environ["PULSE_SERVER"] = "unix:" + socket
