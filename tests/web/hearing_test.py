""""Hören": what an ear behind the receiver end hears, played by the page. The tests listen to what
the page plays (a recorder tapped into its audio graph, after its volume) and check what a class
would hear: the sine at 1 ms per frame at its own pitch through the membrane, nothing against the
wall, the first picture left and the second right with "Vergleich", a push's swell in time with
its picture at the receiver, silence whenever the picture stands, and no sound before a click."""

import bisect
import cmath
import math
import time

from program_page import element_rect
from suite import FRAME_NUMBER, alone, link_by_hand, only_in, open_link, test
import suite

SILENT = 1e-3  # -60 dB of full scale

# Listens to how loud the page plays: an analyser on each channel after the page's volume, each
# keeping the last SAMPLES samples played.
LISTEN = """(() => {
  const context = Module.hearing.context(), split = context.createChannelSplitter(2), mute = context.createGain();
  mute.gain.value = 0;  // the analysers lead to the speakers, muted, so that every engine runs them in every quantum
  mute.connect(context.destination);
  window.__ears = [0, 1].map(c => {
    const ear = context.createAnalyser();
    ear.fftSize = %d;
    split.connect(ear, c);
    ear.connect(mute);
    return ear;
  });
  Module.hearing.output().connect(split);
})()"""
SAMPLES = 32768
# The RMS and the peak of the last SAMPLES samples of each channel (measured in the page: the
# samples themselves would be a slow answer for some drivers).
HEARD = """(() => window.__ears.map(ear => {
  const samples = new Float32Array(ear.fftSize);
  ear.getFloatTimeDomainData(samples);
  let squares = 0, peak = 0;
  for (const s of samples) {
    squares += s * s;
    peak = Math.max(peak, Math.abs(s));
  }
  return {rms: Math.sqrt(squares / samples.length), peak};
}))()"""


# Records the left channel after the page's volume from now on, for a long time: an audio worklet
# posts the means of DECIMATE samples in blocks, each with the audio clock at its end (it is the
# audio thread's, so a busy page loses none of them and delays none). The frames are logged as they
# come and the pictures as they are shown, each with the audio clock.
RECORD = """(async () => {
  const DECIMATE = 32, context = Module.hearing.context();
  if (!window.__recorder) {
    const code = `registerProcessor("recorder", class extends AudioWorkletProcessor {
      constructor() { super(); this.block = []; }
      process(inputs) {
        // Some engines give no channel at all where the input is silent: that is silence too.
        const left = inputs[0][0] || new Float32Array(128);
        for (let i = 0; i < left.length; i += ${DECIMATE})
          this.block.push(left.subarray(i, i + ${DECIMATE}).reduce((a, b) => a + b) / ${DECIMATE});
        if (this.block.length >= 128) {
          this.port.postMessage([currentTime + 128 / sampleRate, this.block]);
          this.block = [];
        }
        return true;
      }
    });`;
    await context.audioWorklet.addModule("data:text/javascript," + encodeURIComponent(code));
    window.__recorder = new AudioWorkletNode(context, "recorder");
    const mute = context.createGain();
    mute.gain.value = 0;
    Module.hearing.output().connect(window.__recorder).connect(mute).connect(context.destination);
    Module.webOnWait.push(() => window.__recording && window.__recording.frames.push(
      [1000 * context.currentTime, Module._stepFrameNewest(0)]));
    Module.webOnPicture.push(() => window.__recording && window.__recording.pictures.push(
      [1000 * context.currentTime, Module._stepFrameShown(0)]));
  }
  const recording = window.__recording = {rate: context.sampleRate / DECIMATE, left: [], ends: [], frames: [], pictures: [],
                                          latency: window.__latency};
  window.__recorder.port.onmessage = message => {
    recording.ends.push(message.data[0]);
    recording.left.push(...message.data[1]);
  };
})()"""
RECORDING_S = 8


def start_recording(page):
    page.browser.evaluate(RECORD, await_promise=True)


def recording_made(page, trim_s=0.0):
    """The left channel the page played since start_recording (`left`, from `start` on the audio
    clock, at `rate`), without `trim_s` at either end; the frames that came meanwhile: the page's
    frame at times on the audio clock (`frame_at`); the pictures shown, each as [its time on the
    audio clock in ms, its frame] (`pictures`); and the output's `latency` in s (start_hearing says which)."""
    recording = page.browser.evaluate("(() => { const r = window.__recording; window.__recording = null; return r; })()")
    trim = round(trim_s * recording["rate"])
    recording["start"] = recording["ends"][-1] - (len(recording["left"]) - trim) / recording["rate"]
    recording["left"] = recording["left"][trim:len(recording["left"]) - trim]
    # On the audio clock, as read by the page: it is the sound's clock, and the test machine's sound
    # devices (none) let it run some per cent slower or faster than the page's clock.
    audio_ms, frames = [f[0] for f in recording["frames"]], [f[1] for f in recording["frames"]]

    def frame_at(audio_s):
        at = bisect.bisect(audio_ms, 1000 * audio_s)
        assert 0 < at < len(frames), "no frame logged at %.3f s on the audio clock" % audio_s
        return frames[at - 1]
    recording["frame_at"] = frame_at
    return recording


def long_recording(page, seconds):
    """What the page plays over the next `seconds`, as recording_made gives it. Without a quarter
    of a second at either end: the page reads the audio clock behind the clock of the audio being
    made, by the sound made ahead, so the frames logged begin and end later."""
    start_recording(page)
    time.sleep(seconds)
    return recording_made(page, 0.25)


def mean_frequency(samples, rate):
    """The number of periods per second, from the first rising zero crossing to the last (a crossing
    counts after the wave went below a tenth of its RMS and then above it)."""
    level, below, crossings = 0.1 * rms(samples), False, []
    for i, s in enumerate(samples):
        if s < -level:
            below = True
        elif s > level and below:
            below = False
            crossings.append(i)
    return (len(crossings) - 1) * rate / (crossings[-1] - crossings[0])


def listen(page):
    page.browser.evaluate(LISTEN % SAMPLES)


def heard(page):
    """How loud the page played in the last SAMPLES samples (about 0.7 s): `left` and `right`, each
    with its `rms` and `peak`."""
    left, right = page.browser.evaluate(HEARD)
    return {"left": left, "right": right}


def record(page, after_s=0.0):
    """What the page plays in the next SAMPLES samples, `after_s` seconds from now on, both on the
    audio clock: the samples listened to are those the audio thread made meanwhile, however late
    it makes them (a page's clock and the audio's may part for a while)."""
    now, rate = page.browser.evaluate("(c => [c.currentTime, c.sampleRate])(Module.hearing.context())")
    until = now + after_s + SAMPLES / rate
    page.browser.wait_for("Module.hearing.context().currentTime >= %r" % until, seconds=10 + after_s + SAMPLES / rate,
                          what="the audio clock at %.2f s" % until)
    return heard(page)


def peak(samples):
    return max(abs(s) for s in samples)


def rms(samples):
    return math.sqrt(sum(s * s for s in samples) / len(samples))


def dominant_frequency(samples, rate, low=10.0, high=200.0):
    """The frequency between `low` and `high` Hz with the most energy: a scan in 0.5 Hz, then in
    0.02 Hz around the best (Goertzel's sums, windowed)."""
    size = len(samples)
    windowed = [s * (0.5 - 0.5 * math.cos(2 * math.pi * i / size)) for i, s in enumerate(samples)]

    def energy(frequency):
        turn = cmath.exp(-2j * math.pi * frequency / rate)
        total, at = 0, 1
        for s in windowed:
            total += s * at
            at *= turn
        return abs(total)

    best = max((low + 0.5 * k for k in range(int((high - low) / 0.5))), key=energy)
    return max((best - 0.5 + 0.02 * k for k in range(51)), key=energy)


def start_hearing(page):
    """Switches "Hören" on with a real click, waits until the page plays and listens to it."""
    page.click_element("hearing")
    sound_running(page, "the page's sound running")
    assert page.browser.evaluate("document.getElementById('hearing').getAttribute('aria-pressed')") == "true"
    # The output's latency, which the delays measured include. Not in Firefox: reading its
    # outputLatency has hung the page for good here, in one test of seven, and in one of two with
    # an audio worklet in the graph; its getOutputTimestamp() says 0. There the delays measured
    # end where the sound leaves the page (its output latency was 45 ms when it was read).
    page.browser.evaluate("window.__latency = %s" % (
        "0" if suite.ENGINE == "firefox" else "(c => (c.baseLatency || 0) + (c.outputLatency || 0))(Module.hearing.context())"))
    listen(page)


def sound_running(page, what):
    """Waits until the page's audio clock runs: some engines' sound says it runs (its state) a second
    or more before its clock moves, when the sound device has started."""
    page.browser.wait_for("Module.hearing.context() && Module.hearing.context().state === 'running'", what=what)
    started = page.browser.evaluate("Module.hearing.context().currentTime")
    page.browser.wait_for("Module.hearing.context().currentTime > %r + 0.1" % started, what=what + ", its clock moving")


def state_text(page):
    return page.browser.evaluate("document.getElementById('hearing-state').textContent")


def sounds(page, what):
    played = record(page)
    assert played["left"]["rms"] > 0.01, "%s: silent (RMS %.5f)" % (what, played["left"]["rms"])


def silent(page, what):
    # After the sound's delay, the fade, and the rest cut settling after a jump (32 ms a step of e).
    played = record(page, 0.5)
    loudest = max(played["left"]["peak"], played["right"]["peak"])
    print("  %s: a peak of %.0f dB" % (what, 20 * math.log10(max(loudest, 1e-12))))
    assert loudest < SILENT, "%s: a peak of %.5f, not silence" % (what, loudest)


def pitch_against_frames(page):
    """On a page with the sine through the membrane at 1 ms: the pitch heard over a long recording
    (its mean, and the pitch heard most of all) and the frames' sine on the same clock (over the
    whole recording, and in half seconds), in Hz; and the recording's RMS."""
    start_hearing(page)
    time.sleep(2)  # the page's frames come faster for a second or two after it opened
    # The browser makes its frames at a rate that changes now and then by a tenth or more (other
    # work on the machine); the page's pitch follows it within a second or two. So the pitch is
    # compared with the frames' rate over a long recording.
    recording = long_recording(page, RECORDING_S)
    seconds = len(recording["left"]) / recording["rate"]
    # The sine's pitch from the frames' rate: its period is 2 pi / 5 frames (steps of 0.1).
    period = 2 * math.pi / 0.5

    def sine_between(start_s, end_s):
        return (recording["frame_at"](end_s) - recording["frame_at"](start_s)) / (end_s - start_s) / period
    halves = [recording["start"] + 0.5 * k for k in range(int(2 * seconds) + 1)]
    return {"heard": mean_frequency(recording["left"], recording["rate"]), "rms": rms(recording["left"]),
            "most": dominant_frequency(recording["left"], recording["rate"]),
            "sine": sine_between(recording["start"], recording["start"] + seconds),
            "halves": [sine_between(start, end) for start, end in zip(halves, halves[1:])], "seconds": seconds}


# Each test listens to the sound, which comes at the pace of the frames: another browser beside it
# on the same cores stalls them, and the sound comes faint or breaks off.
@test
@alone
@only_in("chromium", "firefox", why="WebKitGTK's frames at 1 ms stop here for up to half a second now and then, and its "
         "timers come up to 100 ms late: the frames' sine ranged from 0 to 52 Hz in half seconds, the tone breaks off")
def the_sine_at_1_ms_sounds_at_its_own_pitch_through_the_membrane_and_not_at_all_against_the_wall():
    # How near the mean pitch comes to the frames' over the recording depends on how evenly the
    # browser makes its frames: that figure is measured in bench/web_bench.py.
    with suite.program("ende=membran&quelle=sinus&ms=1") as page:
        pitch = pitch_against_frames(page)
        low, high = min(pitch["halves"]), max(pitch["halves"])
        print("  heard %.2f Hz (most of all %.2f Hz); the frames' sine %.2f Hz, in half seconds %.1f to %.1f Hz, over %.1f s" %
              (pitch["heard"], pitch["most"], pitch["sine"], low, high, pitch["seconds"]))
        assert 0.97 * low <= pitch["heard"] <= 1.03 * high and 0.97 * low <= pitch["most"] <= 1.03 * high, \
            "heard %.1f Hz, most of all %.1f Hz; the frames' sine %.1f to %.1f Hz" % (pitch["heard"], pitch["most"], low, high)
        played = heard(page)
        assert abs(played["right"]["rms"] - played["left"]["rms"]) < 0.05 * played["left"]["rms"], "one picture: both ears hear it"
        # (How loud over the whole recording: a stall of the page breaks the tone off once, for a moment.)
        assert pitch["rms"] > 0.05, "the membrane's tone is faint: RMS %.4f" % pitch["rms"]
        assert state_text(page) == "echte Tonhöhe", state_text(page)
        page.type("w")
        silent(page, "the sine against the wall")


@test
@alone
def with_vergleich_the_first_picture_is_heard_left_and_the_second_right():
    # At 4 ms, the slowest speed of the real pitch: at 1 ms WebKitGTK's frames stop for up to half
    # a second now and then (see above), and the tone with them, which is not what this checks.
    with suite.program("ende=membran&quelle=sinus&ms=4&vergleich=wand") as page:
        page.browser.wait_for("Module.comparison.second() !== null", what="the second picture")
        start_hearing(page)
        # How loud the left ear is over a few seconds: a stall of the page (WebKitGTK's, with two
        # pictures) breaks the tone off once, for a moment.
        left = rms(long_recording(page, 3)["left"])
        assert left > 0.05, "the membrane on the left is faint: RMS %.4f" % left
        played = heard(page)
        assert played["right"]["peak"] < SILENT, "the wall on the right: a peak of %.5f" % played["right"]["peak"]
        assert "links das erste Bild, rechts der Vergleich" in state_text(page), state_text(page)


@test
@alone
def a_push_at_32_ms_swells_within_100_ms_of_its_picture_at_the_receiver():
    with suite.program("ende=membran") as page:
        start_hearing(page)
        start_recording(page)  # well before the key: in some engines its first tenths of a second are late
        silent(page, "the row at rest")
        assert state_text(page) == "Lautstärke folgt dem Teilchen", state_text(page)
        # The first frame after the key in which the receiver has moved (0 before it has).
        arrival = """(() => { for (let n = %d; n <= Module._stepFrameNewest(0); n++)
          if (Math.abs(Module.keptFrames.receiver(n)) > 0.25) return n; return 0; })()""" % \
            page.browser.evaluate("Module._stepFrameNewest(0)")
        page.type("r")
        page.browser.wait_for(arrival, what="the push at the receiver")
        time.sleep(0.3)
        recording = recording_made(page)
        arrived = page.browser.evaluate(arrival)
        # When its picture was shown, and when the swell is heard: the first 2 ms whose peak passes
        # half a displacement of 0.25 pixels at this volume, after the output's latency. Both on the
        # audio clock as the page reads it, which some engines move in steps: the picture's time may
        # be early by a step, never late.
        shown_ms = next(ms for ms, frame in recording["pictures"] if frame >= arrived)
        volume = (int(page.browser.evaluate("document.getElementById('hearing-volume').value")) / 100) ** 2
        window = int(recording["rate"] * 0.002)
        onset = next(i for i in range(0, len(recording["left"]), window)
                     if peak(recording["left"][i:i + window]) > 0.5 * volume * 0.25 / 30)
        delay = 1000 * (recording["start"] + onset / recording["rate"] + recording["latency"]) - shown_ms
        print("  the push reached the receiver in frame %d; its sound came %.0f ms after its picture" % (arrived, delay))
        assert abs(delay) <= 100, "the swell came %.0f ms after the picture" % delay


# Each way the picture stands, how it comes and how it goes on.
STANDS = [
    ("Standbild", lambda page: page.click_element("freeze"), lambda page: page.click_element("freeze")),
    ("the program's pause", lambda page: page.hold_click(250, 462), lambda page: page.hold_click(320, 240)),
    ("the info screen", lambda page: page.hold_click(627, 439), lambda page: page.type("x")),
    ("a hidden page", lambda page: page.browser.set_hidden(True), lambda page: page.browser.set_hidden(False)),
]

GOING_ON = "Module._pageBetweenFrames(0) && !Module.webTimeStandsStill() && !document.hidden"


@test
@alone
def it_is_silent_while_the_picture_stands_and_sounds_again_when_it_goes_on():
    with suite.program("ende=membran&quelle=sinus&ms=1") as page:
        start_hearing(page)
        for what, stand, go_on in STANDS:
            sounds(page, "before " + what)
            stand(page)
            page.browser.wait_for("!(%s)" % GOING_ON, what=what)  # a busy page may take the input some frames later
            silent(page, what)
            go_on(page)
            page.browser.wait_for(GOING_ON, what="going on after " + what)
            sounds(page, "after " + what)
        page.type("e")
        page.browser.wait_for("!document.getElementById('ended').hidden", what="the end")
        silent(page, "after the end")


@test
@alone
def it_is_off_at_the_start_and_a_link_starts_it_only_with_the_first_click():
    with suite.program() as page:
        assert page.browser.evaluate("document.getElementById('hearing').getAttribute('aria-pressed')") == "false"
        assert page.browser.evaluate("Module.hearing.context()") is None, "sound made unasked"
        start_hearing(page)
        link = link_by_hand(page)
        assert link.endswith("&hoeren=1") or link.endswith("#hoeren=1"), link
        page.click_element("hearing")
        assert page.browser.evaluate("document.getElementById('hearing').getAttribute('aria-pressed')") == "false"
        assert "hoeren" not in link_by_hand(page)

        open_link(page, suite.PROGRAM + "#ende=membran&quelle=sinus&hoeren=1")
        page.browser.wait_for("%s > 40" % FRAME_NUMBER, what="the link's sine at the receiver")
        assert page.browser.evaluate("document.getElementById('hearing').getAttribute('aria-pressed')") == "true"
        assert page.browser.evaluate("!Module.hearing.context()"), "sound before a click"
        assert "klicken" in state_text(page), state_text(page)
        left, top, width, height = page.browser.evaluate(element_rect("document.getElementById('frame-number')"))
        page.browser.hold_click(left + width / 2, top + height / 2)  # a click that is no control's
        sound_running(page, "the sound after the first click")
        listen(page)
        sounds(page, "the link's sine after the click")
