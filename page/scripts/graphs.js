// The page's four graphs of the frame shown, read from the program's kept frames: the marked
// particle's displacement over time, the displacement and the density along the row, and a
// position-time picture. What each shows, what lies under a point of it, and how it is drawn with
// the marks that pointing at the graphs sets (the particle and the frame pointed at, the points
// picked, a second particle); the panel that holds them (panel.js) sizes them and says when to draw,
// graph_pointing.js sets the marks. Runs before the program starts.

/**
 * The frames from first to last.
 * @typedef {{first: number, last: number}} FrameWindow
 */
/**
 * What the graphs show of frame `shown` (see viewOf): the newest frame, the first picture's
 * renewed() (its record names other frames by the same numbers when it changes), the frame shown
 * (null where not kept), the time graph's and the position-time picture's windows of frames; the
 * second picture's run where it runs beside the first (else null), its frame shown, its renewed()
 * (-1 for none) and its end's label ("" for none); the scales (displacement, compression and
 * rarefaction) and the row's measures.
 * @typedef {object} GraphView
 * @property {number} shown
 * @property {number} newest
 * @property {number} renewed
 * @property {KeptFrame | null} frame
 * @property {FrameWindow} series
 * @property {FrameWindow} trace
 * @property {KeptFrames | null} compared
 * @property {KeptFrame | null} comparedFrame
 * @property {number} comparedKey
 * @property {string} comparedEnd
 * @property {number} displacement
 * @property {number} compressed
 * @property {number} rarefied
 * @property {number} lastIndex
 * @property {number} marked
 * @property {number} spacing
 * @property {number} originX
 */
/**
 * The largest values in the frames of the graphs' windows, and the row's measures, as taken up to
 * frame upTo; `key` names the windows and the runs they were taken of.
 * @typedef {object} GraphExtremes
 * @property {string} key
 * @property {number} upTo
 * @property {number} displacement
 * @property {number} compressed
 * @property {number} rarefied
 * @property {number} lastIndex
 * @property {number} marked
 * @property {number} spacing
 * @property {number} originX
 */
/**
 * What lies under a point of a graph: a particle (-1 for none), a frame (0 for none), the value
 * there and its readout in German.
 * @typedef {{particle: number, frame: number, value: number, text: string}} GraphPoint
 */
/**
 * The marks that pointing at the graphs sets (see marks).
 * @typedef {object} GraphMarks
 * @property {number} particle
 * @property {number} frame
 * @property {GraphPoint[]} points
 * @property {string} pointsOn
 * @property {number} second
 * @property {number} version
 */
/**
 * The series a graph last drew (Module.graphsDrawn): the time graph's frames and the values of the
 * marked particle, the second particle and the second picture's run (null where a frame has none).
 * @typedef {object} TimeSeriesDrawn
 * @property {number[]} frames
 * @property {Array<number | null>} values
 * @property {number} second
 * @property {Array<number | null>} secondValues
 * @property {Array<number | null>} comparedValues
 */
/**
 * The displacements along the row, and the second picture's.
 * @typedef {{values: number[], comparedValues: number[]}} RowDrawn
 */
/**
 * The density changes along the row.
 * @typedef {{values: number[]}} DensityDrawn
 */
/**
 * The frames the position-time picture goes through.
 * @typedef {FrameWindow} TraceDrawn
 */
/**
 * The series of one graph.
 * @typedef {TimeSeriesDrawn | RowDrawn | DensityDrawn | TraceDrawn} GraphSeries
 */
/**
 * The frame a graph shows as last drawn and the note over it.
 * @typedef {{frame: number, note: string}} GraphShown
 */
/**
 * The series last drawn, by graph (each missing before its graph is drawn).
 * @typedef {{zeitverlauf?: GraphShown & TimeSeriesDrawn, auslenkung?: GraphShown & RowDrawn,
 *            dichte?: GraphShown & DensityDrawn, "ort-zeit"?: GraphShown & TraceDrawn}} GraphsDrawn
 */
/**
 * What a graph shows and how it is drawn (see GRAPH_KINDS).
 * @typedef {object} GraphKind
 * @property {(plot: Plot, p: GraphPoint) => [number, number]} place
 * @property {(view: GraphView) => PlotAxis} x
 * @property {(view: GraphView) => PlotAxis} y
 * @property {(view: GraphView) => LegendWord[]} legend
 * @property {(view: GraphView) => FrameWindow} [frames]
 * @property {(ras: Raster, plot: Plot, view: GraphView, from: number, to: number) => void} [extend]
 * @property {(ras: Raster, plot: Plot, view: GraphView) => void} [marks]
 * @property {(plot: Plot, view: GraphView, x: number, y: number) => GraphPoint | null} at
 * @property {(a: GraphPoint, b: GraphPoint, view: GraphView) => string} between
 * @property {(view: GraphView) => GraphSeries} record
 * @property {(c: CanvasRenderingContext2D, plot: Plot, view: GraphView, words: DrawnWord[]) => void} onSave
 */
/**
 * A time graph's kind: with the frames its curves go through and how to draw them on.
 * @typedef {GraphKind & Required<Pick<GraphKind, "frames" | "extend">>} TimeGraphKind
 */
/**
 * The note over a graph's plot, at its top, on its left or its right.
 * @typedef {{text: string, onLeft: boolean}} GraphNote
 */
/**
 * A readout on a graph (graph_pointing.js): its text, its side, whether a screen reader tells it,
 * and a key that says all of it.
 * @typedef {{text: string, onLeft: boolean, spoken?: boolean, key: string}} GraphReadout
 */
/**
 * Where the mouse, pen or finger rests on a graph: CSS pixels of its canvas, and the frame it was
 * read in.
 * @typedef {{x: number, y: number, frame: number}} PointerPlace
 */
/**
 * One of the graphs: its name and caption; its canvas and the canvas's context (made by panel.js);
 * its size in CSS pixels, device pixels per CSS pixel and its texts' height (set by size; the
 * texts 11 pixels high where not given); and as it was last drawn: the key of its axes, the frame
 * its curves reach, its plot, the raster shown and the ground under the marks, where its note lies
 * and the note, the view and the words on it. The pointing (graph_pointing.js) adds the readout's
 * element, the point the keyboard or the pointer is at, where the pointer rests and the readout
 * last wanted.
 * @typedef {object} Graph
 * @property {string} name
 * @property {string} caption
 * @property {HTMLCanvasElement} canvas
 * @property {CanvasRenderingContext2D} context
 * @property {number} width
 * @property {number} height
 * @property {number} ratio
 * @property {number} [text]
 * @property {string} key
 * @property {number} upTo
 * @property {Plot} plot
 * @property {Raster} shown
 * @property {Raster} ground
 * @property {PlotRect | null} noteAt
 * @property {GraphNote | null} note
 * @property {GraphView} view
 * @property {DrawnWord[]} words
 * @property {HTMLOutputElement} readout
 * @property {GraphPoint | null} cursor
 * @property {PointerPlace | null} pointerPlace
 * @property {GraphReadout} readoutWanted
 */
/**
 * A graph as drawn with what a saved PNG adds: its canvas, the frame it shows and the words on it.
 * @typedef {{canvas: HTMLCanvasElement, frame: number, words: DrawnWord[]}} SavedGraph
 */
/**
 * The graphs for the panel, the pointing and the worksheet (Module.graphs).
 * @typedef {object} Graphs
 * @property {Graph[]} list
 * @property {(graph: Graph, width: number, height: number, ratio: number, text?: number) => boolean} size
 * @property {(shown: number) => void} draw
 * @property {Array<(view: GraphView) => void>} beforeDraw
 * @property {(graph: Graph) => SavedGraph | null} copyToSave
 * @property {(name: string, width: number, height: number, ratio: number) => SavedGraph | null} copyApart
 * @property {GraphMarks} marks
 * @property {(changes: Partial<GraphMarks>) => void} setMarks
 * @property {(graph: Graph, x: number, y: number, view?: GraphView) => GraphPoint | null} at
 * @property {(graph: Graph, point: GraphPoint) => [number, number]} placeOfPoint
 * @property {(graph: Graph, a: GraphPoint, b: GraphPoint) => string} between
 */

(() => {
  "use strict";
  const keptFrames = Module.keptFrames;
  const plots = Module.plot, raster = plots.raster, fillBox = plots.fillBox, drawLine = plots.drawLine;
  const copyPixels = plots.copyPixels, putRaster = plots.putRaster, pixel = plots.pixel, axes = plots.axes;
  const putBack = plots.putBack, note = plots.note;
  const addWord = plots.addWord, INK = plots.INK, numeral = Module.page.numeral, say = Module.page.say, count = Module.page.count;
  const SERIES_FRAMES = 300;  // the time graph shows this many frames
  const TRACE_FRAMES = 100;   // the position-time picture: more than a pulse's way to the wall and back
  const CURVE = "#b00000", MARKED = "#0030e0", CURSOR = "#008800", RAREFIED = "#0060d0";
  const SECOND = "#a000a0", POINTER = "#ff8c00";  // the second particle; what is pointed at
  const COMPARED = "#00a0a0";  // the run of the second picture ("Vergleich", comparison.js)
  const GRAPHS = /** @type {Graph[]} */ ([  // panel.js gives each its canvas
    {name: "zeitverlauf", get caption() { return say("graphs.time.caption"); }},
    {name: "auslenkung", get caption() { return say("graphs.row.caption"); }},
    {name: "dichte", get caption() { return say("graphs.density.caption"); }},
    {name: "ort-zeit", get caption() { return say("graphs.place.caption"); }},
  ]);

  // -- What the graphs show of frame `shown`: the time graph SERIES_FRAMES frames, the
  // position-time picture TRACE_FRAMES, each up to the newest while the frame shown is among them,
  // else around it, with the frame shown marked. The windows move on by pages of SERIES_PAGE and
  // TRACE_PAGE frames, so that their axes, and the curves drawn on them, stay put within a page
  // (and a click on a frame does not move them). Frames not kept are left out. The scales hold the
  // largest values in both windows, so that they stay put from frame to frame, and so that every
  // value drawn lies inside the plot: the displacement's the same on both sides of 0, the
  // density's compression and rarefaction each their own.
  const SERIES_PAGE = 100, TRACE_PAGE = 40;
  /** @type {(end: number, count: number, page: number) => FrameWindow} */
  const windowUpTo = (end, count, page) => {
    const last = Math.max(count, Math.ceil(end / page) * page);
    return {first: last - count + 1, last};
  };
  /** @type {(shown: number, newest: number, count: number, page: number) => FrameWindow} */
  const windowAround = (shown, newest, count, page) => {
    const upToNewest = windowUpTo(newest, count, page);
    return shown >= upToNewest.first ? upToNewest : windowUpTo(Math.min(newest, shown + count / 2), count, page);
  };
  // The second picture's kept frames while it runs beside the first (by the same numbers), else null.
  const comparedRun = () => {
    const second = Module.comparison.second();
    return second ? second.keptFrames : null;
  };
  /** @type {(shown: number) => GraphView} */
  const viewOf = shown => {
    const newest = Module._stepFrameNewest(0), compared = comparedRun();
    const series = windowAround(shown, newest, SERIES_FRAMES, SERIES_PAGE);
    const trace = windowAround(shown, newest, TRACE_FRAMES, TRACE_PAGE);
    const found = extremesOf(series, trace, newest, compared);
    keptFrames.forgetBefore(Math.min(series.first, trace.first), 2 * SERIES_FRAMES);
    if (compared) compared.forgetBefore(Math.min(series.first, trace.first), 2 * SERIES_FRAMES);
    const comparedFrame = compared && compared.at(shown);
    return {shown, newest, renewed: keptFrames.renewed(), frame: keptFrames.at(shown), series, trace,
            compared, comparedFrame, comparedKey: compared ? compared.renewed() : -1,
            comparedEnd: comparedFrame ? keptFrames.BARRIERS[comparedFrame.barrier] : "",
            displacement: roundUp(found.displacement), compressed: roundUp(found.compressed),
            rarefied: roundUp(found.rarefied), lastIndex: found.lastIndex, marked: found.marked, spacing: found.spacing,
            originX: found.originX};
  };
  // The largest values in the frames of both windows (at least 10 pixels and 20 %), of both runs
  // where there is a `compared` one, and the row's measures. Kept from the last call and taken on
  // with the frames added since, while the windows stay and the newest frame does not go back.
  let extremes = /** @type {GraphExtremes} */ ({key: ""});
  /** @type {(series: FrameWindow, trace: FrameWindow, newest: number, compared: KeptFrames | null) => GraphExtremes} */
  const extremesOf = (series, trace, newest, compared) => {
    const key = [keptFrames.renewed(), compared ? compared.renewed() : -1, series.first, series.last, trace.first,
                 trace.last].join();
    if (key !== extremes.key || newest < extremes.upTo)
      extremes = {key, upTo: 0, displacement: 10, compressed: 20, rarefied: 20, lastIndex: 1, marked: 0, spacing: 1, originX: 0};
    /** @param {number} n */
    const take = n => {
      takeFrame(keptFrames.at(n));
      if (compared) takeFrame(compared.at(n));
    };
    /** @param {KeptFrame | null} frame */
    const takeFrame = frame => {
      if (!frame) return;
      extremes.lastIndex = Math.max(extremes.lastIndex, frame.lastIndex);
      extremes.displacement = Math.max(extremes.displacement, frame.largest);
      extremes.compressed = Math.max(extremes.compressed, frame.compressed);
      extremes.rarefied = Math.max(extremes.rarefied, frame.rarefied);
      extremes.marked = frame.marked;
      extremes.spacing = frame.spacing;
      extremes.originX = frame.originX;
    };
    for (let n = Math.max(extremes.upTo + 1, series.first); n <= Math.min(series.last, newest); n++) take(n);
    for (let n = Math.max(extremes.upTo + 1, trace.first); n <= Math.min(trace.last, newest); n++)
      if (n < series.first || n > series.last) take(n);
    extremes.upTo = newest;
    return extremes;
  };
  // The next of 10, 15, 20, 30, 50, 100, 150, 200, ... at or above `value`.
  /** @param {number} value */
  const roundUp = value => {
    for (let power = 10; ; power *= 10)
      for (const step of [1, 1.5, 2, 3, 5])
        if (step * power >= value) return step * power;
  };

  // -- The marks that pointing at the graphs sets (graph_pointing.js), drawn on every graph: the
  // particle and the frame pointed at (-1 and 0 for none), up to two points picked on one graph
  // (`pointsOn`), each {particle, frame, value} as that graph's `at` gives it, and the second
  // particle of the time graph (-1 for none). `version` counts the changes.
  /** @type {GraphMarks} */
  const marks = {particle: -1, frame: 0, points: [], pointsOn: "", second: -1, version: 0};
  /** @type {Graphs["setMarks"]} */
  const setMarks = changes => {
    Object.assign(marks, changes);
    marks.version++;
  };

  // Draws, for each particle i that `which(i)` picks, its path through the frames from `from` to
  // `to` at (x(frame, i), y(n)), `thick` CSS pixels at text size 11; a frame not kept, or without
  // particle i, breaks it.
  // The frames are the first picture's, or those of `run` (the second's).
  /**
   * @param {Raster} ras
   * @param {Plot} plot
   * @param {number} colour
   * @param {number} thick
   * @param {(i: number) => boolean} which
   * @param {GraphView} view
   * @param {number} from
   * @param {number} to
   * @param {(frame: KeptFrame, i: number) => number} x
   * @param {(n: number) => number} y
   * @param {KeptFrames} [run]
   */
  const traceParticles = (ras, plot, colour, thick, which, view, from, to, x, y, run) => {
    for (let i = 0; i <= view.lastIndex; i++) {
      if (!which(i)) continue;
      let drawing = false, x0 = 0, y0 = 0;
      for (let n = from; n <= to; n++) {
        const frame = (run || keptFrames).at(n);
        if (!frame || i > frame.lastIndex) {
          drawing = false;
          continue;
        }
        const x1 = x(frame, i), y1 = y(n);
        if (drawing) drawLine(ras, x0, y0, x1, y1, colour, thick * plot.scale);
        drawing = true;
        x0 = x1;
        y0 = y1;
      }
    }
  };
  // The axes' titles, each in its forms, longest first (see plot.js, lineUp).
  /** @type {(view: GraphView) => PlotAxis} */
  const displacementAxis = view => ({min: -view.displacement, max: view.displacement, title: [say("axis.displacement"), say("axis.displacement.short")]});
  /** @type {(view: GraphView) => PlotAxis} */
  const particleAxis = view => ({min: 0, max: view.lastIndex, title: [say("axis.particle"), say("axis.particle.short")]});
  const PIXEL = {curve: pixel(CURVE), marked: pixel(MARKED), ink: pixel(INK), cursor: pixel(CURSOR),
                 rarefied: pixel(RAREFIED), second: pixel(SECOND), pointer: pixel(POINTER), compared: pixel(COMPARED)};
  // A line across the plot where the particle or frame pointed at lies: at x, or at y.
  /** @type {(ras: Raster, plot: Plot, x?: number, y?: number) => void} */
  const pointerAcross = (ras, plot, x, y) => {
    const half = plot.scale;
    if (x !== undefined) fillBox(ras, x - half, plot.box.top, x + half, plot.box.bottom, PIXEL.pointer);
    if (y !== undefined) fillBox(ras, plot.box.left, y - half, plot.box.right, y + half, PIXEL.pointer);
  };
  // The points picked on graph `name`, joined by a line.
  /** @type {(ras: Raster, plot: Plot, name: string) => void} */
  const pickedPoints = (ras, plot, name) => {
    if (marks.pointsOn !== name) return;
    const places = marks.points.map(point => GRAPH_KINDS[name].place(plot, point)), half = 4 * plot.scale;
    if (places.length === 2) drawLine(ras, places[0][0], places[0][1], places[1][0], places[1][1], PIXEL.ink, plot.scale);
    for (const place of places) fillBox(ras, place[0] - half, place[1] - half, place[0] + half, place[1] + half, PIXEL.ink);
  };
  /** @type {(value: number, low: number, high: number) => number} */
  const clamp = (value, low, high) => Math.max(low, Math.min(high, value));
  /** @type {(value: number, digits: number) => string} */
  const signed = (value, digits) => (value > 0 ? "+" : "") + numeral(value, digits);

  // For each graph: its axes (x, y) and the words of its legend (legend, see plot.js, lineUp); for a
  // time graph the frames its curves go through (frames) and how to draw them from one frame to
  // another (extend); what marks the frame shown and the marks above over them (marks); the series
  // drawn (record); what the saved PNG adds (onSave: the frame's number, noted in `words` where
  // drawn). What lies under the point (x, y) of the plot (at: a point {particle, frame, value} with
  // its readout in German, null where nothing is), where such a point lies (place: [x, y]), and
  // what lies between two points picked (between, in German).
  /** @type {Record<string, GraphKind> & {zeitverlauf: TimeGraphKind}} */
  const GRAPH_KINDS = {
    // The marked particle's displacement over the frames (and the second particle's), a dashed
    // line on the frame shown.
    "zeitverlauf": {
      place: (plot, p) => [plot.px(p.frame), plot.py(p.value)],
      x: view => ({min: view.series.first, max: view.series.last, title: [say("axis.frame")]}),
      y: displacementAxis,
      legend: view => [particleWord(view.marked, MARKED)].concat(marks.second >= 0 ? [particleWord(marks.second, SECOND)] : [],
                                                                comparedWords(view)),
      frames: view => ({first: view.series.first, last: Math.min(view.series.last, view.newest)}),
      extend: (ras, plot, view, from, to) => {
        const x = /** @param {KeptFrame} frame */ frame => plot.px(frame.number);
        // (y is asked only of the frames kept)
        if (view.compared)
          traceParticles(ras, plot, PIXEL.compared, 1.5, i => i === view.marked, view, from, to, x,
                         n => plot.py(/** @type {KeptFrame} */ (/** @type {KeptFrames} */ (view.compared).at(n)).u[view.marked]),
                         view.compared);
        traceParticles(ras, plot, PIXEL.marked, 1.5, i => i === view.marked, view, from, to, x,
                       n => plot.py(/** @type {KeptFrame} */ (keptFrames.at(n)).u[view.marked]));
        if (marks.second >= 0)
          traceParticles(ras, plot, PIXEL.second, 1.5, i => i === marks.second, view, from, to, x,
                         n => plot.py(/** @type {KeptFrame} */ (keptFrames.at(n)).u[marks.second]));
      },
      marks: (ras, plot, view) => {
        const step = 7 * plot.scale, dash = 4 * plot.scale;
        for (let y = plot.box.top; y < plot.box.bottom; y += step)
          fillBox(ras, plot.px(view.shown), y, plot.px(view.shown), Math.min(y + dash, plot.box.bottom), PIXEL.cursor);
        if (marks.frame) pointerAcross(ras, plot, plot.px(marks.frame));
        pickedPoints(ras, plot, "zeitverlauf");
      },
      at: (plot, view, x) => {
        const frames = GRAPH_KINDS.zeitverlauf.frames(view);
        const n = clamp(Math.round(plot.xAt(x)), frames.first, frames.last), frame = keptFrames.at(n);
        if (!frame) return null;
        let text = say("graphs.time.at", {frame: n, particle: view.marked, pixels: numeral(frame.u[view.marked], 2)});
        if (marks.second >= 0 && marks.second <= frame.lastIndex)
          text += say("graphs.time.at.second", {particle: marks.second, pixels: numeral(frame.u[marks.second], 2)});
        const other = view.compared && view.compared.at(n);
        if (other) text += say("graphs.compared.value", {pixels: numeral(other.u[view.marked], 2)});
        return {particle: -1, frame: n, value: frame.u[view.marked], text};
      },
      between: (a, b, view) => {
        const frames = Math.abs(b.frame - a.frame), delay = view.frame && view.frame.delayMs;
        const time = delay ? say("graphs.time.seconds", {seconds: numeral(frames * delay / 1000, 3), ms: delay}) : "";
        return say("graphs.time.between", {frames: count("count.frames", frames), time, change: signed(b.value - a.value, 2)});
      },
      record: view => {
        const series = () => keptFrames.between(view.series.first, Math.min(view.series.last, view.newest));
        const of = /** @param {number} i */ i => series().map(f => i >= 0 && i <= f.lastIndex ? f.u[i] : null);
        const compared = () => !view.compared ? [] : series().map(f => {
          const other = /** @type {KeptFrames} */ (view.compared).at(f.number);
          return other ? other.u[view.marked] : null;
        });
        return {get frames() { return series().map(f => f.number); }, get values() { return of(view.marked); },
                second: marks.second, get secondValues() { return of(marks.second); },
                get comparedValues() { return compared(); }};
      },
      onSave: (c, plot, view, words) => addWord(c, plot, words, say("frame", {frame: view.shown}), CURSOR),
    },
    // Each particle's displacement in the frame shown, over its number: a square each, the marked
    // particle's larger and blue (the second particle's violet), joined by a line.
    "auslenkung": {
      place: (plot, p) => [plot.px(p.particle), plot.py(p.value)],
      x: particleAxis,
      y: displacementAxis,
      marks: (ras, plot, view) => {
        const frame = view.frame;
        if (!frame) return;
        if (marks.particle >= 0) pointerAcross(ras, plot, plot.px(marks.particle));
        const other = view.comparedFrame;
        for (let i = 1; other && i <= other.lastIndex; i++)
          drawLine(ras, plot.px(i - 1), plot.py(other.u[i - 1]), plot.px(i), plot.py(other.u[i]), PIXEL.compared, 2 * plot.scale);
        for (let i = 1; i <= frame.lastIndex; i++)
          drawLine(ras, plot.px(i - 1), plot.py(frame.u[i - 1]), plot.px(i), plot.py(frame.u[i]), PIXEL.curve, plot.scale);
        for (let i = 0; i <= frame.lastIndex; i++) {
          const special = i === view.marked || i === marks.second;
          const half = (special ? 3 : 2) * plot.scale, x = plot.px(i), y = plot.py(frame.u[i]);
          fillBox(ras, x - half, y - half, x + half, y + half, i === view.marked ? PIXEL.marked :
                  i === marks.second ? PIXEL.second : i === 0 ? PIXEL.ink : PIXEL.curve);
        }
        pickedPoints(ras, plot, "auslenkung");
      },
      at: (plot, view, x) => {
        if (!view.frame) return null;
        const i = clamp(Math.round(plot.xAt(x)), 0, view.frame.lastIndex), value = view.frame.u[i];
        const other = view.comparedFrame && i <= view.comparedFrame.lastIndex ? view.comparedFrame.u[i] : null;
        return {particle: i, frame: 0, value,
                text: say("graphs.row.at", {particle: i, pixels: numeral(value, 2), frame: view.shown}) +
                      (other === null ? "" : say("graphs.compared.value", {pixels: numeral(other, 2)}))};
      },
      between: (a, b, view) => {
        const particles = Math.abs(b.particle - a.particle);
        return say("graphs.row.between", {particles: count("count.particles", particles),
                                          pixels: numeral(particles * view.spacing, 0), change: signed(b.value - a.value, 2)});
      },
      record: view => ({get values() { return view.frame ? Array.from(view.frame.u) : []; },
                        get comparedValues() { return view.comparedFrame ? Array.from(view.comparedFrame.u) : []; }}),
      legend: view => comparedWords(view),
      onSave: (c, plot, view, words) => addWord(c, plot, words, say("frame", {frame: view.shown}), INK),
    },
    // The density between neighbours in the frame shown, as a change against rest, a bar each.
    "dichte": {
      place: (plot, p) => [plot.px(p.particle + 0.5), plot.py(p.value)],
      x: particleAxis,
      y: view => ({min: -view.rarefied, max: view.compressed, title: [say("axis.density"), say("axis.density.short")]}),
      legend: view => comparedWords(view).concat([{forms: [say("graphs.density.up")], colour: CURVE, optional: true},
                                                  {forms: [say("graphs.density.down")], colour: RAREFIED, optional: true}]),
      marks: (ras, plot, view) => {
        const half = 0.35 * (plot.px(1) - plot.px(0));
        if (marks.particle >= 0) pointerAcross(ras, plot, plot.px(marks.particle + 0.5));
        keptFrames.densities(view.frame).forEach((change, i) => {
          const x = plot.px(i + 0.5);
          fillBox(ras, x - half, plot.py(0), x + half, plot.py(change), change >= 0 ? PIXEL.curve : PIXEL.rarefied);
        });
        const other = keptFrames.densities(view.comparedFrame);  // the second picture's: a line over the bars
        for (let i = 1; i < other.length; i++)
          drawLine(ras, plot.px(i - 0.5), plot.py(other[i - 1]), plot.px(i + 0.5), plot.py(other[i]), PIXEL.compared, 2 * plot.scale);
        pickedPoints(ras, plot, "dichte");
      },
      at: (plot, view, x) => {
        const changes = keptFrames.densities(view.frame);
        if (!changes.length) return null;
        const i = clamp(Math.floor(plot.xAt(x)), 0, changes.length - 1);
        return {particle: i, frame: 0, value: changes[i],
                text: say("graphs.density.at", {particle: i, next: i + 1, percent: numeral(changes[i], 1), frame: view.shown})};
      },
      between: (a, b) => say("graphs.density.between", {particles: count("count.particles", Math.abs(b.particle - a.particle)),
                                                        change: signed(b.value - a.value, 1)}),
      record: view => ({get values() { return keptFrames.densities(view.frame); }}),
      onSave: (c, plot, view, words) => addWord(c, plot, words, say("frame", {frame: view.shown}), INK),
    },
    // Each particle's position (rest position and displacement) over the frames, time downwards: a
    // pulse is a slanted band, turned back at a wall. The second picture's run stands beside it, on
    // an axis of its own (its places shifted by comparedShift).
    "ort-zeit": {
      place: (plot, p) => [plot.px(p.value), plot.py(p.frame)],
      x: view => {
        const min = Math.min(0, view.originX - view.displacement);
        const max = view.originX + view.spacing * view.lastIndex + view.displacement, shift = comparedShift(view);
        return {min, max: max + shift, title: [say("axis.place"), say("axis.place.short")],
                label: v => v <= max ? numeral(v, 2) : v >= min + shift ? numeral(v - shift, 2) : ""};
      },
      legend: view => comparedWords(view),
      y: view => ({min: view.trace.first, max: view.trace.last, down: true, title: [say("axis.frame")]}),
      frames: view => ({first: view.trace.first, last: Math.min(view.trace.last, view.newest)}),
      extend: (ras, plot, view, from, to) => {
        const x = placeOf(plot), special = /** @param {number} i */ i => i === view.marked || i === marks.second;
        traceParticles(ras, plot, PIXEL.curve, 1, i => i > 0 && !special(i), view, from, to, x, plot.py);
        traceParticles(ras, plot, PIXEL.ink, 1, i => i === 0, view, from, to, x, plot.py);
        traceParticles(ras, plot, PIXEL.second, 2, i => i === marks.second, view, from, to, x, plot.py);
        traceParticles(ras, plot, PIXEL.marked, 2, i => i === view.marked, view, from, to, x, plot.py);
        if (!view.compared) return;
        /** @type {(frame: KeptFrame, i: number) => number} */
        const shifted = (frame, i) => x(frame, i) + plot.px(comparedShift(view)) - plot.px(0);
        traceParticles(ras, plot, PIXEL.compared, 1, i => i > 0 && i !== view.marked, view, from, to, shifted, plot.py,
                       view.compared);
        traceParticles(ras, plot, PIXEL.ink, 1, i => i === 0, view, from, to, shifted, plot.py, view.compared);
        traceParticles(ras, plot, PIXEL.marked, 2, i => i === view.marked, view, from, to, shifted, plot.py, view.compared);
      },
      marks: (ras, plot, view) => {
        const step = 7 * plot.scale, dash = 4 * plot.scale;
        for (let x = plot.box.left; x < plot.box.right; x += step)
          fillBox(ras, x, plot.py(view.shown), Math.min(x + dash, plot.box.right), plot.py(view.shown), PIXEL.cursor);
        if (marks.particle >= 0) pointerAcross(ras, plot, plot.px(view.originX + view.spacing * marks.particle));
        if (marks.frame >= view.trace.first && marks.frame <= view.trace.last) pointerAcross(ras, plot, undefined, plot.py(marks.frame));
        pickedPoints(ras, plot, "ort-zeit");
      },
      at: (plot, view, x, y) => {
        const n = clamp(Math.round(plot.yAt(y)), view.trace.first, Math.min(view.trace.last, view.newest));
        const frame = keptFrames.at(n);
        if (!frame) return null;
        const place = /** @param {number} i */ i => frame.originX + frame.spacing * i + frame.u[i], wanted = plot.xAt(x);
        let i = 0;
        for (let k = 1; k <= frame.lastIndex; k++) if (Math.abs(place(k) - wanted) < Math.abs(place(i) - wanted)) i = k;
        return {particle: i, frame: n, value: place(i),
                text: say("graphs.place.at", {frame: n, particle: i, pixels: numeral(place(i), 1)})};
      },
      between: (a, b, view) => {
        const particles = Math.abs(b.particle - a.particle), frames = Math.abs(b.frame - a.frame);
        if (!frames) return say("graphs.place.same-frame", {particles: count("count.particles", particles)});
        const speed = particles / frames, delay = view.frame && view.frame.delayMs;
        return say("graphs.place.speed", {particles: count("count.particles", particles), frames: count("count.in-frames", frames),
                                          speed: numeral(speed, 2)}) +
               (delay ? say("graphs.place.per-second", {ms: delay, speed: numeral(speed * 1000 / delay, 1)}) : "");
      },
      record: view => ({first: view.trace.first, last: Math.min(view.trace.last, view.newest)}),
      onSave: (c, plot, view, words) => addWord(c, plot, words, say("frame", {frame: view.shown}), CURSOR),
    },
  };
  // How far right the position-time picture draws the second picture's run: the first's width and
  // a sixth more, in whole hundreds of pixels (so that its axis has round numbers too); 0 for none.
  /** @param {GraphView} view */
  const comparedShift = view => {
    if (!view.compared) return 0;
    const width = view.originX + view.spacing * view.lastIndex + view.displacement - Math.min(0, view.originX - view.displacement);
    return Math.ceil(width * 7 / 6 / 100) * 100;
  };
  // The legend's words for the second picture's run, in its colour, where the graph shows it.
  /** @type {(view: GraphView) => LegendWord[]} */
  const comparedWords = view => view.compared ? [{forms: [say("graphs.compared", {end: view.comparedEnd}), view.comparedEnd],
                                                  colour: COMPARED}] : [];
  // The time graph's legend's word for particle n, in `colour`: by its number alone where short.
  /** @type {(n: number, colour: string) => LegendWord} */
  const particleWord = (n, colour) => ({forms: [say("graphs.particle", {particle: n}), say("graphs.particle.short", {particle: n})],
                                         colour});
  // Where particle i of `frame` lies in the position-time picture's plot.
  /** @type {(plot: Plot) => (frame: KeptFrame, i: number) => number} */
  const placeOf = plot => (frame, i) => plot.px(frame.originX + frame.spacing * i + frame.u[i]);

  // -- Drawing, cheap enough to follow every frame: no change of the page's elements (which would
  // cost the browser a new layout, and a look for what is under the mouse, every frame), and few
  // canvas calls (plot.js). The axes are drawn with the canvas only when they change; the curves
  // and marks are pixels of rasters put on the canvas in one go, only where they changed. The time
  // graphs add each new frame's piece to their curves and draw them all anew only when their axes
  // change or the frame shown goes back. Texts that change with the frame ("Bild 120") go only
  // into the saved PNG files.
  /** @type {Graphs["beforeDraw"]} */
  const beforeDraw = [];  // each called with the view about to be drawn (graph_pointing.js: its readouts)
  /** @type {Graphs["draw"]} */
  const draw = shown => {
    const view = viewOf(shown);
    for (const hook of beforeDraw) hook(view);
    for (const graph of GRAPHS)
      if (graph.width) drawGraph(graph, view);
  };
  // Draws `graph` for `view`. Its ground (the axes and the curves so far) is kept as pixels; each
  // frame puts back the ground where the last frame's marks were, adds the new pieces of the
  // curves, draws the marks of the frame shown, and puts on the canvas only what changed. Sets
  // graph.words, the words on it ({text, box}: each word's letters' box in CSS pixels, plot.js), and
  // where some of them are shortened or left out, the canvas's title to them in full (a tooltip, and
  // a description for screen readers; set only as the axes change).
  /** @type {(graph: Graph, view: GraphView) => void} */
  const drawGraph = (graph, view) => {
    const kind = GRAPH_KINDS[graph.name], x = kind.x(view), y = kind.y(view);
    const key = [view.renewed, x.min, x.max, y.min, y.max, marks.second, view.comparedKey, view.comparedEnd,
                 Module.page.language()].join("/");
    const frames = kind.frames && kind.frames(view);
    if (key !== graph.key || (frames && frames.last < graph.upTo)) {
      graph.plot = axes(graph.context, graph, x, y, kind.legend(view));
      if (graph.canvas.title !== graph.plot.whole) graph.canvas.title = graph.plot.whole;
      graph.key = key;
      graph.upTo = frames ? frames.first : 0;
      graph.shown = raster(graph.context, graph.plot, graph.ratio);
      const kept = graph.ground && graph.ground.pixels.length === graph.shown.pixels.length && graph.ground.pixels;
      graph.ground = Object.assign({}, graph.shown, {pixels: kept || new Uint32Array(graph.shown.pixels.length),
                                                     changed: null, drawn: null});
      graph.ground.pixels.set(graph.shown.pixels);
    }
    const shown = graph.shown, ground = graph.ground;
    copyPixels(ground, shown, shown.drawn);
    shown.drawn = null;
    if (frames && frames.last > graph.upTo) {
      // (a graph with frames is a time graph, which has extend)
      /** @type {TimeGraphKind["extend"]} */ (kind.extend)(ground, graph.plot, view, graph.upTo, frames.last);
      graph.upTo = frames.last;
      copyPixels(ground, shown, ground.changed);
      ground.changed = null;
    }
    if (kind.marks) kind.marks(shown, graph.plot, view);
    if (graph.noteAt) putBack(shown, graph.noteAt[0], graph.noteAt[1], graph.noteAt[2], graph.noteAt[3]);
    putRaster(shown);
    graph.noteAt = graph.note && putNote(graph);
    graph.view = view;
    graph.words = graph.plot.words;
  };
  // The note over the plot, at its top, on the side `graph.note.onLeft` says (a readout set by
  // graph_pointing.js), drawn on the canvas over the raster's pixels, which the next draw puts back
  // under it. Returns where it lies.
  /** @type {(graph: Graph) => PlotRect} */
  const putNote = graph => {
    // (put only where there is a note)
    const plot = graph.plot, box = plot.box, inset = 2 * plot.scale, onLeft = /** @type {GraphNote} */ (graph.note).onLeft;
    return note(graph.context, graph.ratio, box, /** @type {GraphNote} */ (graph.note).text, plot.font,
                0.7 * (box.right - box.left), onLeft ? box.left + inset : box.right - inset, box.top + inset, !onLeft);
  };
  // The series last drawn, by graph, each with the frame it shows and the note over it: for the tests
  // and for curious users.
  /** @type {GraphsDrawn} */
  const drawn = Module.graphsDrawn = {};
  for (const graph of GRAPHS)
    Object.defineProperty(drawn, graph.name, {enumerable: true, get: () => graph.view && recordOf(graph)});
  /** @param {Graph} graph */
  const recordOf = graph => Object.assign({frame: graph.view.shown, note: graph.note ? graph.note.text : ""},
                                          GRAPH_KINDS[graph.name].record(graph.view));

  // Gives `graph` a canvas of width x height CSS pixels at `ratio` device pixels each, its texts
  // `text` CSS pixels high; it is drawn anew at the next draw. Returns whether anything changed.
  /** @type {Graphs["size"]} */
  const size = (graph, width, height, ratio, text) => {
    if (graph.width === width && graph.height === height && graph.ratio === ratio && graph.text === text) return false;
    Object.assign(graph, {width, height, ratio, text});
    graph.canvas.width = Math.round(width * ratio);
    graph.canvas.height = Math.round(height * ratio);
    graph.key = "";
    Object.assign(graph.canvas.style, {width: width + "px", height: height + "px"});
    return true;
  };
  // Adds what a saved PNG adds to `c`, a canvas that shows `graph` as drawn; returns the words then
  // on it ({text, box}, as graph.words).
  /** @type {(graph: Graph, c: CanvasRenderingContext2D) => DrawnWord[]} */
  const addSaved = (graph, c) => {
    const words = graph.words.slice();
    c.setTransform(graph.ratio, 0, 0, graph.ratio, 0, 0);
    GRAPH_KINDS[graph.name].onSave(c, graph.plot, graph.view, words);
    return words;
  };
  // A copy of `graph` as drawn, with the frame's number, for saving: {canvas, frame, words}; null
  // before it is drawn.
  /** @type {Graphs["copyToSave"]} */
  const copyToSave = graph => {
    if (!graph.view) return null;
    const copy = document.createElement("canvas");
    copy.width = graph.canvas.width;
    copy.height = graph.canvas.height;
    const c = /** @type {CanvasRenderingContext2D} */ (copy.getContext("2d"));
    c.drawImage(graph.canvas, 0, 0);
    return {canvas: copy, frame: graph.view.shown, words: addSaved(graph, c)};
  };
  // The graph `name` of the frame the picture shows, drawn apart from the panel on a fresh canvas of
  // width x height CSS pixels at `ratio` device pixels each, with what a saved PNG adds (for the
  // worksheet): {canvas, frame, words}; null for no such graph, or before a frame is kept.
  /** @type {Graphs["copyApart"]} */
  const copyApart = (name, width, height, ratio) => {
    const shown = keptFrames.onCanvas();
    if (!GRAPH_KINDS[name] || !keptFrames.at(shown)) return null;
    const canvas = document.createElement("canvas");
    const graph = /** @type {Graph} */ ({name, canvas, context: canvas.getContext("2d", {willReadFrequently: true})});
    size(graph, width, height, ratio);
    drawGraph(graph, viewOf(shown));
    return {canvas, frame: shown, words: addSaved(graph, graph.context)};
  };

  // The readout of the point (x, y) (CSS pixels of its canvas) of `graph` as last drawn, in `view`
  // where given (the view about to be drawn), or null.
  /** @type {Graphs["at"]} */
  const at = (graph, x, y, view) => {
    view = view || graph.view;
    return view && graph.plot ? GRAPH_KINDS[graph.name].at(graph.plot, view, x, y) : null;
  };
  // Where a point that `at` gave lies on `graph`'s canvas, in CSS pixels.
  /** @type {Graphs["placeOfPoint"]} */
  const placeOfPoint = (graph, point) => GRAPH_KINDS[graph.name].place(graph.plot, point);
  /** @type {Graphs["between"]} */
  const between = (graph, a, b) => GRAPH_KINDS[graph.name].between(a, b, graph.view);

  Module.graphs = {list: GRAPHS, size, draw, beforeDraw, copyToSave, copyApart, marks, setMarks, at, placeOfPoint, between};
})();
