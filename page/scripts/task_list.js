// The prepared tasks ("Aufgaben", tasks.js), for grades 7 to 10: each a scene to stand in, a
// question, a way to predict, what to watch, and the right answer and its explanation, both
// computed from the program's own frames of the run the pupil watched (never typed in here: a
// number in a question says what is asked, never what comes out). Runs before the program starts.

/**
 * How a task is predicted (predictions.js): a number (`unit` after it, right within `tolerance`,
 * shown with at most `digits` decimals); a place in the row (`tolerance` in picture pixels); one of
 * the strips of the row in the frame `until`, each of the `choices` the program's drawing of that
 * frame with the displacements the choice makes of the frame's own, null the frame as it is (the
 * right one; `tolerance` 0); or a curve of the marked particle's displacement from the task's first
 * frame to `until`, sketched on a graph from -`range` to `range` pixels, right where it is on the
 * mean within `tolerance` pixels of what happened.
 * @typedef {{kind: "zahl", unit: string, tolerance: number, digits: number} |
 *           {kind: "ort", tolerance: number} |
 *           {kind: "streifen", tolerance: number, choices: Array<((u: Float64Array) => number[]) | null>} |
 *           {kind: "kurve", tolerance: number, range: number}} TaskPrediction
 */
/**
 * What came out of a run: the number, the place in picture pixels from the left, the right strip's
 * index, or a curve's last value (`value`), the frame that shows it, the curve (a curve's task),
 * and the explanation with the values measured.
 * @typedef {{value: number, frame: number, curve?: number[], explanation: string}} TaskAnswer
 */
/**
 * The frames of the run watched: kept frame n (`at`), each one from the task's first frame
 * (`start`) to its `until` kept.
 * @typedef {{start: number, until: number, at: (n: number) => KeptFrame}} TaskFrames
 */
/**
 * A prepared task. `scene` is its scene as a link gives it (page/scene_links.h), standing at the
 * task's first frame (bild=N), written as the page writes links; `until` is the last frame its
 * answer needs. A task whose strips show a frame still to come stands at `until` instead, and goes
 * back to its first frame `from`.
 * @typedef {object} PreparedTask
 * @property {string} title
 * @property {string} grades
 * @property {string} scene
 * @property {number} [from]
 * @property {boolean} [hearing] "Hören" is on in the task.
 * @property {string} question
 * @property {TaskPrediction} predict
 * @property {string} observe
 * @property {number} until
 * @property {(frames: TaskFrames) => TaskAnswer} answer
 */

(() => {
  "use strict";
  const keptFrames = Module.keptFrames, numeral = Module.page.numeral, say = Module.page.say;
  const MOVES = 0.5;  // pixels from rest: a particle this far from its rest position has moved

  // Where the centre of particle i's ball is in `frame`, in picture pixels from the left.
  /** @type {(frame: KeptFrame, i: number) => number} */
  const placeOf = (frame, i) => keptFrames.restPlace(frame, i) + frame.u[i];
  // The first frame after the start in which particle i has moved; 0 for none.
  /** @type {(frames: TaskFrames, i: number) => number} */
  const arrival = (frames, i) => {
    for (let n = frames.start + 1; n <= frames.until; n++)
      if (Math.abs(frames.at(n).u[i]) > MOVES) return n;
    return 0;
  };
  // The places along `values` (at 0, 1, 2, ...) where they rise through their middle, between
  // neighbours in proportion.
  /** @type {(values: number[]) => number[]} */
  const risings = values => {
    const middle = (Math.max(...values) + Math.min(...values)) / 2, places = [];
    for (let k = 1; k < values.length; k++)
      if (values[k - 1] < middle && values[k] >= middle) places.push(k - 1 + (middle - values[k - 1]) / (values[k] - values[k - 1]));
    return places;
  };
  // The mean distance between neighbours of `places`.
  /** @type {(places: number[]) => number} */
  const meanStep = places => (places[places.length - 1] - places[0]) / (places.length - 1);
  // The source's displacement in frames `first` to `last`.
  /** @type {(frames: TaskFrames, first: number, last: number) => number[]} */
  const sourceFrom = (frames, first, last) => {
    const values = [];
    for (let n = first; n <= last; n++) values.push(frames.at(n).u[0]);
    return values;
  };
  // The pair of neighbours (i, i + 1) in `frame` closest together (`sign` 1) or farthest apart (-1).
  /** @type {(frame: KeptFrame, sign: number) => number} */
  const pairMost = (frame, sign) => {
    const densities = keptFrames.densities(frame);
    let best = 0;
    for (let i = 1; i < densities.length; i++) if (sign * densities[i] > sign * densities[best]) best = i;
    return best;
  };
  // Pixels, and a displacement, in words.
  /** @type {(value: number) => string} */
  const pixels = value => say("pixels", {pixels: numeral(Math.abs(value), 1)});
  /** @type {(value: number) => string} */
  const displaced = value => say(value < 0 ? "displaced.left" : "displaced.right", {pixels: numeral(Math.abs(value), 1)});
  // The wall's strips: the displacement the other way up, the row at rest, and the frame as it is.
  /** @type {(u: Float64Array) => number[]} */
  const otherWayUp = u => Array.from(u, v => -v);
  /** @type {(u: Float64Array) => number[]} */
  const atRest = u => Array.from(u, () => 0);
  const WALL_STRIPS = [otherWayUp, null, atRest];

  // -- The tasks that count frames until the push reaches the end.
  /** @type {(frames: TaskFrames) => {source: number, last: number, reached: number}} */
  const pushToTheWall = frames => {
    const lastIndex = frames.at(frames.start).lastIndex;
    return {source: arrival(frames, 0), last: lastIndex - 1, reached: arrival(frames, lastIndex - 1)};
  };
  /** @type {(frames: TaskFrames, after: string) => TaskAnswer} */
  const framesToTheWall = (frames, after) => {
    const push = pushToTheWall(frames), value = push.reached - frames.start;
    return {value, frame: push.reached, explanation: say("task.to-the-wall", {source: push.source, reached: push.reached,
      last: push.last, frames: value, start: frames.start, travel: push.reached - push.source}) + after};
  };
  // The marked particle's place in frame `asked`.
  /** @type {(frames: TaskFrames, asked: number) => {value: number, frame: number, displacement: number}} */
  const markedIn = (frames, asked) => {
    const frame = frames.at(asked);
    return {value: placeOf(frame, frame.marked), frame: asked, displacement: frame.u[frame.marked]};
  };
  // The place in frame `asked` between the pair closest together (`sign` 1) or farthest apart (-1).
  /** @type {(frames: TaskFrames, asked: number, sign: number) => {value: number, pair: number, distance: number}} */
  const pairIn = (frames, asked, sign) => {
    const frame = frames.at(asked), pair = pairMost(frame, sign);
    return {value: (placeOf(frame, pair) + placeOf(frame, pair + 1)) / 2, pair,
            distance: frame.spacing + frame.u[pair + 1] - frame.u[pair]};
  };
  // How far that pair moved from the task's first frame to frame `asked`.
  /** @type {(frames: TaskFrames, asked: number, sign: number) => string} */
  const travelled = (frames, asked, sign) => {
    const first = pairMost(frames.at(frames.start), sign), then = pairMost(frames.at(asked), sign);
    return say("task.travelled", {start: frames.start, first, next: first + 1, particles: then - first, frames: asked - frames.start});
  };

  /** @type {PreparedTask[]} */
  const TASKS = [
    {
      get title() { return say("task.1.title"); }, grades: "7–8", scene: "quelle=rechts&bild=10", until: 40,
      get question() { return say("task.1.question"); },
      predict: {kind: "kurve", range: 40, tolerance: 6}, get observe() { return say("task.1.observe"); },
      answer: frames => {
        const marked = frames.at(frames.start).marked, curve = /** @type {number[]} */ ([]);
        for (let n = frames.start; n <= frames.until; n++) curve.push(frames.at(n).u[marked]);
        const most = curve.reduce((a, v, k) => Math.abs(v) > Math.abs(curve[a]) ? k : a, 0);
        const back = frames.start + most + curve.slice(most).findIndex(v => Math.abs(v) <= MOVES);
        return {value: curve[curve.length - 1], frame: frames.until, curve, explanation: say("task.1.explanation", {
          most: frames.start + most, displaced: displaced(curve[most]), back, last: frames.until, off: pixels(curve[curve.length - 1])})};
      },
    },
    {
      get title() { return say("task.2.title"); }, grades: "7–8", scene: "ende=wand&quelle=rechts&bild=2", until: 40,
      get question() { return say("task.2.question"); },
      predict: {kind: "zahl",
      get unit() { return say("unit.frames"); }, tolerance: 1, digits: 0},
      get observe() { return say("task.2.observe"); },
      answer: frames => framesToTheWall(frames, ""),
    },
    {
      get title() { return say("task.3.title"); }, grades: "7–8", scene: "ende=wand&quelle=links&bild=2", until: 40,
      get question() { return say("task.3.question"); },
      predict: {kind: "zahl",
      get unit() { return say("unit.frames"); }, tolerance: 1, digits: 0},
      get observe() { return say("task.3.observe"); },
      answer: frames => framesToTheWall(frames, " " + say("task.3.explanation")),
    },
    {
      get title() { return say("task.4.title"); }, grades: "8–9", scene: "ende=wand&quelle=rechts&bild=20", until: 39,
      get question() { return say("task.4.question"); },
      predict: {kind: "ort", tolerance: 20}, get observe() { return say("task.4.observe"); },
      answer: frames => {
        const marked = markedIn(frames, 39);
        return {value: marked.value, frame: marked.frame,
                explanation: say("task.4.explanation", {displaced: displaced(marked.displacement)})};
      },
    },
    {
      get title() { return say("task.5.title"); }, grades: "8–9", scene: "ende=membran&quelle=rechts&bild=20", until: 39,
      get question() { return say("task.5.question"); }, predict: {kind: "ort", tolerance: 14},
      get observe() { return say("task.5.observe"); },
      answer: frames => {
        const marked = markedIn(frames, 39);
        return {value: marked.value, frame: marked.frame, explanation: say("task.5.explanation", {off: pixels(marked.displacement)})};
      },
    },
    {
      get title() { return say("task.6.title"); }, grades: "7–8", scene: "ende=wand&quelle=rechts&ms=256&bild=5", until: 28,
      get question() { return say("task.6.question"); }, predict: {kind: "zahl",
      get unit() { return say("unit.frames"); }, tolerance: 1, digits: 0},
      get observe() { return say("task.6.observe"); },
      answer: frames => framesToTheWall(frames, " " + say("task.6.explanation", {ms: frames.at(frames.start).delayMs})),
    },
    {
      get title() { return say("task.7.title"); }, grades: "9–10", scene: "quelle=sinus&bild=1", until: 40,
      get question() { return say("task.7.question"); },
      predict: {kind: "zahl",
      get unit() { return say("unit.frames"); }, tolerance: 1, digits: 1},
      get observe() { return say("task.7.observe"); },
      answer: frames => {
        const value = meanStep(risings(sourceFrom(frames, frames.start, frames.until)));
        const ms = frames.at(frames.start).delayMs;
        return {value, frame: 40,
                explanation: say("task.7.explanation", {period: numeral(value, 1), ms, seconds: numeral(value * ms / 1000, 2)})};
      },
    },
    {
      get title() { return say("task.8.title"); }, grades: "9–10", scene: "quelle=sinus&bild=8", until: 40,
      get question() { return say("task.8.question"); },
      predict: {kind: "zahl",
      get unit() { return say("unit.spacings"); }, tolerance: 1.5, digits: 1},
      get observe() { return say("task.8.observe"); },
      answer: frames => {
        const frame = frames.at(40), wavelength = meanStep(risings(Array.from(frame.u)));
        const period = meanStep(risings(sourceFrom(frames, frames.start, frames.until)));
        return {value: wavelength, frame: 40,
                explanation: say("task.8.explanation", {wavelength: numeral(wavelength, 1), period: numeral(period, 1)})};
      },
    },
    {
      get title() { return say("task.9.title"); }, grades: "8–9", scene: "ende=wand&quelle=rechts&bild=14", until: 20,
      get question() { return say("task.9.question"); },
      predict: {kind: "ort", tolerance: 28}, get observe() { return say("task.9.observe"); },
      answer: frames => {
        const most = pairIn(frames, 20, 1);
        return {value: most.value, frame: 20, explanation: say("task.9.explanation", {pair: most.pair, next: most.pair + 1,
          distance: pixels(most.distance), spacing: frames.at(20).spacing, travelled: travelled(frames, 20, 1)})};
      },
    },
    {
      get title() { return say("task.10.title"); }, grades: "8–9", scene: "ende=wand&quelle=links&bild=14", until: 20,
      get question() { return say("task.10.question"); }, predict: {kind: "ort", tolerance: 28},
      get observe() { return say("task.10.observe"); },
      answer: frames => {
        const most = pairIn(frames, 20, -1);
        return {value: most.value, frame: 20, explanation: say("task.10.explanation", {pair: most.pair, next: most.pair + 1,
          distance: pixels(most.distance), spacing: frames.at(20).spacing, travelled: travelled(frames, 20, -1)})};
      },
    },
    {
      get title() { return say("task.11.title"); }, grades: "9–10", scene: "ende=wand&quelle=sinus&bild=2", until: 50, hearing: true,
      get question() { return say("task.11.question"); }, predict: {kind: "zahl",
      get unit() { return say("unit.pixels"); }, tolerance: 0.5, digits: 1},
      get observe() { return say("task.11.observe"); },
      answer: frames => {
        let most = 0;
        for (let n = frames.start; n <= frames.until; n++) most = Math.max(most, Math.abs(frames.at(n).u[frames.at(n).lastIndex]));
        return {value: most, frame: 50, explanation: say("task.11.explanation", {most: pixels(most)})};
      },
    },
    {
      get title() { return say("task.12.title"); }, grades: "8–9", scene: "ende=wand&quelle=links&bild=39", from: 20, until: 39,
      get question() { return say("task.12.question"); }, predict: {kind: "streifen", tolerance: 0, choices: WALL_STRIPS},
      get observe() { return say("task.12.observe"); },
      answer: frames => {
        const u = frames.at(39).u, moved = [];
        for (let i = 1; i < u.length - 1; i++) if (Math.abs(u[i]) > MOVES) moved.push(i);
        const most = moved.reduce((a, b) => Math.abs(u[b]) > Math.abs(u[a]) ? b : a);
        return {value: WALL_STRIPS.indexOf(null), frame: 39, explanation: say("task.12.explanation", {first: moved[0],
          last: moved[moved.length - 1], most, displaced: displaced(u[most])})};
      },
    },
  ];
  Module.taskList = TASKS;
})();
