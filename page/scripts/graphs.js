// The page's four graphs of the frame shown, read from the program's kept frames: the marked
// particle's displacement over time, the displacement and the density along the row, and a
// position-time picture. What each shows and how it is drawn; the panel that holds them
// (panel.js) sizes them and says when to draw. Runs before the program starts.

(() => {
  "use strict";
  const keptFrames = Module.keptFrames;
  // (No destructuring: Emscripten's minifier drops it.)
  const plots = Module.plot, raster = plots.raster, fillBox = plots.fillBox, drawLine = plots.drawLine;
  const copyPixels = plots.copyPixels, putRaster = plots.putRaster, pixel = plots.pixel, axes = plots.axes;
  const corner = plots.corner, MARGIN = plots.MARGIN, FONT = plots.FONT, INK = plots.INK;
  const SERIES_FRAMES = 300;  // the time graph shows this many frames
  const TRACE_FRAMES = 100;   // the position-time picture: more than a pulse's way to the wall and back
  const CURVE = "#b00000", MARKED = "#0030e0", CURSOR = "#008800", RAREFIED = "#0060d0";
  const GRAPHS = [
    {name: "zeitverlauf", caption: "Markiertes Teilchen (blau): Auslenkung über der Zeit"},
    {name: "auslenkung", caption: "Auslenkung längs der Reihe"},
    {name: "dichte", caption: "Dichte längs der Reihe (oben verdichtet, unten verdünnt)"},
    {name: "ort-zeit", caption: "Ort-Zeit-Bild: Ort jedes Teilchens, die Zeit läuft nach unten"},
  ];

  // -- What the graphs show of frame `shown`. The time graph: SERIES_FRAMES frames up to the newest
  // while the frame shown is among them, else around it; the position-time picture: the frames up
  // to the frame shown, in a window of TRACE_FRAMES. Both windows move on by pages of SERIES_PAGE
  // and TRACE_PAGE frames, so that their axes, and the curves drawn on them, stay put within a
  // page. Frames not kept are left out. The scales hold the largest values in both windows, so
  // that they stay put from frame to frame, and so that every value drawn lies inside the plot: the
  // displacement's the same on both sides of 0, the density's compression and rarefaction each
  // their own.
  const SERIES_PAGE = 100, TRACE_PAGE = 40;
  const windowUpTo = (end, count, page) => {
    const last = Math.max(count, Math.ceil(end / page) * page);
    return {first: last - count + 1, last};
  };
  const viewOf = shown => {
    const newest = Module._stepFrameNewest();
    let series = windowUpTo(newest, SERIES_FRAMES, SERIES_PAGE);
    if (shown < series.first) series = windowUpTo(Math.min(newest, shown + SERIES_FRAMES / 2), SERIES_FRAMES, SERIES_PAGE);
    const trace = windowUpTo(shown, TRACE_FRAMES, TRACE_PAGE);
    const found = extremesOf(series, trace, newest, shown);
    keptFrames.forgetBefore(Math.min(series.first, trace.first), 2 * SERIES_FRAMES);
    return {shown, newest, renewed: keptFrames.renewed(), frame: keptFrames.at(shown), series, trace,
            displacement: roundUp(found.displacement), compressed: roundUp(found.compressed),
            rarefied: roundUp(found.rarefied), lastIndex: found.lastIndex, marked: found.marked, spacing: found.spacing,
            originX: found.originX};
  };
  // The largest values in the frames of both windows (at least 10 pixels and 20 %), and the row's
  // measures. Kept from the last call and taken on with the frames added since, while the windows
  // stay and neither the newest nor the frame shown goes back.
  let extremes = {key: ""};
  const extremesOf = (series, trace, newest, shown) => {
    const key = [keptFrames.renewed(), series.first, series.last, trace.first].join();
    if (key !== extremes.key || newest < extremes.newest || shown < extremes.shown)
      extremes = {key, newest: series.first - 1, shown: trace.first - 1, displacement: 10, compressed: 20, rarefied: 20,
                  lastIndex: 1, marked: 0, spacing: 1, originX: 0};
    const take = n => {
      const frame = keptFrames.at(n);
      if (!frame) return;
      extremes.lastIndex = Math.max(extremes.lastIndex, frame.lastIndex);
      extremes.displacement = Math.max(extremes.displacement, frame.largest);
      extremes.compressed = Math.max(extremes.compressed, frame.compressed);
      extremes.rarefied = Math.max(extremes.rarefied, frame.rarefied);
      extremes.marked = frame.marked;
      extremes.spacing = frame.spacing;
      extremes.originX = frame.originX;
    };
    for (let n = extremes.newest + 1; n <= Math.min(series.last, newest); n++) take(n);
    for (let n = extremes.shown + 1; n <= shown; n++) if (n < series.first || n > series.last) take(n);
    extremes.newest = Math.max(extremes.newest, Math.min(series.last, newest));
    extremes.shown = Math.max(extremes.shown, shown);
    return extremes;
  };
  // The next of 10, 15, 20, 30, 50, 100, 150, 200, ... at or above `value`.
  const roundUp = value => {
    for (let power = 10; ; power *= 10)
      for (const step of [1, 1.5, 2, 3, 5])
        if (step * power >= value) return step * power;
  };

  // Draws, for each particle i that `which(i)` picks, its path through the frames from `from` to
  // `to` at (x(frame, i), y(n)); a frame not kept, or without particle i, breaks it.
  const traceParticles = (ras, colour, thick, which, view, from, to, x, y) => {
    for (let i = 0; i <= view.lastIndex; i++) {
      if (!which(i)) continue;
      let drawing = false, x0 = 0, y0 = 0;
      for (let n = from; n <= to; n++) {
        const frame = keptFrames.at(n);
        if (!frame || i > frame.lastIndex) {
          drawing = false;
          continue;
        }
        const x1 = x(frame, i), y1 = y(n);
        if (drawing) drawLine(ras, x0, y0, x1, y1, colour, thick);
        drawing = true;
        x0 = x1;
        y0 = y1;
      }
    }
  };
  const displacementAxis = view => ({min: -view.displacement, max: view.displacement, title: "Auslenkung in Pixel"});
  const particleAxis = view => ({min: 0, max: view.lastIndex, title: "Teilchen-Nummer"});
  const PIXEL = {curve: pixel(CURVE), marked: pixel(MARKED), ink: pixel(INK), cursor: pixel(CURSOR),
                 rarefied: pixel(RAREFIED)};

  // For each graph: its axes (x, y) and what goes with them (onAxes); for a time graph the frames
  // its curves go through (frames) and how to draw them from one frame to another (extend); what
  // marks the frame shown over them (marks); the series drawn (record); what the saved PNG adds
  // (onSave: the frame's number).
  const GRAPH_KINDS = {
    // The marked particle's displacement over the frames, a dashed line on the frame shown.
    "zeitverlauf": {
      x: view => ({min: view.series.first, max: view.series.last, title: "Bild"}),
      y: displacementAxis,
      onAxes: (c, plot, view) => corner(c, plot, "Teilchen " + view.marked, MARKED),
      frames: view => ({first: view.series.first, last: Math.min(view.series.last, view.newest)}),
      extend: (ras, plot, view, from, to) => traceParticles(ras, PIXEL.marked, 1.5, i => i === view.marked, view, from, to,
                                                            frame => plot.px(frame.number),
                                                            n => plot.py(keptFrames.at(n).u[view.marked])),
      marks: (ras, plot, view) => {
        for (let y = plot.box.top; y < plot.box.bottom; y += 7)
          fillBox(ras, plot.px(view.shown), y, plot.px(view.shown), Math.min(y + 4, plot.box.bottom), PIXEL.cursor);
      },
      record: view => {
        const series = () => keptFrames.between(view.series.first, Math.min(view.series.last, view.newest));
        return {get frames() { return series().map(f => f.number); }, get values() { return series().map(f => f.u[view.marked]); }};
      },
      onSave: (c, plot, view) => corner(c, plot, "Bild " + view.shown, CURSOR,
                                        corner(c, plot, "Teilchen " + view.marked, MARKED) + 10),
    },
    // Each particle's displacement in the frame shown, over its number: a square each, the marked
    // particle's larger and blue, joined by a line.
    "auslenkung": {
      x: particleAxis,
      y: displacementAxis,
      marks: (ras, plot, view) => {
        const frame = view.frame;
        if (!frame) return;
        for (let i = 1; i <= frame.lastIndex; i++)
          drawLine(ras, plot.px(i - 1), plot.py(frame.u[i - 1]), plot.px(i), plot.py(frame.u[i]), PIXEL.curve, 1);
        for (let i = 0; i <= frame.lastIndex; i++) {
          const half = i === view.marked ? 3 : 2, x = plot.px(i), y = plot.py(frame.u[i]);
          fillBox(ras, x - half, y - half, x + half, y + half,
                  i === view.marked ? PIXEL.marked : i === 0 ? PIXEL.ink : PIXEL.curve);
        }
      },
      record: view => ({get values() { return view.frame ? Array.from(view.frame.u) : []; }}),
      onSave: (c, plot, view) => corner(c, plot, "Bild " + view.shown),
    },
    // The density between neighbours in the frame shown, as a change against rest, a bar each.
    "dichte": {
      x: particleAxis,
      y: view => ({min: -view.rarefied, max: view.compressed, title: "Dichteänderung in %"}),
      onAxes: (c, plot) => {  // where there is room beside the axis's title (the caption says it too)
        c.font = FONT;
        const room = plot.box.right - c.measureText("Dichteänderung in %").width - 12;
        if (c.measureText("oben: Verdichtung  unten: Verdünnung").width > room) return;
        corner(c, plot, "unten: Verdünnung", RAREFIED, corner(c, plot, "oben: Verdichtung", CURVE) + 8);
      },
      marks: (ras, plot, view) => {
        const half = 0.35 * (plot.px(1) - plot.px(0));
        keptFrames.densities(view.frame).forEach((change, i) => {
          const x = plot.px(i + 0.5);
          fillBox(ras, x - half, plot.py(0), x + half, plot.py(change), change >= 0 ? PIXEL.curve : PIXEL.rarefied);
        });
      },
      record: view => ({get values() { return keptFrames.densities(view.frame); }}),
      onSave: (c, plot, view) => {  // below the plot, left of the axis's title
        c.font = FONT;
        c.textAlign = "left";
        c.textBaseline = "alphabetic";
        c.fillStyle = INK;
        c.fillText("Bild " + view.shown, 2, plot.box.bottom + MARGIN.bottom - 2);
      },
    },
    // Each particle's position (rest position and displacement) over the frames, time downwards: a
    // pulse is a slanted band, turned back at a wall.
    "ort-zeit": {
      x: view => ({min: Math.min(0, view.originX - view.displacement),
                   max: view.originX + view.spacing * view.lastIndex + view.displacement, title: "Ort in Pixel"}),
      y: view => ({min: view.trace.first, max: view.trace.last, down: true, title: "Bild"}),
      frames: view => ({first: view.trace.first, last: view.shown}),
      extend: (ras, plot, view, from, to) => {
        const x = (frame, i) => plot.px(frame.originX + frame.spacing * i + frame.u[i]);
        traceParticles(ras, PIXEL.curve, 1, i => i > 0 && i !== view.marked, view, from, to, x, plot.py);
        traceParticles(ras, PIXEL.ink, 1, i => i === 0, view, from, to, x, plot.py);
        traceParticles(ras, PIXEL.marked, 2, i => i === view.marked, view, from, to, x, plot.py);
      },
      record: view => ({first: view.trace.first, last: view.shown}),
      onSave: (c, plot, view) => corner(c, plot, "bis Bild " + view.shown),
    },
  };

  // -- Drawing, cheap enough to follow every frame: no change of the page's elements (which would
  // cost the browser a new layout, and a look for what is under the mouse, every frame), and few
  // canvas calls (plot.js). The axes are drawn with the canvas only when they change; the curves
  // and marks are pixels of rasters put on the canvas in one go, only where they changed. The time
  // graphs add each new frame's piece to their curves and draw them all anew only when their axes
  // change or the frame shown goes back. Texts that change with the frame ("Bild 120") go only
  // into the saved PNG files.
  const draw = shown => {
    const view = viewOf(shown);
    for (const graph of GRAPHS)
      if (graph.width) drawGraph(graph, view);
  };
  // Draws `graph` for `view`. Its ground (the axes and the curves so far) is kept as pixels; each
  // frame puts back the ground where the last frame's marks were, adds the new pieces of the
  // curves, draws the marks of the frame shown, and puts on the canvas only what changed.
  const drawGraph = (graph, view) => {
    const kind = GRAPH_KINDS[graph.name], x = kind.x(view), y = kind.y(view);
    const key = view.renewed + "/" + x.min + "/" + x.max + "/" + y.min + "/" + y.max;
    const frames = kind.frames && kind.frames(view);
    if (key !== graph.key || (frames && frames.last < graph.upTo)) {
      graph.plot = axes(graph.context, graph, x, y);
      if (kind.onAxes) kind.onAxes(graph.context, graph.plot, view);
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
      kind.extend(ground, graph.plot, view, graph.upTo, frames.last);
      graph.upTo = frames.last;
      copyPixels(ground, shown, ground.changed);
      ground.changed = null;
    }
    if (kind.marks) kind.marks(shown, graph.plot, view);
    putRaster(shown);
    graph.view = view;
  };
  // The series last drawn, by graph, each with the frame it shows: for the tests and for curious users.
  const drawn = Module.graphsDrawn = {};
  for (const graph of GRAPHS)
    Object.defineProperty(drawn, graph.name, {enumerable: true, get: () => graph.view && recordOf(graph)});
  const recordOf = graph => Object.assign({frame: graph.view.shown}, GRAPH_KINDS[graph.name].record(graph.view));

  // Gives `graph` a canvas of width x height CSS pixels at `ratio` device pixels each; it is drawn
  // anew at the next draw.
  const size = (graph, width, height, ratio) => {
    if (graph.width === width && graph.height === height && graph.ratio === ratio) return false;
    Object.assign(graph, {width, height, ratio});
    graph.canvas.width = Math.round(width * ratio);
    graph.canvas.height = Math.round(height * ratio);
    graph.key = "";
    Object.assign(graph.canvas.style, {width: width + "px", height: height + "px"});
    return true;
  };
  // A copy of `graph` as drawn, with the frame's number, for saving; null before it is drawn.
  const copyToSave = graph => {
    const view = graph.view;
    if (!view) return null;
    const copy = document.createElement("canvas");
    copy.width = graph.canvas.width;
    copy.height = graph.canvas.height;
    const c = copy.getContext("2d");
    c.drawImage(graph.canvas, 0, 0);
    c.setTransform(graph.ratio, 0, 0, graph.ratio, 0, 0);
    GRAPH_KINDS[graph.name].onSave(c, graph.plot, view);
    return {canvas: copy, frame: view.shown};
  };
  // The graph `name` of the frame the picture shows, drawn apart from the panel on a fresh canvas of
  // width x height CSS pixels at `ratio` device pixels each, with what a saved PNG adds (for the
  // worksheet): {canvas, frame}; null for no such graph, or before a frame is kept.
  const copyApart = (name, width, height, ratio) => {
    const shown = keptFrames.onCanvas();
    if (!GRAPH_KINDS[name] || !keptFrames.at(shown)) return null;
    const canvas = document.createElement("canvas");
    const graph = {name, canvas, context: canvas.getContext("2d", {willReadFrequently: true})};
    size(graph, width, height, ratio);
    drawGraph(graph, viewOf(shown));
    graph.context.setTransform(ratio, 0, 0, ratio, 0, 0);
    GRAPH_KINDS[name].onSave(graph.context, graph.plot, graph.view);
    return {canvas, frame: shown};
  };

  Module.graphs = {list: GRAPHS, size, draw, copyToSave, copyApart};
})();
