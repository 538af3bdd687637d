// The four ways to predict in a task (tasks.js), each by mouse, finger, pen and keys, with German
// names for screen readers: a number typed; a place pointed at in the row (the band of the
// program's picture of the task's first frame); one of three or four strips of the row chosen (the
// right one the program's own picture of the frame asked for, the others the program's drawing of
// the same frame with the particles displaced as the task says); a curve sketched on an empty
// graph (the marked particle's displacement over the frames asked for). Each shows the prediction
// locked, and, once the run has come to the answer, beside or over what happened. Runs before the
// program starts, before tasks.js.

/**
 * What is predicted, ready to lock: the value (a number, a place in picture pixels, a strip's
 * index), a curve's values at each frame asked for (then `prediction` is 0), and it in words.
 * @typedef {{prediction: number, curve?: number[], text: string}} Predicted
 */
/**
 * The band of the picture and the kept frame that show what happened.
 * @typedef {{band: ImageData, frame: KeptFrame}} SeenFrame
 */
/**
 * A way to predict, made in its box for the task open.
 * @typedef {object} Predictor
 * @property {() => Predicted | null} predicted What is predicted now; null while nothing is.
 * @property {() => string} unreadable What is wrong with the pupil's input, "" where nothing is.
 * @property {(result: TaskResult | undefined) => void} show Shows the prediction; once there is a result it is locked.
 * @property {(box: HTMLElement, result: TaskResult, seen: SeenFrame | null) => void} compare Draws the prediction
 *   beside or over what happened (into `box`, which holds the words of the comparison already).
 * @property {(result: TaskResult) => string} verdict What follows "Richtig" or "Daneben".
 */
/**
 * The ways to predict (Module.taskPredictions).
 * @typedef {object} TaskPredictions
 * @property {(box: HTMLElement, task: PreparedTask, start: number, result: TaskResult | undefined,
 *             changed: () => void) => Predictor} make The way `task` asks for, in `box`; `changed` is called
 *   whenever the prediction changes.
 * @property {(task: PreparedTask, answer: TaskAnswer, frame: KeptFrame, start: number) => string} answerText
 *   What happened, in words.
 * @property {(result: TaskResult, answer: TaskAnswer) => number} apart How far the prediction is from the answer,
 *   in the units of the task's tolerance.
 */

(() => {
  "use strict";
  const keptFrames = Module.keptFrames, element = Module.page.element, numeral = Module.page.numeral, say = Module.page.say;
  const TICK = {height: 6, gap: 2};  // the rest places' ticks under the row's band, picture pixels
  const MARKS = {predicted: "#e07000", observed: "#008a00"};  // dashed and solid lines
  const KEY_STEP = 2;  // picture pixels a key moves the place by (Page keys: a particle's spacing)
  const LETTERS = "ABCD";
  const MOVES = 0.5;  // pixels from rest: a particle this far from its rest position has moved
  // The graph: its height in CSS pixels, its words' size to the panel's, the pixels of displacement a key moves by.
  const CURVE = {height: 190, text: 0.8, keyStep: 1, pageStep: 5};

  const STYLE = `
    #tasks .task-row { display: flex; align-items: center; min-height: var(--finger); touch-action: none; cursor: crosshair; }
    #tasks .task-row canvas, #tasks .task-compare canvas, #tasks .task-strip canvas { display: block; width: 100%;
      background: #fff; }
    #tasks .task-strip { display: grid; grid-template-columns: auto auto minmax(0, 1fr); align-items: center; gap: 2px 8px;
      margin: 4px 0; padding: 3px 4px; border: 3px solid transparent; border-radius: 4px; cursor: pointer; }
    #tasks .task-strip.task-chosen { border-color: ${MARKS.predicted}; }
    #tasks .task-strip input { margin: 0; width: 1.2em; height: 1.2em; }
    #tasks .task-curve { display: block; width: 100%; height: ${CURVE.height}px; touch-action: none; cursor: crosshair; }
    #tasks .task-legend span { margin-right: 1em; }
    #tasks .task-caption { margin: 6px 0 2px; }`;
  Module.page.addStyle(STYLE);

  // A displacement in words: how many pixels which way.
  /** @param {number} value */
  const displaced = value => say(value < 0 ? "displaced.left" : "displaced.right", {pixels: numeral(Math.abs(value), 0)});

  // -- Places in the row: the band of a frame's picture with the rest places' ticks under it, and
  // lines where the prediction and what happened are.
  /** @type {(canvas: HTMLCanvasElement, band: ImageData, frame: KeptFrame, marks: Array<[number, string]>) => void} */
  const drawRow = (canvas, band, frame, marks) => {
    canvas.width = band.width;
    canvas.height = band.height + TICK.gap + TICK.height;
    const c = /** @type {CanvasRenderingContext2D} */ (canvas.getContext("2d"));
    c.fillStyle = "#fff";
    c.fillRect(0, 0, canvas.width, canvas.height);
    c.putImageData(band, 0, 0);
    c.fillStyle = "#000";
    for (let i = 0; i <= frame.lastIndex; i++)
      c.fillRect(Math.round(keptFrames.restPlace(frame, i)), band.height + TICK.gap, 1, TICK.height);
    for (const mark of marks) {
      c.strokeStyle = mark[1];
      c.lineWidth = 3;
      c.setLineDash(mark[1] === MARKS.predicted ? [5, 3] : []);
      c.beginPath();
      c.moveTo(mark[0], 0);
      c.lineTo(mark[0], canvas.height);
      c.stroke();
    }
  };
  // A place in words: by the rest position of the nearest particle in `frame`.
  /** @type {(place: number, frame: KeptFrame) => string} */
  const placeText = (place, frame) => {
    const i = Math.min(Math.max(Math.round((place - keptFrames.restPlace(frame, 0)) / frame.spacing), 0), frame.lastIndex);
    const off = place - keptFrames.restPlace(frame, i);
    return Math.abs(off) < 1 ? say("place.at-rest-place", {particle: i})
      : say(off < 0 ? "place.left-of" : "place.right-of", {pixels: numeral(Math.abs(off), 0), particle: i});
  };
  /** @type {(box: HTMLElement) => void} */
  const legend = box => {
    const words = element("p", {className: "task-legend"}, box);
    element("span", {textContent: say("tasks.legend.predicted")}, words).style.color = MARKS.predicted;
    element("span", {textContent: say("tasks.legend.observed")}, words).style.color = MARKS.observed;
  };

  /** @type {(task: PreparedTask, value: number) => string} */
  const numberText = (task, value) => task.predict.kind !== "zahl" ? ""
    : numeral(value, task.predict.digits) + (task.predict.unit ? " " + task.predict.unit : "");

  // -- A number, typed.
  /** @type {TaskPredictions["make"]} */
  const byNumber = (box, task, start, result, changed) => {
    let value = result ? result.prediction : NaN;
    const unit = task.predict.kind === "zahl" ? task.predict.unit : "";
    const label = element("label", {textContent: say("tasks.prediction") + " "}, box);
    const input = element("input", {id: "task-number", className: "task-number", type: "text", inputMode: "decimal",
                                    autocomplete: "off"}, label);
    if (unit) label.append(" " + unit);
    input.addEventListener("input", () => {
      const text = input.value.trim().replace(",", ".");
      value = /^-?\d+(\.\d+)?$/.test(text) ? Number(text) : NaN;
      changed();
    });
    return {
      predicted: () => Number.isNaN(value) ? null : {prediction: value, text: numberText(task, value)},
      unreadable: () => Number.isNaN(value) && input.value.trim() ? say("tasks.number.unreadable") : "",
      show: locked => {
        input.disabled = !!locked;
        if (locked) input.value = numeral(locked.prediction, 6);
      },
      compare: () => {},
      verdict: result => say("tasks.number.allowed", {from: numeral((result.observed || 0) - task.predict.tolerance, 2),
                                                      to: numeral((result.observed || 0) + task.predict.tolerance, 2),
                                                      unit: unit ? " " + unit : ""}),
    };
  };

  // -- A place, pointed at in the row as the program drew it in the first frame.
  /** @type {TaskPredictions["make"]} */
  const byPlace = (box, task, start, result, changed) => {
    const first = /** @type {KeptFrame} */ (keptFrames.at(start)), band = /** @type {ImageData} */ (keptFrames.band(start));
    let place = result ? result.prediction : NaN;
    element("p", {className: "task-where", textContent: say("tasks.place.how")}, box);
    const row = element("div", {className: "task-row", id: "task-place", tabIndex: 0}, box);
    row.setAttribute("role", "slider");
    row.setAttribute("aria-label", say("tasks.place.name"));
    row.setAttribute("aria-valuemin", "0");
    row.setAttribute("aria-valuemax", String(band.width - 1));
    const canvas = element("canvas", {}, row);
    canvas.setAttribute("aria-hidden", "true");  // the slider's text says it
    let locked = false;
    /** @param {number} at */
    const choose = at => {
      if (locked) return;
      place = Math.min(Math.max(Math.round(at), 0), band.width - 1);
      changed();
    };
    /** @param {PointerEvent} event */
    const fromPointer = event => {
      const box = canvas.getBoundingClientRect();
      choose((event.clientX - box.left) / box.width * band.width);
    };
    row.addEventListener("pointerdown", event => {
      row.setPointerCapture(event.pointerId);
      fromPointer(event);
    });
    row.addEventListener("pointermove", event => {
      if (event.buttons) fromPointer(event);
    });
    row.addEventListener("keydown", event => {
      const from = Number.isNaN(place) ? band.width / 2 : place;
      /** @type {Record<string, number>} */
      const moves = {ArrowLeft: from - KEY_STEP, ArrowDown: from - KEY_STEP, ArrowRight: from + KEY_STEP, ArrowUp: from + KEY_STEP,
                     PageDown: from - first.spacing, PageUp: from + first.spacing, Home: 0, End: band.width - 1};
      if (!(event.key in moves)) return;
      event.preventDefault();
      choose(Number.isNaN(place) ? from : moves[event.key]);  // the first key puts the place in the middle
    });
    return {
      predicted: () => Number.isNaN(place) ? null : {prediction: place, text: placeText(place, first)},
      unreadable: () => "",
      show: result => {
        locked = !!result;
        row.setAttribute("aria-disabled", String(locked));
        drawRow(canvas, band, first, Number.isNaN(place) ? [] : [[place, MARKS.predicted]]);
        if (Number.isNaN(place)) row.removeAttribute("aria-valuenow");
        else row.setAttribute("aria-valuenow", String(place));
        row.setAttribute("aria-valuetext", Number.isNaN(place) ? say("tasks.place.none") : placeText(place, first));
      },
      compare: (box, result, seen) => {
        if (!seen) return;
        const canvas = element("canvas", {}, box);
        canvas.setAttribute("aria-hidden", "true");  // the lines above say it
        drawRow(canvas, seen.band, seen.frame, [[result.prediction, MARKS.predicted], [result.observed || 0, MARKS.observed]]);
        legend(box);
      },
      verdict: result => say("tasks.place.apart", {pixels: numeral(result.apart, 0), allowed: numeral(task.predict.tolerance, 1)}),
    };
  };

  // -- One of a few strips of the row in the frame asked for, made once for the task open: the
  // choices' displacements and bands, drawn while that frame is kept (the task's scene runs to it).
  // A strip in words: which particles are displaced, and the one displaced most.
  /** @type {(u: ArrayLike<number>) => string} */
  const stripText = u => {
    const moved = [];
    for (let i = 1; i < u.length - 1; i++) if (Math.abs(u[i]) > MOVES) moved.push(i);
    if (!moved.length) return say("tasks.strip.at-rest");
    const most = moved.reduce((a, b) => Math.abs(u[b]) > Math.abs(u[a]) ? b : a);
    return say("tasks.strip.moved", {first: moved[0], last: moved[moved.length - 1], most, displaced: displaced(u[most])});
  };
  /** @type {{task: PreparedTask | null, strips: Array<{u: ArrayLike<number>, band: ImageData}>}} */
  let stripsMade = {task: null, strips: []};
  /** @param {PreparedTask} task */
  const stripsOf = task => {
    if (stripsMade.task !== task && task.predict.kind === "streifen") {
      const frame = /** @type {KeptFrame} */ (keptFrames.at(task.until));
      stripsMade = {task, strips: task.predict.choices.map(choice => {
        const u = choice ? choice(frame.u) : frame.u;
        return {u, band: /** @type {ImageData} */ (choice ? keptFrames.band(task.until, u) : keptFrames.band(task.until))};
      })};
    }
    return stripsMade.strips;
  };
  /** @type {(box: HTMLElement, caption: string, band: ImageData, frame: KeptFrame) => void} */
  const captionedStrip = (box, caption, band, frame) => {
    element("p", {className: "task-caption", textContent: caption}, box);
    const canvas = element("canvas", {}, box);
    canvas.setAttribute("aria-hidden", "true");  // the caption says it
    drawRow(canvas, band, frame, []);
  };
  /** @type {TaskPredictions["make"]} */
  const byStrip = (box, task, start, result, changed) => {
    const strips = stripsOf(task), first = /** @type {KeptFrame} */ (keptFrames.at(start));
    let chosen = result ? result.prediction : NaN;
    element("p", {className: "task-where", textContent: say("tasks.strip.how")}, box);
    const group = element("div", {id: "task-strips"}, box);
    group.setAttribute("role", "radiogroup");
    group.setAttribute("aria-label", say("tasks.strip.name", {frame: task.until}));
    const choices = strips.map((strip, k) => {
      const label = element("label", {className: "task-strip"}, group);
      const input = element("input", {type: "radio", name: "task-strip", id: "task-strip-" + k, value: String(k)}, label);
      element("span", {textContent: LETTERS[k]}, label);
      const canvas = element("canvas", {}, label);
      canvas.setAttribute("aria-hidden", "true");  // its words for screen readers follow
      drawRow(canvas, strip.band, first, []);
      element("span", {className: "for-screen-readers", textContent: ": " + stripText(strip.u)}, label);
      input.addEventListener("change", () => {
        if (!input.checked) return;
        chosen = k;
        changed();
      });
      return {label, input};
    });
    /** @param {number} k */
    const letter = k => say("tasks.strip", {letter: LETTERS[k]});
    return {
      predicted: () => Number.isNaN(chosen) ? null : {prediction: chosen, text: letter(chosen)},
      unreadable: () => "",
      show: locked => choices.forEach((choice, k) => {
        choice.input.disabled = !!locked;
        choice.input.checked = k === chosen;
        choice.label.classList.toggle("task-chosen", k === chosen);
      }),
      compare: (box, result, seen) => {
        if (!seen) return;
        captionedStrip(box, say("tasks.strip.chosen", {strip: letter(result.prediction)}), strips[result.prediction].band, seen.frame);
        captionedStrip(box, say("tasks.strip.observed", {frame: seen.frame.number}), seen.band, seen.frame);
      },
      verdict: result => say("tasks.strip.verdict", {strip: letter(result.observed || 0), frame: result.frame}),
    };
  };

  // -- A curve, sketched: the marked particle's displacement over the frames from the start to the
  // frame asked for, on a graph whose height is the task's range. Parts not drawn are filled in
  // between the parts drawn (and held flat before the first and after the last).
  /** @type {(values: Array<number | null>) => number[]} */
  const filledIn = values => {
    const drawn = values.flatMap((v, k) => v === null ? [] : [k]);
    return values.map((v, k) => {
      if (v !== null) return v;
      const after = drawn.find(d => d > k), before = drawn.filter(d => d < k).pop();
      if (before === undefined) return /** @type {number} */ (values[/** @type {number} */ (after)]);
      if (after === undefined) return /** @type {number} */ (values[before]);
      const a = /** @type {number} */ (values[before]), b = /** @type {number} */ (values[after]);
      return a + (b - a) * (k - before) / (after - before);
    });
  };
  // A curve in words: where it is displaced most, and where it ends.
  /** @type {(values: number[], start: number) => string} */
  const curveText = (values, start) => {
    const most = values.reduce((a, v, k) => Math.abs(v) > Math.abs(values[a]) ? k : a, 0), last = values[values.length - 1];
    if (Math.abs(values[most]) < MOVES) return say("tasks.curve.at-rest");
    return say(Math.abs(last) < MOVES ? "tasks.curve.back" : "tasks.curve.not-back",
               {most: start + most, displaced: displaced(values[most]), last: start + values.length - 1, end: displaced(last)});
  };
  /** @type {(canvas: HTMLCanvasElement, task: PreparedTask, start: number, curves: Array<[Array<number | null>, string]>,
   *          cursor: number) => Plot} */
  const drawCurves = (canvas, task, start, curves, cursor) => {
    const range = task.predict.kind === "kurve" ? task.predict.range : 1, ratio = window.devicePixelRatio || 1;
    const width = Math.max(canvas.clientWidth, 100), height = CURVE.height;
    const text = Math.max(11, Math.round(CURVE.text * parseFloat(getComputedStyle(canvas).fontSize)));
    canvas.width = Math.round(width * ratio);
    canvas.height = Math.round(height * ratio);
    const c = /** @type {CanvasRenderingContext2D} */ (canvas.getContext("2d"));
    const graph = Module.plot.axes(c, {width, height, ratio, text}, {min: start, max: task.until, title: [say("axis.frame")]},
                                   {min: -range, max: range, title: [say("axis.displacement.right"), say("axis.displacement")]},
                                   []);
    c.lineWidth = 3;
    for (const curve of curves) {
      c.strokeStyle = curve[1];
      c.setLineDash(curve[1] === MARKS.predicted ? [6, 4] : []);
      c.beginPath();
      curve[0].forEach((v, k) => {
        if (v !== null) c.lineTo(graph.px(start + k), graph.py(v));
      });
      c.stroke();
    }
    if (cursor >= 0) {
      c.setLineDash([]);
      c.lineWidth = 1;
      c.strokeStyle = "#000";
      c.beginPath();
      c.moveTo(graph.px(start + cursor), graph.box.top);
      c.lineTo(graph.px(start + cursor), graph.box.bottom);
      c.stroke();
    }
    return graph;
  };
  /** @type {TaskPredictions["make"]} */
  const byCurve = (box, task, start, result, changed) => {
    const range = task.predict.kind === "kurve" ? task.predict.range : 1;
    /** @type {Array<number | null>} */
    const sketch = result && result.curve ? result.curve.slice() : new Array(task.until - start + 1).fill(null);
    let cursor = 0, locked = false, focused = false;
    element("p", {className: "task-where", textContent: say("tasks.curve.how")}, box);
    const canvas = element("canvas", {id: "task-curve", className: "task-curve", tabIndex: 0}, box);
    canvas.setAttribute("role", "slider");
    canvas.setAttribute("aria-label", say("tasks.curve.name", {first: start, last: task.until}));
    canvas.setAttribute("aria-valuemin", String(-range));
    canvas.setAttribute("aria-valuemax", String(range));
    /** @type {Plot | null} */
    let graph = null;
    const draw = () => {
      graph = drawCurves(canvas, task, start, [[sketch, MARKS.predicted]], focused && !locked ? cursor : -1);
      const v = sketch[cursor];
      if (v === null) canvas.removeAttribute("aria-valuenow");
      else canvas.setAttribute("aria-valuenow", String(v));
      canvas.setAttribute("aria-valuetext", say("tasks.curve.value", {frame: start + cursor, value: v === null
        ? say("tasks.curve.not-drawn") : Math.abs(v) < MOVES ? say("tasks.curve.rest") : displaced(v)}));
    };
    new ResizeObserver(draw).observe(canvas);
    /** @type {(k: number, v: number) => void} */
    const put = (k, v) => {
      sketch[k] = Math.round(Math.min(Math.max(v, -range), range) * 10) / 10;
    };
    let last = -1;  // the frame the pointer drew at last while pressed: the frames between are drawn too
    /** @param {PointerEvent} event */
    const fromPointer = event => {
      if (locked || !graph) return;
      const box = canvas.getBoundingClientRect();
      const k = Math.min(Math.max(Math.round(graph.xAt(event.clientX - box.left)) - start, 0), sketch.length - 1);
      const v = graph.yAt(event.clientY - box.top), from = last < 0 ? k : last, was = last < 0 ? v : sketch[last] || 0;
      for (let j = Math.min(from, k); j <= Math.max(from, k); j++) put(j, from === k ? v : was + (v - was) * (j - from) / (k - from));
      cursor = last = k;
      changed();
    };
    canvas.addEventListener("pointerdown", event => {
      canvas.setPointerCapture(event.pointerId);
      last = -1;
      fromPointer(event);
    });
    canvas.addEventListener("pointermove", event => {
      if (event.buttons) fromPointer(event);
    });
    canvas.addEventListener("pointerup", () => {
      last = -1;
    });
    canvas.addEventListener("keydown", event => {
      if (locked) return;
      const v = sketch[cursor] === null ? 0 : /** @type {number} */ (sketch[cursor]);
      /** @type {Record<string, () => void>} */
      const moves = {
        ArrowLeft: () => { cursor = Math.max(cursor - 1, 0); }, ArrowRight: () => { cursor = Math.min(cursor + 1, sketch.length - 1); },
        Home: () => { cursor = 0; }, End: () => { cursor = sketch.length - 1; },
        ArrowUp: () => put(cursor, v + CURVE.keyStep), ArrowDown: () => put(cursor, v - CURVE.keyStep),
        PageUp: () => put(cursor, v + CURVE.pageStep), PageDown: () => put(cursor, v - CURVE.pageStep),
      };
      if (!(event.key in moves)) return;
      event.preventDefault();
      moves[event.key]();
      changed();
    });
    for (const type of ["focus", "blur"])
      canvas.addEventListener(type, () => {
        focused = type === "focus";
        draw();
      });
    return {
      predicted: () => {
        if (sketch.every(v => v === null)) return null;
        const curve = filledIn(sketch);
        return {prediction: 0, curve, text: say("tasks.curve", {curve: curveText(curve, start)})};
      },
      unreadable: () => "",
      show: result => {
        locked = !!result;
        canvas.setAttribute("aria-disabled", String(locked));
        if (result && result.curve) sketch.splice(0, sketch.length, ...result.curve);
        draw();
      },
      compare: (box, result) => {
        if (!result.curve || !result.seenCurve) return;
        const compared = element("canvas", {className: "task-curve"}, box);
        compared.setAttribute("aria-hidden", "true");  // the words above say it
        const curves = /** @type {Array<[number[], string]>} */ ([[result.seenCurve, MARKS.observed], [result.curve, MARKS.predicted]]);
        new ResizeObserver(() => drawCurves(compared, task, start, curves, -1)).observe(compared);
        legend(box);
      },
      verdict: result => say("tasks.curve.apart", {pixels: numeral(result.apart, 1), allowed: numeral(task.predict.tolerance, 1)}),
    };
  };

  const MAKERS = {zahl: byNumber, ort: byPlace, streifen: byStrip, kurve: byCurve};
  Module.taskPredictions = {
    make: (box, task, start, result, changed) => MAKERS[task.predict.kind](box, task, start, result, changed),
    answerText: (task, answer, frame, start) =>
      task.predict.kind === "zahl" ? numberText(task, answer.value)
      : task.predict.kind === "ort" ? placeText(answer.value, frame)
      : task.predict.kind === "streifen" ? say("tasks.strip", {letter: LETTERS[answer.value]}) + ", " + stripText(frame.u)
      : say("tasks.curve", {curve: curveText(answer.curve || [], start)}),
    apart: (result, answer) => {
      if (!result.curve || !answer.curve) return Math.abs(result.prediction - answer.value);
      const seen = answer.curve;
      return result.curve.reduce((sum, v, k) => sum + Math.abs(v - seen[k]), 0) / seen.length;
    },
  };
})();
