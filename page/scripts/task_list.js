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
  const keptFrames = Module.keptFrames, german = Module.page.german;
  const MOVES = 0.5;  // pixels from rest: a particle this far from its rest position has moved
  const PIXELS = "Pixel";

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
  /** @type {(value: number) => string} */
  const pixels = value => german(Math.abs(value), 1) + " " + PIXELS;
  const side = (/** @type {number} */ displacement) => displacement < 0 ? "nach links" : "nach rechts";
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
    return {value, frame: push.reached, explanation:
      "Gemessen: In Bild " + push.source + " bewegt sich die Schallquelle (Teilchen 0), in Bild " + push.reached +
      " zum ersten Mal das Teilchen " + push.last + " vor der Wand: " + value + " Bilder nach Bild " + frames.start + ". " +
      "Der Stoß wandert in jedem Bild genau ein Teilchen weiter: von Teilchen 0 bis Teilchen " + push.last + " sind es " +
      (push.reached - push.source) + " Bilder, dazu das Bild, in dem die Schallquelle anfängt. " + after};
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
    return "In Bild " + frames.start + " waren es die Teilchen " + first + " und " + (first + 1) + ": " + (then - first) +
           " Teilchen weiter in " + (asked - frames.start) + " Bildern.";
  };

  /** @type {PreparedTask[]} */
  const TASKS = [
    {
      title: "Wandert das Teilchen mit?", grades: "7–8", scene: "quelle=rechts&bild=10", until: 40,
      question: "Ein Stoß nach rechts läuft durch die Reihe, ohne Schallempfänger; gleich kommt er beim blauen Teilchen an. " +
                "Wie bewegt sich das blaue Teilchen von Bild 10 bis Bild 40? Zeichne seine Auslenkung über der Zeit " +
                "(nach oben: nach rechts ausgelenkt).",
      predict: {kind: "kurve", range: 40, tolerance: 6},
      observe: "Beobachte das blaue Teilchen bis Bild 40; das Diagramm „Auslenkung über der Zeit“ zeichnet mit.",
      answer: frames => {
        const marked = frames.at(frames.start).marked, curve = /** @type {number[]} */ ([]);
        for (let n = frames.start; n <= frames.until; n++) curve.push(frames.at(n).u[marked]);
        const most = curve.reduce((a, v, k) => Math.abs(v) > Math.abs(curve[a]) ? k : a, 0);
        const back = frames.start + most + curve.slice(most).findIndex(v => Math.abs(v) <= MOVES);
        return {value: curve[curve.length - 1], frame: frames.until, curve, explanation:
          "Gemessen: Das blaue Teilchen wird bis Bild " + (frames.start + most) + " " + pixels(curve[most]) + " " +
          side(curve[most]) + " geschoben und ist ab Bild " + back + " wieder in Ruhe, dort, wo es vor dem Stoß war " +
          "(in Bild " + frames.until + " " + pixels(curve[curve.length - 1]) + " von seiner Ruhelage entfernt). " +
          "Nicht die Teilchen wandern durch die Reihe, sondern ihre Bewegung: der Schall ist ein Zustand, der " +
          "weitergegeben wird. Ohne Schallempfänger läuft der Stoß rechts aus dem Bild und kommt nicht zurück."};
      },
    },
    {
      title: "Wie schnell ist der Stoß?", grades: "7–8", scene: "ende=wand&quelle=rechts&bild=2", until: 40,
      question: "Der Stoß nach rechts ist ausgelöst; in Bild 2 hat sich noch kein Teilchen bewegt. " +
                "Nach wie vielen Bildern bewegt sich das letzte Teilchen vor der Wand zum ersten Mal?",
      predict: {kind: "zahl", unit: "Bilder", tolerance: 1, digits: 0},
      observe: "Zähle mit: Der Zähler „Bild“ oben zeigt die Nummer des Bilds. Mit „Standbild“ kannst du Bild für Bild gehen.",
      answer: frames => framesToTheWall(frames, ""),
    },
    {
      title: "Zieht ein Stoß langsamer?", grades: "7–8", scene: "ende=wand&quelle=links&bild=2", until: 40,
      question: "Diesmal zieht die Schallquelle die Teilchen nach links (ein Stoß nach links). " +
                "Nach wie vielen Bildern bewegt sich das letzte Teilchen vor der Wand zum ersten Mal?",
      predict: {kind: "zahl", unit: "Bilder", tolerance: 1, digits: 0},
      observe: "Zähle wieder die Bilder, bis sich das Teilchen vor der Wand bewegt.",
      answer: frames => framesToTheWall(frames, "Ob die Schallquelle stößt oder zieht: die Bewegung wandert gleich schnell, " +
                                                "ein Teilchen pro Bild."),
    },
    {
      title: "Der Stoß an der Wand", grades: "8–9", scene: "ende=wand&quelle=rechts&bild=20", until: 39,
      question: "Der Stoß hat die Teilchen nach rechts ausgelenkt und läuft auf die Wand zu. Er wird dort zurückgeworfen. " +
                "Wo ist das blaue Teilchen in Bild 39, wenn der zurückgeworfene Stoß bei ihm ist? Zeige die Stelle in der Reihe.",
      predict: {kind: "ort", tolerance: 20},
      observe: "Beobachte, wie der Stoß an der Wand umkehrt, und das blaue Teilchen bis Bild 39.",
      answer: frames => {
        const marked = markedIn(frames, 39);
        return {value: marked.value, frame: marked.frame, explanation:
          "Gemessen: In Bild 39 ist das blaue Teilchen " + pixels(marked.displacement) + " " + side(marked.displacement) +
          " ausgelenkt. Auf dem Hinweg hatte der Stoß es nach rechts ausgelenkt; von der Wand kommt die Auslenkung " +
          "umgekehrt zurück. Die Dichte kehrt sich dabei nicht um: vorn im zurücklaufenden Stoß sind die Teilchen wieder " +
          "dichter zusammen – eine Verdichtung kommt von der Wand als Verdichtung zurück (das Diagramm der Dichte zeigt es)."};
      },
    },
    {
      title: "Der Stoß an der Membran", grades: "8–9", scene: "ende=membran&quelle=rechts&bild=20", until: 39,
      question: "Derselbe Stoß läuft diesmal auf eine Membran zu statt auf eine Wand. " +
                "Wo ist das blaue Teilchen in Bild 39? Zeige die Stelle in der Reihe.",
      predict: {kind: "ort", tolerance: 14},
      observe: "Beobachte den Stoß an der Membran und das blaue Teilchen bis Bild 39.",
      answer: frames => {
        const marked = markedIn(frames, 39);
        return {value: marked.value, frame: marked.frame, explanation:
          "Gemessen: In Bild 39 ist das blaue Teilchen " + pixels(marked.displacement) + " von seiner Ruhelage entfernt: " +
          "es ist in Ruhe. Die Membran gibt die Bewegung weiter – der Stoß läuft durch sie hindurch hinaus und kommt " +
          "nicht zurück. An der Wand dagegen wird er zurückgeworfen."};
      },
    },
    {
      title: "Langsamer gestellt", grades: "7–8", scene: "ende=wand&quelle=rechts&ms=256&bild=5", until: 28,
      question: "Die Geschwindigkeit ist auf 256 ms pro Bild gestellt: jedes Bild steht achtmal so lange wie sonst. " +
                "Nach wie vielen Bildern bewegt sich das letzte Teilchen vor der Wand zum ersten Mal?",
      predict: {kind: "zahl", unit: "Bilder", tolerance: 1, digits: 0},
      observe: "Zähle die Bilder, bis sich das Teilchen vor der Wand bewegt.",
      answer: frames => framesToTheWall(frames, "Das sind so viele Bilder wie bei jeder anderen Geschwindigkeit: die " +
        "Einstellung ändert nur, wie lange ein Bild steht (hier " + frames.at(frames.start).delayMs + " ms), nicht, wie weit " +
        "der Stoß in einem Bild kommt. Die Animation läuft langsamer, der Schall im Modell nicht."),
    },
    {
      title: "Die Periode", grades: "9–10", scene: "quelle=sinus&bild=1", until: 40,
      question: "Die Schallquelle schwingt als Sinus hin und her. Wie viele Bilder dauert eine volle Schwingung der " +
                "Schallquelle (die Periode)?",
      predict: {kind: "zahl", unit: "Bilder", tolerance: 1, digits: 1},
      observe: "Beobachte die Schallquelle links (Teilchen 0): von ganz rechts bis wieder ganz rechts. Das Diagramm " +
               "„Auslenkung über der Zeit“ hilft beim Zählen.",
      answer: frames => {
        const value = meanStep(risings(sourceFrom(frames, frames.start, frames.until)));
        return {value, frame: 40, explanation:
          "Gemessen: Eine volle Schwingung der Schallquelle dauert " + german(value, 1) + " Bilder, keine ganze Zahl von " +
          "Bildern: die Schallquelle ist nicht in jedem Bild am selben Punkt ihrer Schwingung. Bei " +
          frames.at(frames.start).delayMs + " ms pro Bild dauert sie " + german(value * frames.at(frames.start).delayMs / 1000, 2) +
          " s – im Modell, nicht in der Wirklichkeit."};
      },
    },
    {
      title: "Die Wellenlänge", grades: "9–10", scene: "quelle=sinus&bild=8", until: 40,
      question: "Die Schallquelle schwingt als Sinus; die Welle läuft in die Reihe. Wie viele Teilchenabstände liegen " +
                "zwischen zwei benachbarten Verdichtungen (die Wellenlänge), wenn die Welle die ganze Reihe erreicht hat?",
      predict: {kind: "zahl", unit: "Teilchenabstände", tolerance: 1.5, digits: 1},
      observe: "Beobachte bis Bild 40 und miss im Bild oder im Diagramm „Dichte entlang der Reihe“.",
      answer: frames => {
        const frame = frames.at(40), wavelength = meanStep(risings(Array.from(frame.u)));
        const period = meanStep(risings(sourceFrom(frames, frames.start, frames.until)));
        return {value: wavelength, frame: 40, explanation:
          "Gemessen in Bild 40: " + german(wavelength, 1) + " Teilchenabstände von einer Verdichtung zur nächsten. " +
          "Eine Schwingung der Schallquelle dauert " + german(period, 1) + " Bilder, und in jedem Bild wandert die Welle " +
          "ein Teilchen weiter: so viele Bilder eine Schwingung dauert, so viele Teilchenabstände ist die Welle lang."};
      },
    },
    {
      title: "Wo ist die Verdichtung?", grades: "8–9", scene: "ende=wand&quelle=rechts&bild=14", until: 20,
      question: "In Bild 14 sind die Teilchen vorn im Stoß dichter zusammen als in Ruhe: eine Verdichtung. " +
                "Wo ist die Verdichtung in Bild 20? Zeige die Stelle, an der die Teilchen am dichtesten sind.",
      predict: {kind: "ort", tolerance: 28},
      observe: "Beobachte die Verdichtung bis Bild 20; das Diagramm „Dichte entlang der Reihe“ zeigt sie als Berg.",
      answer: frames => {
        const most = pairIn(frames, 20, 1);
        return {value: most.value, frame: 20, explanation:
          "Gemessen: In Bild 20 sind die Teilchen " + most.pair + " und " + (most.pair + 1) + " am dichtesten zusammen (" +
          pixels(most.distance) + " statt " + frames.at(20).spacing + " Pixel Abstand). " +
          travelled(frames, 20, 1) + " Die Verdichtung wandert mit dem Stoß ein Teilchen pro Bild nach rechts."};
      },
    },
    {
      title: "Ein Stoß nach links", grades: "8–9", scene: "ende=wand&quelle=links&bild=14", until: 20,
      question: "Die Schallquelle hat die Teilchen nach links gezogen. Wo sind die Teilchen in Bild 20 am weitesten " +
                "auseinander (die Verdünnung)? Zeige die Stelle.",
      predict: {kind: "ort", tolerance: 28},
      observe: "Beobachte bis Bild 20; im Diagramm „Dichte entlang der Reihe“ ist die Verdünnung ein Tal.",
      answer: frames => {
        const most = pairIn(frames, 20, -1);
        return {value: most.value, frame: 20, explanation:
          "Gemessen: In Bild 20 sind die Teilchen " + most.pair + " und " + (most.pair + 1) + " am weitesten auseinander (" +
          pixels(most.distance) + " statt " + frames.at(20).spacing + " Pixel Abstand). " + travelled(frames, 20, -1) +
          " Ein Stoß nach links schickt vorn " +
          "eine Verdünnung durch die Reihe, ein Stoß nach rechts eine Verdichtung; beide wandern ein Teilchen pro Bild."};
      },
    },
    {
      title: "Ein Ohr hinter der Wand", grades: "9–10", scene: "ende=wand&quelle=sinus&bild=2", until: 50, hearing: true,
      question: "Hinter der Wand ist ein Ohr („Hören“ ist an; ein Klick auf die Seite startet den Ton). Wie viele Pixel weit " +
                "bewegt sich das letzte Teilchen, das an der Wand, höchstens, wenn die Welle dort ankommt?",
      predict: {kind: "zahl", unit: PIXELS, tolerance: 0.5, digits: 1},
      observe: "Beobachte das letzte Teilchen an der Wand bis Bild 50, und hör zu.",
      answer: frames => {
        let most = 0;
        for (let n = frames.start; n <= frames.until; n++) most = Math.max(most, Math.abs(frames.at(n).u[frames.at(n).lastIndex]));
        return {value: most, frame: 50, explanation:
          "Gemessen: bis Bild 50 höchstens " + pixels(most) + ". Die Wand gibt nicht nach: das Teilchen an ihr " +
          "bleibt in Ruhe. Hinter der Wand kommt keine Bewegung an, das Ohr hört nichts; die Welle wird an der Wand " +
          "zurückgeworfen. Mit der Membran schwingt das letzte Teilchen mit, und das Ohr hört den Ton."};
      },
    },
    {
      title: "Ein Zug an der Wand", grades: "8–9", scene: "ende=wand&quelle=links&bild=39", from: 20, until: 39,
      question: "Die Schallquelle hat die Teilchen nach links gezogen; die Bewegung läuft auf die Wand zu und wird dort " +
                "zurückgeworfen. Wie sieht die Reihe in Bild 39 aus? Wähle einen Streifen.",
      predict: {kind: "streifen", tolerance: 0, choices: WALL_STRIPS},
      observe: "Beobachte bis Bild 39, wie die Bewegung an der Wand umkehrt.",
      answer: frames => {
        const u = frames.at(39).u, moved = [];
        for (let i = 1; i < u.length - 1; i++) if (Math.abs(u[i]) > MOVES) moved.push(i);
        const most = moved.reduce((a, b) => Math.abs(u[b]) > Math.abs(u[a]) ? b : a);
        return {value: WALL_STRIPS.indexOf(null), frame: 39, explanation:
          "Gemessen: In Bild 39 sind die Teilchen " + moved[0] + " bis " + moved[moved.length - 1] + " " + side(u[most]) +
          " ausgelenkt, am weitesten Teilchen " + most + " (" + pixels(u[most]) + "). Auf dem Hinweg hatte der Zug sie nach " +
          "links ausgelenkt: von der Wand kommt die Auslenkung umgekehrt zurück. Die Dichte kehrt sich dabei nicht um: vorn " +
          "im zurücklaufenden Zug sind die Teilchen weiter auseinander als in Ruhe – eine Verdünnung kommt von der Wand als " +
          "Verdünnung zurück. Der Streifen mit der Auslenkung nach links zeigt sie nicht umgekehrt, der mit allen Teilchen " +
          "in Ruhe eine Reihe, aus der die Bewegung verschwunden ist: so wäre es ohne Schallempfänger."};
      },
    },
  ];
  Module.taskList = TASKS;
})();
