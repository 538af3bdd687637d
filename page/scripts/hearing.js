// "Hören": the receiver end as an ear. What an ear behind the receiver end follows is the last
// particle's motion, read frame for frame from the pictures' kept frames and played in time with
// the pictures. Up to REAL_PITCH_MS per frame the displacement itself is the sound's waveform, one
// sample per frame, resampled smoothly: the sine sounds at its own pitch (80 Hz when 1,000 frames
// a second come). At slower speeds, where that would be below hearing, a tone of one pitch sounds
// as loud as the particle is displaced: a push is a short swell, the sine a tone that breathes.
// Against the wall the end stands still: silence. With "Vergleich" the first picture is heard in
// the left ear and the second in the right. Silent while time stands still, while the program
// pauses or shows its information, after its end and while the page is hidden; every start and
// stop fades. Off at every start of the page, and only started by a click, a tap or a key, as
// browsers ask: a link may ask for it (hoeren=1), and the page then plays from the first click or
// key on. Web Audio only: the tone's loudness follows each picture at once; the waveform is
// scheduled every TICK_MS a little ahead of the audio clock. Runs before the program starts,
// after the comparison.

/**
 * "Hören" for the links and the tests (Module.hearing).
 * @typedef {object} Hearing
 * @property {() => boolean} on  whether it is on
 * @property {(now: boolean, inGesture: boolean) => void} choose  switches it on or off
 * @property {() => AudioContext | null} context  the audio graph (null before the first sound)
 * @property {() => GainNode | null} output  its output, the volume (null before the first sound)
 */
/**
 * How the real pitch's reading goes on at a tick: the newest frame, the frames' rate and the
 * rate asked for (frames a second), after silence (`fresh`), not fading out (`sounding`).
 * @typedef {object} HearingReading
 * @property {number} newest
 * @property {number} frameRate
 * @property {number} framesPerSecond
 * @property {boolean} fresh
 * @property {number | boolean} sounding
 */

(() => {
  "use strict";
  const REAL_PITCH_MS = 4;  // up to this frame delay the displacement is the waveform
  const TONE_HZ = 440;      // the tone at slower speeds
  const FULL_SCALE = 30;    // a displacement of this many pixels is heard at full scale (a push's peak)
  const TICK_MS = 10;       // the waveform is scheduled this often, ahead of the audio clock by the largest gap
                            // between ticks and the largest step of that clock of late, and by ...
  const SAFE_S = 0.005;     // ... this much more (after ticks that came late, it goes on from this far ahead)
  const STALL_S = 0.06;     // a longer gap between ticks is a stall of the page: the sound breaks off once
  const LAG_S = 0.02;       // the waveform's reading keeps a tick and this much of frames in hand, enough that
                            // it seldom waits for a frame (its pitch would waver)
  const AVERAGE_S = 1;      // the reading moves at the frames' rate over this long ...
  const CORRECT_S = 0.5;    // ... and makes up for frames in hand more or fewer than it keeps over this long
  const BEHIND_S = 0.06;    // the reading leaves out frames when this much of its speed's frames behind (after it was raised)
  const FOLLOW_S = 0.005;   // the slower speeds' tone follows each picture's displacement within this long
  const FADE_S = 0.005;     // every start and stop fades in or out over this long
  const REST_CUT_HZ = 5;    // the waveform loses the particle's rest position (a sine's middle) below this
  const VOLUME = 70;        // the volume at the start, in percent
  const keptFrames = Module.keptFrames;

  const STYLE = `
    #hearing-volume { width: 6em; vertical-align: middle; }
    #hearing-state { color: #ccc; }`;
  Module.page.addStyle(STYLE);
  const button = /** @type {HTMLButtonElement} */ (document.getElementById("hearing")),
        controls = /** @type {HTMLLabelElement} */ (document.getElementById("hearing-controls"));
  const volume = /** @type {HTMLInputElement} */ (document.getElementById("hearing-volume")),
        state = /** @type {HTMLSpanElement} */ (document.getElementById("hearing-state"));
  volume.value = String(VOLUME);
  // The slider's keys are the slider's.
  Module.pageToolbarKeys = (Module.pageToolbarKeys || []).concat(["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown",
                                                                  "Home", "End", "PageUp", "PageDown"]);

  let wanted = false;   // "Hören" is on
  let ended = false;    // the first picture's program ended
  // The audio graph, made at the first click or key that may start it: every piece of sound ->
  // output (the volume) -> the speakers. Where the output or the tone is, the graph is.
  /** @type {AudioContext | null} */
  let context = null;
  /** @type {GainNode | null} */
  let output = null;
  let timer = 0;
  const gainOfVolume = () => (Number(volume.value) / 100) ** 2;  // the slider in steps that sound even

  // -- The real pitch: the reading. `position` is the frame heard at `scheduledUntil` (between
  // frames: a part of the way to the next). The frames come as the browser runs the programs, now
  // more, now fewer; the reading moves at their rate over the last AVERAGE_S, so that the pitch
  // stays steady, and keeps a tick and LAG_S of frames in hand, which the bursts of frames fill and
  // empty.
  let scheduledUntil = 0, position = 0;
  let clockWas = 0, clockStep = 0;  // the audio clock at the last tick, and its largest step of late
  let tickWas = 0, tickGap = 0;     // the page's clock at the last tick, and the largest gap between ticks of late
  /** @type {Array<[number, number]>} */
  const arrivals = [];  // [time in s, newest frame] at each tick over the last AVERAGE_S (some audio clocks
                        // move in steps of many milliseconds; the frames are counted on the page's clock)
  let level = 0;  // the fade, 0 silent to 1
  const ears = [{restIn: 0, restOut: 0}, {restIn: 0, restOut: 0}];  // left, right: the rest cut's last values
  let realPitch = false;  // the speed at the last tick is one of the real pitch

  // The receiver's displacements of frames `first` to `last` in picture `frames`: rest (0) before
  // the first frame, and beyond the newest the newest's.
  /** @type {(frames: KeptFrames, first: number, last: number) => number[]} */
  const receiverBetween = (frames, first, last) => {
    const values = [];
    for (let n = first, value = 0; n <= last; n++) {
      const kept = frames ? frames.receiver(n) : null;
      if (kept !== null) value = kept;
      values.push(value);
    }
    return values;
  };
  // A smooth curve through `values` (Catmull-Rom) at `at`, in frames from the first of them.
  /** @type {(values: number[], at: number) => number} */
  const smoothAt = (values, at) => {
    const i = Math.min(Math.max(Math.floor(at), 1), values.length - 3), t = at - i;
    const a = values[i - 1], b = values[i], c = values[i + 1], d = values[i + 2];
    return b + 0.5 * t * (c - a + t * (2 * a - 5 * b + 4 * c - d + t * (3 * (b - c) + d - a)));
  };

  // Whether what is heard may sound now.
  const audible = () => wanted && !ended && !document.hidden && !Module.webTimeStandsStill() && Module._pageBetweenFrames(0);

  // The real pitch's `count` samples of both ears into `channels`, read on from `position` after
  // `newest` came at `frameRate` (of `framesPerSecond` asked for); `fresh`: after silence,
  // `sounding`: not fading out.
  /** @type {(sources: KeptFrames[], channels: Float32Array[], count: number, reading: HearingReading) => void} */
  const readWaveform = (sources, channels, count, {newest, frameRate, framesPerSecond, fresh, sounding}) => {
    const inHand = frameRate * (TICK_MS / 1000 + LAG_S);
    // Fresh, standing, or far behind: the reading goes on from the newest frame but those in hand.
    if (fresh || !sounding || newest < position || newest - position > BEHIND_S * framesPerSecond)
      position = Math.max(newest - inHand, 0);
    const rate = Math.max(frameRate + (newest - position - inHand) / CORRECT_S, 0);
    const until = Math.min(position + rate * count / /** @type {AudioContext} */ (context).sampleRate, newest);
    const first = Math.floor(position) - 1, values = sources.map(frames => receiverBetween(frames, first, Math.ceil(until) + 2));
    if (fresh)  // the rest cut starts from the displacement now, which is no sound
      ears.forEach((ear, e) => Object.assign(ear, {restIn: smoothAt(values[e], position - first) / FULL_SCALE, restOut: 0}));
    const restKeeps = Math.exp(-2 * Math.PI * REST_CUT_HZ / /** @type {AudioContext} */ (context).sampleRate);
    for (let s = 0; s < count; s++) {
      const at = position + (until - position) * (s + 1) / count - first;
      ears.forEach((ear, e) => {
        const displacement = smoothAt(values[e], at) / FULL_SCALE;
        ear.restOut = displacement - ear.restIn + restKeeps * ear.restOut;  // without its rest position
        ear.restIn = displacement;
        channels[e][s] = ear.restOut;
      });
    }
    position = until;
  };

  // The first picture's kept frames for the left ear, the second's (else the first's) for the right.
  const earsFrames = () => {
    const pictures = Module.comparison.pictures();
    return [pictures[0], pictures[1] || pictures[0]].map(picture => picture.keptFrames);
  };

  // -- The slower speeds: one tone into a volume for each ear, set to each new picture's
  // displacement as it comes. A change of a volume applies from the audio thread's next block on:
  // nothing is scheduled ahead, so the tone is as close to the picture as the browser's sound.
  /** @type {GainNode[] | null} */
  let toneEars = null;  // the volumes, made with the audio graph
  const loudnessWas = [0, 0];
  const makeTone = () => {  // made with the audio graph
    const tone = /** @type {AudioContext} */ (context).createOscillator(),
          both = /** @type {AudioContext} */ (context).createChannelMerger(2);
    tone.frequency.value = TONE_HZ;
    toneEars = [0, 1].map(e => {
      const ear = /** @type {AudioContext} */ (context).createGain();
      ear.gain.value = 0;
      tone.connect(ear).connect(both, 0, e);
      return ear;
    });
    both.connect(/** @type {GainNode} */ (output));
    tone.start();
  };
  const followLoudness = () => {
    if (!toneEars || /** @type {AudioContext} */ (context).state !== "running") return;
    const newest = Module._stepFrameNewest(0), follows = !realPitch && audible();
    earsFrames().forEach((frames, e) => {
      const loudness = follows ? Math.abs(receiverBetween(frames, newest, newest)[0]) / FULL_SCALE : 0;
      if (loudness === loudnessWas[e]) return;
      loudnessWas[e] = loudness;
      /** @type {GainNode[]} */ (toneEars)[e].gain.setTargetAtTime(loudness, /** @type {AudioContext} */ (context).currentTime,
                                                                    FOLLOW_S);
    });
  };
  Module.page.on("webOnPicture", followLoudness);

  // Notes the speed and the frames' rate, lets the tone follow (it stops where time stands), and
  // schedules the waveform from where it was scheduled on, up to the lead ahead of the audio clock.
  const tick = () => {
    if (!context || context.state !== "running") return;
    const now = context.currentTime, rateOfSound = context.sampleRate, seen = performance.now() / 1000;
    // Some engines move their audio clock in steps of up to some tens of milliseconds, and timers
    // come late now and then: till the next tick the clock may move on by both. (After a stall
    // the sound breaks off once; a lead that covered it would delay the sound for seconds.)
    if (tickWas && seen - tickWas < STALL_S) {
      clockStep = Math.max(now - clockWas, clockStep * 0.99);
      tickGap = Math.max(seen - tickWas, tickGap * 0.99);
    }
    clockWas = now;
    tickWas = seen;
    const lead = clockStep + Math.max(tickGap, TICK_MS / 1000) + SAFE_S;
    const newest = Module._stepFrameNewest(0), frame = keptFrames.read(newest);
    arrivals.push([seen, newest]);
    while (arrivals.length > 2 && seen - arrivals[1][0] >= AVERAGE_S) arrivals.shift();
    realPitch = !!frame && frame.delayMs <= REAL_PITCH_MS;
    followLoudness();
    showState();
    const sounding = realPitch && audible();
    if (!sounding && level === 0) {  // silent, and nothing to fade: nothing scheduled
      scheduledUntil = 0;
      return;
    }
    const since = arrivals[0], frameRate = seen > since[0] ? (newest - since[1]) / (seen - since[0]) : 0;
    const fresh = scheduledUntil === 0;
    scheduledUntil = Math.max(scheduledUntil, now + SAFE_S);  // after late ticks the reading goes on from where it was
    const count = Math.round((now + lead - scheduledUntil) * rateOfSound);
    if (count < 64) return;

    const buffer = context.createBuffer(2, count, rateOfSound);
    const channels = [buffer.getChannelData(0), buffer.getChannelData(1)];
    readWaveform(earsFrames(), channels, count, {newest, frameRate, framesPerSecond: frame ? 1000 / frame.delayMs : 0, fresh, sounding});
    const fadeStep = 1 / (FADE_S * rateOfSound);
    for (let s = 0; s < count; s++) {
      level = sounding ? Math.min(level + fadeStep, 1) : Math.max(level - fadeStep, 0);
      channels[0][s] *= level;
      channels[1][s] *= level;
    }
    const piece = context.createBufferSource();
    piece.buffer = buffer;
    piece.connect(/** @type {GainNode} */ (output));
    piece.start(scheduledUntil);
    scheduledUntil += count / rateOfSound;
  };

  // -- What the page says: how it plays, or that it waits for a click.
  Module.page.onLanguage(() => showState());
  const showState = () => {
    let text = "";
    if (wanted && (!context || context.state !== "running")) text = Module.page.say("hearing.click");
    else if (wanted)
      text = Module.page.say(Module.comparison.second() ? (realPitch ? "hearing.pitch.both" : "hearing.loudness.both")
                                                        : realPitch ? "hearing.pitch" : "hearing.loudness");
    if (state.textContent !== text) state.textContent = text;
  };

  // Starts the sound where the browser lets it: in a click, a tap or a key.
  const startSound = () => {
    if (!wanted) return;
    if (!context) {
      const Context = window.AudioContext ||  // and older Safari's
                      /** @type {Window & {webkitAudioContext?: typeof AudioContext}} */ (window).webkitAudioContext;
      if (!Context) {
        state.textContent = Module.page.say("hearing.none");
        return;
      }
      context = new Context();
      output = context.createGain();
      output.gain.value = gainOfVolume();
      output.connect(context.destination);
      makeTone();
      context.addEventListener("statechange", showState);
    }
    if (context.state !== "running") context.resume().then(showState, showState);
  };
  for (const type of ["pointerdown", "keydown"]) window.addEventListener(type, startSound, true);

  // Switches the sound on or off; `inGesture`: in a click, a tap or a key, where it may start.
  /** @type {(now: boolean, inGesture: boolean) => void} */
  const choose = (now, inGesture) => {
    wanted = now;
    button.setAttribute("aria-pressed", String(now));
    controls.hidden = !now;
    clearInterval(timer);
    timer = now ? setInterval(tick, TICK_MS) : 0;
    if (now && inGesture) startSound();
    else if (context) scheduledUntil = level = 0;  // what was scheduled fades out (the volume below)
    followLoudness();
    if (output) output.gain.setTargetAtTime(now ? gainOfVolume() : 0, /** @type {AudioContext} */ (context).currentTime, FADE_S);
    showState();
  };
  button.addEventListener("click", () => choose(!wanted, true));
  volume.addEventListener("input", () => {
    if (output) output.gain.setTargetAtTime(gainOfVolume(), /** @type {AudioContext} */ (context).currentTime, FADE_S);
  });
  // A hidden page is silent at once, not only after what was scheduled.
  document.addEventListener("visibilitychange", () => {
    if (output)
      output.gain.setTargetAtTime(wanted && !document.hidden ? gainOfVolume() : 0, /** @type {AudioContext} */ (context).currentTime, FADE_S);
  });
  Module.page.on("webOnEnd", (end, number) => {
    if (number === 0) ended = end;
  });

  // For the links, and for tests that listen to what the page plays: whether it is on, `choose`,
  // which a link makes (outside a gesture), and the audio graph and its output (null before the
  // first sound).
  Module.hearing = {
    on: () => wanted,
    choose,
    context: () => context,
    output: () => output,
  };
})();
