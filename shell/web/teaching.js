// The program's teaching tools on its page, beside the facility's toolbar and picture:
// - "Diagramme" opens a panel beside the picture (below it where the window is narrow) with four
//   graphs of the frame shown: the marked particle's displacement over time, the displacement and
//   the density along the row, and a position-time picture; each can be saved as a PNG.
// - Downloads for worksheets: the picture as a PNG and the kept frames as a CSV file that a German
//   spreadsheet opens by a double-click.
// - For screen readers: a text that says what the picture shows, and the changes told politely.
// Everything is read from the program's kept frames (pageKeptFrame in shell/page_main.cpp), never
// from pixels. Runs before the program starts; the page's script (screen/web/page.js) calls the
// hooks set here (webPictureArea, webOnPicture, webOnWait).

(() => {
  "use strict";
  const SERIES_FRAMES = 300;  // the time graph shows this many frames
  const TRACE_FRAMES = 100;   // the position-time picture: more than a pulse's way to the wall and back
  const PANEL = {minWidth: 420, minHeight: 200, gap: 8, padding: 6, caption: 34, graphGap: 8};  // CSS pixels
  const MIN_GRAPH = {width: 190, height: 100};
  const DESCRIBE_EVERY_MS = 250;  // the picture's text is brought up to date at most this often
  const SAY_EVERY_MS = 2000;      // changes are told at most this often
  const AT_REST = 0.05;           // a displacement below this many pixels counts as rest
  const REACHED = 0.5;            // the wave has reached a particle that moved this many pixels
  const FILE_NAME = "schallausbreitung";

  // -- The kept frames, read through pageKeptFrame (its buffer's layout is described there).
  const FIELDS = 8;
  const readFrame = number => {
    const address = Module._pageKeptFrame(number);
    if (!address) return null;
    const at = address / 8, v = HEAPF64, lastIndex = v[at];
    const frame = {number, lastIndex, barrier: v[at + 1], drive: v[at + 2], delayMs: v[at + 3], clock: v[at + 4],
                   marked: v[at + 5], spacing: v[at + 6], originX: v[at + 7],
                   u: v.slice(at + FIELDS, at + FIELDS + lastIndex + 1), largest: 0, compressed: 0, rarefied: 0};
    for (let i = 0; i <= lastIndex; i++) {  // the extremes, for the graphs' scales
      frame.largest = Math.max(frame.largest, Math.abs(frame.u[i]));
      if (i === lastIndex) break;
      const change = densityChange(frame, i);
      frame.compressed = Math.max(frame.compressed, change);
      frame.rarefied = Math.max(frame.rarefied, -change);
    }
    return frame;
  };
  // Frames read before, while the record names the same frames by the same numbers.
  const cache = new Map();
  let cacheRenewed = -1;
  const checkCache = () => {
    const renewed = Module._pageKeptFramesRenewed();
    if (renewed !== cacheRenewed) cache.clear();
    cacheRenewed = renewed;
  };
  const frameAt = number => {
    let frame = cache.get(number);
    if (!frame) {
      frame = readFrame(number);
      if (frame) cache.set(number, frame);
    }
    return frame;
  };
  const forgetFramesBefore = first => {
    if (cache.size <= 2 * SERIES_FRAMES) return;
    for (const number of Array.from(cache.keys()))
      if (number < first) cache.delete(number);
  };

  // A number as German text: a decimal comma, at most `digits` decimals.
  const german = (value, digits) => String(Number(value.toFixed(digits))).replace(".", ",");
  const BARRIERS = ["ohne", "Wand", "Membran"];                                 // BarrierMode's order
  const DRIVES = ["keiner", "Stoß nach links", "Sinus", "Stoß nach rechts"];    // DriveMode's order
  const WALL = 1;

  // -- The page's DOM: the button in the toolbar, the panel, the texts for screen readers.
  const STYLE = `
    #graphs { position: absolute; box-sizing: border-box; padding: ${PANEL.padding}px; overflow: auto;
              background: #1c1c1c; color: #fff; font: 13px sans-serif; }
    #graphs[hidden] { display: none; }
    #graphs .saves { display: flex; gap: 8px; margin-bottom: ${PANEL.graphGap}px; }
    #graphs button { font: inherit; padding: 3px 10px; color: #fff; background: #3a3a3a; border: 1px solid #777;
                     border-radius: 4px; }
    #graphs button:hover { background: #4a4a4a; }
    #graphs :focus-visible { outline: 3px solid #ffd24a; outline-offset: 1px; }
    #graphs .grid { display: grid; gap: ${PANEL.graphGap}px; }
    #graphs figure { margin: 0; }
    #graphs canvas { display: block; background: #fff; }
    #graphs figcaption { display: flex; gap: 6px; justify-content: space-between; align-items: flex-start;
                         box-sizing: border-box; height: ${PANEL.caption}px; padding-top: 2px; overflow: hidden;
                         font-size: 12px; line-height: 15px; }
    #graphs figcaption button { padding: 0 6px; font-size: 12px; line-height: 15px; flex: none; }
    .for-screen-readers { position: absolute; width: 1px; height: 1px; overflow: hidden; clip: rect(0 0 0 0);
                          white-space: nowrap; }`;
  const GRAPHS = [
    {name: "zeitverlauf", caption: "Markiertes Teilchen (blau): Auslenkung über der Zeit"},
    {name: "auslenkung", caption: "Auslenkung längs der Reihe"},
    {name: "dichte", caption: "Dichte längs der Reihe (oben verdichtet, unten verdünnt)"},
    {name: "ort-zeit", caption: "Ort-Zeit-Bild: Ort jedes Teilchens, die Zeit läuft nach unten"},
  ];
  const element = (tag, properties, parent) => {
    const made = Object.assign(document.createElement(tag), properties);
    if (parent) parent.appendChild(made);
    return made;
  };
  element("style", {textContent: STYLE}, document.head);
  const toolbar = document.getElementById("toolbar");
  const button = element("button", {type: "button", id: "graphs-button", textContent: "Diagramme",
                                    title: "Diagramme zum gezeigten Bild und Downloads für Arbeitsblätter"}, toolbar);
  button.setAttribute("aria-expanded", "false");
  button.setAttribute("aria-controls", "graphs");
  const panel = element("section", {id: "graphs", hidden: true});
  panel.setAttribute("aria-label", "Diagramme");
  toolbar.after(panel);  // after the toolbar, so that Tab leads from "Diagramme" into the panel
  const saves = element("div", {className: "saves"}, panel);
  element("button", {type: "button", id: "save-picture", textContent: "Bild speichern",
                     title: "Das gezeigte Bild als PNG-Datei speichern (640 × 480 Pixel)"}, saves)
    .addEventListener("click", () => savePicture());
  element("button", {type: "button", id: "save-data", textContent: "Daten (CSV)",
                     title: "Die Auslenkungen aller gespeicherten Bilder als Tabelle (CSV) speichern"}, saves)
    .addEventListener("click", () => saveData());
  const grid = element("div", {className: "grid"}, panel);
  for (const graph of GRAPHS) {
    const figure = element("figure", {}, grid);
    graph.canvas = element("canvas", {id: "graph-" + graph.name, width: 1, height: 1}, figure);
    graph.canvas.setAttribute("aria-hidden", "true");  // the caption names it; the numbers are in the CSV file
    graph.context = graph.canvas.getContext("2d", {willReadFrequently: true});  // its axes are read back
    const caption = element("figcaption", {}, figure);
    element("span", {textContent: graph.caption}, caption);
    const save = element("button", {type: "button", id: "save-" + graph.name, textContent: "PNG",
                                    title: "Dieses Diagramm als PNG-Datei speichern"}, caption);
    save.setAttribute("aria-label", "Diagramm als PNG speichern: " + graph.caption);
    save.addEventListener("click", () => saveGraph(graph));
  }
  // The page gives the picture's keys to the program except on the toolbar; the panel's buttons
  // keep the keys a button works with.
  panel.addEventListener("keydown", event => {
    if (["Tab", "Enter", " "].includes(event.key)) event.stopPropagation();
  });
  const description = element("p", {id: "picture-description", className: "for-screen-readers"}, document.body);
  document.getElementById("canvas").setAttribute("aria-describedby", description.id);
  const news = element("p", {id: "picture-news", className: "for-screen-readers"}, document.body);
  news.setAttribute("aria-live", "polite");

  // -- Where the panel goes. The page asks for the picture's area (Module.webPictureArea): the
  // panel goes beside the picture where the picture keeps as large a size there as below it, else
  // below it; the picture gets the rest. Areas are [left, top, width, height] in device pixels;
  // `pictureSize(width, height)` is the picture's [width, height] in an area of that size.
  let open = false;
  Module.webPictureArea = (area, ratio, pictureSize) => {
    if (!open) return area;
    // (No destructuring here: Emscripten's minifier drops it.)
    const left = area[0], top = area[1], width = area[2], height = area[3];
    const gap = Math.round(PANEL.gap * ratio);
    const beside = pictureSize(Math.max(width - Math.round(PANEL.minWidth * ratio) - gap, 1), height);
    const below = pictureSize(width, Math.max(height - Math.round(PANEL.minHeight * ratio) - gap, 1));
    if (beside[0] >= below[0]) {
      placePanel([left + beside[0] + gap, top, width - beside[0] - gap, height], ratio, true);
      return [left, top, beside[0], height];
    }
    placePanel([left, top + below[1] + gap, width, height - below[1] - gap], ratio, false);
    return [left, top, width, below[1]];
  };
  // Puts the panel on `box` (device pixels) and sizes the graphs to fill it: two columns beside the
  // picture, four in a row below it, fewer where they would be too small; a graph at most 0.8 times
  // as high as it is wide. (Larger graphs would cost more to draw each frame.)
  const placePanel = (box, ratio, beside) => {
    const left = box[0] / ratio, top = box[1] / ratio, width = box[2] / ratio, height = box[3] / ratio;
    Object.assign(panel.style, {left: left + "px", top: top + "px", width: width + "px", height: height + "px"});
    const innerWidth = width - 2 * PANEL.padding;
    const innerHeight = height - 2 * PANEL.padding - saves.offsetHeight - PANEL.graphGap;
    let best = null;
    for (const columns of beside ? [2, 1] : [4, 2, 1]) {
      const rows = GRAPHS.length / columns;
      const w = Math.floor((innerWidth - (columns - 1) * PANEL.graphGap) / columns);
      const h = Math.min(Math.floor((innerHeight - rows * PANEL.caption - (rows - 1) * PANEL.graphGap) / rows),
                         Math.round(0.8 * w));
      if (!best && w >= MIN_GRAPH.width && h >= MIN_GRAPH.height) best = {columns, w, h};
    }
    best = best || {columns: 1, w: MIN_GRAPH.width, h: MIN_GRAPH.height};  // too small a window: the panel scrolls
    grid.style.gridTemplateColumns = "repeat(" + best.columns + ", " + best.w + "px)";
    for (const graph of GRAPHS) sizeGraph(graph, best.w, best.h, ratio);
  };
  const sizeGraph = (graph, width, height, ratio) => {
    if (graph.width === width && graph.height === height && graph.ratio === ratio) return;
    Object.assign(graph, {width, height, ratio});
    graph.canvas.width = Math.round(width * ratio);
    graph.canvas.height = Math.round(height * ratio);
    graph.key = "";
    Object.assign(graph.canvas.style, {width: width + "px", height: height + "px"});
    drawnKey = "";
    requestCheck();
  };
  const toggle = () => {
    open = !open;
    panel.hidden = !open;
    button.setAttribute("aria-expanded", String(open));
    if (Module.webPlacePicture) Module.webPlacePicture();  // asks webPictureArea again
    drawnKey = "";
    if (open) requestCheck();
  };
  button.addEventListener("click", toggle);

  // -- Following the picture. The graphs show the frame whose picture the canvas shows, drawn
  // right when it is put there (the page puts a changed picture at most once an animation frame, or
  // once a frame of the program where its frames last longer), or at the start of the program's
  // wait after a frame that left the picture as it was, or after an input on the page's controls.
  // Only when the frame shown changed, and at most once a display frame (DRAW_EVERY_MS): a draw
  // that would come sooner waits for the next animation frame. (Asking for an animation frame
  // after every frame would cost more than the drawing, so that is left to such cases.)
  const DRAW_EVERY_MS = 16;
  let drawnKey = "", drawnAt = -Infinity, checkRequest = 0;
  const keyOf = shown => Module._pageKeptFramesRenewed() + "/" + shown + "/" + Module._stepFrameNewest();
  const drawIfChanged = shown => {
    if (!open || keyOf(shown) === drawnKey) return;
    if (performance.now() - drawnAt < DRAW_EVERY_MS) return requestCheck();
    drawnKey = keyOf(shown);
    drawnAt = performance.now();
    drawGraphs(shown);
  };
  const requestCheck = () => {
    if (!checkRequest) checkRequest = requestAnimationFrame(check);
  };
  const check = () => {  // a picture that waits for this animation frame comes with webOnPicture
    checkRequest = 0;
    if (!Module.webPicturePending()) drawIfChanged(Module._stepFrameShown());
  };
  let pictureFrame = 0;  // the frame whose picture the canvas shows, as last put on it
  (Module.webOnPicture = Module.webOnPicture || []).push(() => {
    pictureFrame = Module._stepFrameShown();
    drawIfChanged(pictureFrame);
    watchSoon();
  });
  (Module.webOnWait = Module.webOnWait || []).push(() => {
    if (!Module.webPicturePending()) drawIfChanged(Module._stepFrameShown());
    watchSoon();
  });
  for (const type of ["click", "input", "keydown"])
    toolbar.addEventListener(type, () => {  // after the control's own handler: time may stand still now
      if (open) requestCheck();
      noteStanding();
      watchSoon();
    });
  const frameOnCanvas = () => Module.webPicturePending() ? pictureFrame : Module._stepFrameShown();

  // -- What the graphs show of frame `shown`. The time graph: SERIES_FRAMES frames up to the newest
  // while the frame shown is among them, else around it; the position-time picture: the frames up
  // to the frame shown, in a window of TRACE_FRAMES. Both windows move on by pages of SERIES_PAGE
  // and TRACE_PAGE frames, so that their axes, and the curves drawn on them, stay put within a
  // page. Frames not kept are left out. The scales hold the largest values in both windows, so
  // that they stay put from frame to frame, and so that every value drawn lies inside the plot: the
  // displacement's the same on both sides of 0, the density's compression and rarefaction each
  // their own.
  const SERIES_PAGE = 100, TRACE_PAGE = 40;
  const windowUpTo = (end, frames, page) => {
    const last = Math.max(frames, Math.ceil(end / page) * page);
    return {first: last - frames + 1, last};
  };
  const viewOf = shown => {
    checkCache();
    const newest = Module._stepFrameNewest();
    let series = windowUpTo(newest, SERIES_FRAMES, SERIES_PAGE);
    if (shown < series.first) series = windowUpTo(Math.min(newest, shown + SERIES_FRAMES / 2), SERIES_FRAMES, SERIES_PAGE);
    const trace = windowUpTo(shown, TRACE_FRAMES, TRACE_PAGE);
    const found = extremesOf(series, trace, newest, shown);
    forgetFramesBefore(Math.min(series.first, trace.first));
    return {shown, newest, renewed: cacheRenewed, frame: frameAt(shown), series, trace,
            displacement: roundUp(found.displacement), compressed: roundUp(found.compressed),
            rarefied: roundUp(found.rarefied), lastIndex: found.lastIndex, marked: found.marked, spacing: found.spacing,
            originX: found.originX};
  };
  // The largest values in the frames of both windows (at least 10 pixels and 20 %), and the row's
  // measures. Kept from the last call and taken on with the frames added since, while the windows
  // stay and neither the newest nor the frame shown goes back.
  let extremes = {key: ""};
  const extremesOf = (series, trace, newest, shown) => {
    const key = [cacheRenewed, series.first, series.last, trace.first].join();
    if (key !== extremes.key || newest < extremes.newest || shown < extremes.shown)
      extremes = {key, newest: series.first - 1, shown: trace.first - 1, displacement: 10, compressed: 20, rarefied: 20,
                  lastIndex: 1, marked: 0, spacing: 1, originX: 0};
    const take = n => {
      const frame = frameAt(n);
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
  // The density between particles i and i + 1 against the density at rest, as a change in percent:
  // above 0 compressed, below 0 rarefied.
  const densityChange = (frame, i) => {
    const distance = Math.max(frame.spacing + frame.u[i + 1] - frame.u[i], 1);
    return 100 * (frame.spacing / distance - 1);
  };
  // The next of 10, 15, 20, 30, 50, 100, 150, 200, ... at or above `value`.
  const roundUp = value => {
    for (let power = 10; ; power *= 10)
      for (const step of [1, 1.5, 2, 3, 5])
        if (step * power >= value) return step * power;
  };

  // -- Drawing, cheap enough to follow every frame: no change of the page's elements (which would
  // cost the browser a new layout, and a look for what is under the mouse, every frame), and few
  // canvas calls (each costs far more than the pixels it draws). The axes are drawn with the
  // canvas only when they change; the curves and marks are pixels drawn here (rasters, below) and
  // put on the canvas in one go, only where they changed. The time graphs add each new frame's
  // piece to their curves and draw them all anew only when their axes change or the frame shown
  // goes back. Texts that change with the frame ("Bild 120") go only into the saved PNG files.
  const drawGraphs = shown => {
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

  // -- Rasters: the pixels of a plot's box (and MARK_EDGE CSS pixels around it), in device pixels,
  // drawn here and put on the canvas at once, only the part that changed: a canvas call costs far
  // more than the pixels it draws. Positions are given in the canvas's CSS pixels.
  const MARK_EDGE = 5;  // the marks of the frame shown reach this far over the plot's edge
  const raster = (c, plot, ratio) => {
    const box = plot.box, edge = MARK_EDGE;
    const left = Math.max(0, Math.floor((box.left - edge) * ratio)), top = Math.max(0, Math.floor((box.top - edge) * ratio));
    const width = Math.min(c.canvas.width, Math.ceil((box.right + edge) * ratio) + 1) - left;
    const height = Math.min(c.canvas.height, Math.ceil((box.bottom + edge) * ratio) + 1) - top;
    const image = c.getImageData(left, top, width, height);
    return {c, left, top, width, height, ratio, image, pixels: new Uint32Array(image.data.buffer),
            changed: null, drawn: null};  // [x0, y0, x1, y1) changed since put on the canvas, drawn in colour since
  };
  // Notes that the raster's pixels x0 <= x < x1, y0 <= y < y1 changed and are drawn on.
  const mark = (ras, x0, y0, x1, y1) => {
    for (const name of ["changed", "drawn"]) {
      const rect = ras[name];
      if (!rect) {
        ras[name] = [x0, y0, x1, y1];
        continue;
      }
      rect[0] = Math.min(rect[0], x0);
      rect[1] = Math.min(rect[1], y0);
      rect[2] = Math.max(rect[2], x1);
      rect[3] = Math.max(rect[3], y1);
    }
  };
  // Fills the raster's pixels x0 <= x < x1, y0 <= y < y1 (its own pixels) with `colour` (0xAABBGGRR).
  const fillPixels = (ras, x0, y0, x1, y1, colour) => {
    x0 = Math.max(0, x0);
    y0 = Math.max(0, y0);
    x1 = Math.min(ras.width, x1);
    y1 = Math.min(ras.height, y1);
    if (x0 >= x1 || y0 >= y1) return;
    for (let y = y0; y < y1; y++) ras.pixels.fill(colour, y * ras.width + x0, y * ras.width + x1);
    mark(ras, x0, y0, x1, y1);
  };
  const rasterX = (ras, x) => Math.round(x * ras.ratio) - ras.left;
  const rasterY = (ras, y) => Math.round(y * ras.ratio) - ras.top;
  // A box from (x0, y0) to (x1, y1), in either order.
  const fillBox = (ras, x0, y0, x1, y1, colour) => {
    const a = rasterX(ras, x0), b = rasterX(ras, x1), c = rasterY(ras, y0), d = rasterY(ras, y1);
    fillPixels(ras, Math.min(a, b), Math.min(c, d), Math.max(a, b) + 1, Math.max(c, d) + 1, colour);
  };
  // A line `thick` CSS pixels wide from (x0, y0) to (x1, y1): a square of pixels at each step of
  // Bresenham's walk.
  const drawLine = (ras, x0, y0, x1, y1, colour, thick) => {
    const size = Math.max(1, Math.round(thick * ras.ratio)), back = size >> 1, pixels = ras.pixels, width = ras.width;
    let x = rasterX(ras, x0), y = rasterY(ras, y0);
    const xEnd = rasterX(ras, x1), yEnd = rasterY(ras, y1);
    const dx = Math.abs(xEnd - x), dy = -Math.abs(yEnd - y), sx = x < xEnd ? 1 : -1, sy = y < yEnd ? 1 : -1;
    mark(ras, Math.max(0, Math.min(x, xEnd) - back), Math.max(0, Math.min(y, yEnd) - back),
         Math.min(width, Math.max(x, xEnd) - back + size), Math.min(ras.height, Math.max(y, yEnd) - back + size));
    for (let error = dx + dy; ;) {
      for (let row = Math.max(0, y - back); row < Math.min(ras.height, y - back + size); row++)
        pixels.fill(colour, row * width + Math.max(0, x - back), row * width + Math.min(width, x - back + size));
      if (x === xEnd && y === yEnd) return;
      const twice = 2 * error;
      if (twice >= dy) {
        error += dy;
        x += sx;
      }
      if (twice <= dx) {
        error += dx;
        y += sy;
      }
    }
  };
  // Copies the pixels in `rect` of one raster to another of the same place and size.
  const copyPixels = (from, to, rect) => {
    if (!rect) return;
    for (let y = rect[1]; y < rect[3]; y++)
      to.pixels.set(from.pixels.subarray(y * from.width + rect[0], y * from.width + rect[2]), y * to.width + rect[0]);
    const drawn = to.drawn;
    mark(to, rect[0], rect[1], rect[2], rect[3]);
    to.drawn = drawn;  // put back, not drawn on
  };
  const putRaster = ras => {
    const changed = ras.changed;
    if (!changed) return;
    ras.c.putImageData(ras.image, ras.left, ras.top, changed[0], changed[1], changed[2] - changed[0],
                       changed[3] - changed[1]);
    ras.changed = null;
  };
  // A colour "#rrggbb" as a raster's pixel.
  const pixel = colour => (0xff000000 | parseInt(colour.slice(5, 7), 16) << 16 | parseInt(colour.slice(3, 5), 16) << 8 |
                           parseInt(colour.slice(1, 3), 16)) >>> 0;

  const MARGIN = {left: 40, right: 10, top: 18, bottom: 30};
  const INK = "#000000", GRID = "#dcdcdc", CURVE = "#b00000", MARKED = "#0030e0", CURSOR = "#008800", RAREFIED = "#0060d0";
  const FONT = "11px sans-serif";
  // About `count` round values (1, 2 or 5 times a power of ten apart) from min to max.
  const ticks = (min, max, count) => {
    const raw = (max - min) / count, power = Math.pow(10, Math.floor(Math.log10(raw)));
    const step = [1, 2, 5, 10].map(f => f * power).find(s => s >= raw);
    const values = [];
    for (let k = Math.ceil(min / step); k * step <= max; k++) values.push(k * step);
    return values;
  };
  const line = (c, x0, y0, x1, y1) => {
    c.beginPath();
    c.moveTo(x0, y0);
    c.lineTo(x1, y1);
    c.stroke();
  };
  // Draws the axes of `graph` on `c`, in CSS pixels: white ground, grid, round ticks in German, the
  // titles with their units; x and y are {min, max, title}, y.down puts the smallest value at the
  // top. Returns the plot: the maps from values to CSS pixels and the box inside the axes.
  const axes = (c, graph, x, y) => {
    const w = graph.width, h = graph.height;
    const box = {left: MARGIN.left, right: w - MARGIN.right, top: MARGIN.top, bottom: h - MARGIN.bottom};
    const px = v => box.left + (v - x.min) / (x.max - x.min) * (box.right - box.left);
    const py = v => y.down ? box.top + (v - y.min) / (y.max - y.min) * (box.bottom - box.top)
                           : box.bottom - (v - y.min) / (y.max - y.min) * (box.bottom - box.top);
    c.setTransform(graph.ratio, 0, 0, graph.ratio, 0, 0);
    c.fillStyle = "#fff";
    c.fillRect(0, 0, w, h);
    c.font = FONT;
    c.lineWidth = 1;
    c.strokeStyle = GRID;
    c.fillStyle = INK;
    c.textAlign = "center";
    c.textBaseline = "top";
    for (const v of ticks(x.min, x.max, Math.max(2, Math.floor((box.right - box.left) / 55)))) {
      line(c, px(v), box.top, px(v), box.bottom);
      const label = german(v, 2), half = c.measureText(label).width / 2;
      c.fillText(label, Math.min(px(v), w - 1 - half), box.bottom + 3);
    }
    c.textAlign = "right";
    c.textBaseline = "middle";
    for (const v of ticks(y.min, y.max, 4)) {
      line(c, box.left, py(v), box.right, py(v));
      c.fillText(german(v, 2), box.left - 4, py(v));
    }
    c.strokeStyle = INK;
    c.strokeRect(box.left, box.top, box.right - box.left, box.bottom - box.top);
    if (!y.down && y.min < 0 && y.max > 0) line(c, box.left, py(0), box.right, py(0));
    c.textBaseline = "alphabetic";
    c.fillText(x.title, box.right, h - 2);
    c.textAlign = "left";
    c.fillText(y.title, 2, 12);
    return {px, py, box};
  };
  // A text in the corner above the plot, on the right, ending `before` pixels left of the corner.
  const corner = (c, plot, text, colour, before) => {
    c.font = FONT;
    c.textAlign = "right";
    c.textBaseline = "alphabetic";
    c.fillStyle = colour || INK;
    c.fillText(text, plot.box.right - (before || 0), 12);
    return c.measureText(text).width;
  };
  // Draws, for each particle i that `which(i)` picks, its path through the frames from `from` to
  // `to` at (x(frame, i), y(n)); a frame not kept, or without particle i, breaks it.
  const traceParticles = (ras, colour, thick, which, view, from, to, x, y) => {
    for (let i = 0; i <= view.lastIndex; i++) {
      if (!which(i)) continue;
      let drawing = false, x0 = 0, y0 = 0;
      for (let n = from; n <= to; n++) {
        const frame = frameAt(n);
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
                                                            n => plot.py(frameAt(n).u[view.marked])),
      marks: (ras, plot, view) => {
        for (let y = plot.box.top; y < plot.box.bottom; y += 7)
          fillBox(ras, plot.px(view.shown), y, plot.px(view.shown), Math.min(y + 4, plot.box.bottom), PIXEL.cursor);
      },
      record: view => {
        const frames = () => keptFrames(view.series.first, Math.min(view.series.last, view.newest));
        return {get frames() { return frames().map(f => f.number); }, get values() { return frames().map(f => f.u[view.marked]); }};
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
        densities(view.frame).forEach((change, i) => {
          const x = plot.px(i + 0.5);
          fillBox(ras, x - half, plot.py(0), x + half, plot.py(change), change >= 0 ? PIXEL.curve : PIXEL.rarefied);
        });
      },
      record: view => ({get values() { return densities(view.frame); }}),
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
  const keptFrames = (first, last) => {
    const frames = [];
    for (let n = first; n <= last; n++) {
      const frame = frameAt(n);
      if (frame) frames.push(frame);
    }
    return frames;
  };
  const densities = frame => {
    const values = [];
    for (let i = 0; frame && i < frame.lastIndex; i++) values.push(densityChange(frame, i));
    return values;
  };

  // -- Downloads: a link with a blob: address, which opens nothing and works from a file.
  const download = (blob, name) => {
    const link = element("a", {href: URL.createObjectURL(blob), download: name, hidden: true}, document.body);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);  // the browser may read it a while after the click
  };
  const savePicture = () => {
    const frame = frameOnCanvas();
    Module.webCanvas.toBlob(blob => download(blob, FILE_NAME + "-bild-" + frame + ".png"), "image/png");
  };
  // A graph as drawn, with the frame's number.
  const saveGraph = graph => {
    const view = graph.view;
    if (!view) return;
    const copy = element("canvas", {width: graph.canvas.width, height: graph.canvas.height});
    const c = copy.getContext("2d");
    c.drawImage(graph.canvas, 0, 0);
    c.setTransform(graph.ratio, 0, 0, graph.ratio, 0, 0);
    GRAPH_KINDS[graph.name].onSave(c, graph.plot, view);
    copy.toBlob(blob => download(blob, FILE_NAME + "-diagramm-" + graph.name + "-bild-" + view.shown + ".png"), "image/png");
  };

  // The kept frames as a table: a row per frame, its number and each particle's displacement in
  // pixels; semicolons, decimal commas, UTF-8 with a byte order mark and CRLF, as German
  // spreadsheets expect.
  const saveData = () => {
    const oldest = Module._stepFrameOldest(), newest = Module._stepFrameNewest();
    const frames = [];
    let lastIndex = 0, marked = -1;
    for (let n = oldest; n <= newest && n > 0; n++) {
      const frame = readFrame(n);
      if (!frame) continue;
      frames.push(frame);
      lastIndex = Math.max(lastIndex, frame.lastIndex);
      marked = frame.marked;
    }
    const header = ["Bild"];
    for (let i = 0; i <= lastIndex; i++)
      header.push("Teilchen " + i + (i === 0 ? " (Quelle)" : i === marked ? " (markiert)" : "") + " in Pixel");
    const lines = [header.join(";")];
    for (const frame of frames) {
      const cells = [frame.number];
      for (let i = 0; i <= lastIndex; i++) cells.push(i <= frame.lastIndex ? german(frame.u[i], 4) : "");
      lines.push(cells.join(";"));
    }
    const name = FILE_NAME + "-daten-bild-" + (frames.length ? frames[0].number + "-bis-" + newest : "0") + ".csv";
    download(new Blob(["\uFEFF" + lines.join("\r\n") + "\r\n"], {type: "text/csv;charset=utf-8"}), name);
  };

  // -- For screen readers: the picture's text (its aria-describedby), brought up to date at most
  // every DESCRIBE_EVERY_MS, and the changes told in a polite live region at most every
  // SAY_EVERY_MS: a drive started, the wave at the end, a barrier chosen, time standing still.
  let watchTimer = 0, watched = null, watchedRenewed = -1, endReached = false, standing = false;
  const watchSoon = () => {
    if (!watchTimer) watchTimer = setTimeout(watch, DESCRIBE_EVERY_MS);
  };
  const watch = () => {
    watchTimer = 0;
    const shown = Module._stepFrameShown();
    noteStanding();
    if (!standing) followNewFrames();
    const frame = readFrame(shown);
    const text = frame ? describe(frame) : "Die Simulation startet.";
    if (description.textContent !== text) description.textContent = text;
  };
  // Tells when time comes to stand still or goes on, with the frame shown.
  const noteStanding = () => {
    if (Module.webTimeStandsStill() === standing) return;
    standing = !standing;
    const shown = Module._stepFrameShown();
    say(standing ? "Standbild bei Bild " + shown + "." : "Die Zeit läuft weiter ab Bild " + shown + ".");
  };
  const describe = frame => {
    const last = frame.lastIndex;
    let largest = 1;
    for (let i = 1; i < last; i++) if (Math.abs(frame.u[i]) > Math.abs(frame.u[largest])) largest = i;
    const way = v => german(Math.abs(v), 1) + " Pixel nach " + (v < 0 ? "links" : "rechts");
    const marked = frame.u[frame.marked];
    return "Bild " + frame.number + ". Schallquelle links, die Teilchen 1 bis " + (last - 1) + " in einer Reihe, " +
      "Schallempfänger rechts: " + BARRIERS[frame.barrier] + ". Anregung: " + DRIVES[frame.drive] + ". " +
      frame.delayMs + " ms pro Bild. " +
      (Math.abs(frame.u[largest]) < AT_REST ? "Alle Teilchen sind in Ruhe."
        : "Am weitesten ausgelenkt ist Teilchen " + largest + ", " + way(frame.u[largest]) + ". Das markierte Teilchen " +
          frame.marked + (Math.abs(marked) < AT_REST ? " ist in Ruhe." : " ist " + way(marked) + " ausgelenkt."));
  };
  // Goes through the frames run since the last look, from the newest looked at, and tells what
  // changed; after a fresh start or going on from an earlier frame it starts at the newest.
  const followNewFrames = () => {
    const newest = Module._stepFrameNewest(), renewed = Module._pageKeptFramesRenewed();
    if (!watched || renewed !== watchedRenewed || !readFrame(watched.number)) {
      watched = readFrame(newest);
      watchedRenewed = renewed;
      endReached = !!watched && Math.abs(watched.u[watched.lastIndex - 1]) > REACHED;
      return;
    }
    for (let n = watched.number + 1; n <= newest; n++) {
      const frame = readFrame(n);
      if (!frame) break;
      tellChanges(watched, frame);
      watched = frame;
    }
  };
  const tellChanges = (before, frame) => {
    if (frame.barrier !== before.barrier) {
      endReached = false;
      say("Schallempfänger: " + BARRIERS[frame.barrier] + ". Alle Teilchen sind in Ruhe.");
    }
    if (frame.drive && (frame.drive !== before.drive || frame.clock < before.clock)) {
      endReached = false;
      say("Anregung gestartet: " + DRIVES[frame.drive] + ".");
    }
    if (!endReached && Math.abs(frame.u[frame.lastIndex - 1]) > REACHED) {
      endReached = true;
      say(frame.barrier === WALL ? "Die Welle erreicht die Wand und wird zurückgeworfen."
          : frame.barrier ? "Die Welle erreicht die Membran und läuft hindurch."
          : "Die Welle erreicht das Ende der Reihe und läuft aus dem Bild.");
    }
  };
  let saidAt = -SAY_EVERY_MS, untold = [], sayTimer = 0;
  const say = text => {
    if (!untold.includes(text)) untold.push(text);
    sayUntold();
  };
  const sayUntold = () => {
    if (sayTimer || !untold.length) return;
    const wait = saidAt + SAY_EVERY_MS - performance.now();
    if (wait > 0) {
      sayTimer = setTimeout(() => {
        sayTimer = 0;
        sayUntold();
      }, wait);
      return;
    }
    news.textContent = untold.slice(-3).join(" ");
    untold = [];
    saidAt = performance.now();
  };
})();
