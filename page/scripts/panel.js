// The "Diagramme" panel: a button in the toolbar opens it beside the picture (below it where the
// window is narrow), with the downloads for worksheets and the four graphs (graphs.js) of the frame
// the picture shows, drawn as the picture changes. Runs before the program starts.

(() => {
  "use strict";
  const graphs = Module.graphs.list, downloads = Module.downloads;
  const PANEL = {minWidth: 420, minHeight: 200, gap: 8, padding: 6, graphGap: 8};  // CSS pixels
  const MIN_GRAPH = {width: 190, height: 100};
  // The panel's text size: in proportion to its height, so that the graphs read from the back of a
  // classroom where the panel is tall (14 pixels from 600 pixels high), from 11 to 18 pixels.
  /** @param {number} height */
  const textSizeOf = height => Math.max(11, Math.min(18, Math.round(height / 42)));
  const LINE_HEIGHT = 1.25;  // of the captions
  const GRAPH_SHAPE = 1.6;  // the graphs' width to height nearest to this, of the layouts that fit

  // -- The panel's DOM: its button in the toolbar, its downloads and a figure for each graph.
  const STYLE = `
    #graphs { position: absolute; box-sizing: border-box; padding: ${PANEL.padding}px; overflow: auto;
              background: #1c1c1c; color: #fff; font: 13px sans-serif; font-size: var(--text, 13px); }
    #graphs[hidden] { display: none; }
    #graphs .saves { display: flex; flex-wrap: wrap; align-items: center; gap: 8px; margin-bottom: ${PANEL.graphGap}px; }
    #graphs button { font: inherit; padding: 3px 10px; color: #fff; background: #3a3a3a; border: 1px solid #777;
                     border-radius: 4px; }
    #graphs button:hover { background: #4a4a4a; }
    #graphs :focus-visible { outline: 3px solid #ffd24a; outline-offset: 1px; }
    #graphs .grid { display: grid; gap: ${PANEL.graphGap}px; }
    #graphs figure { margin: 0; position: relative; }
    #graphs canvas { display: block; background: #fff; }
    #graphs figcaption { display: flex; gap: 6px; justify-content: space-between; align-items: flex-start;
                         box-sizing: border-box; padding-top: 2px; overflow: hidden; line-height: ${LINE_HEIGHT}; }
    #graphs figcaption button { padding: 0 6px; line-height: ${LINE_HEIGHT}; flex: none; }`;
  const element = Module.page.element, say = Module.page.say;
  Module.page.addStyle(STYLE);
  const toolbar = /** @type {HTMLDivElement} */ (document.getElementById("toolbar"));
  const button = /** @type {HTMLButtonElement} */ (document.getElementById("graphs-button"));
  const panel = element("section", {id: "graphs", hidden: true});
  Module.page.named(panel, {sayLabel: "graphs"});
  toolbar.after(panel);  // after the toolbar, so that Tab leads from "Diagramme" into the panel
  const saves = element("div", {className: "saves"}, panel);
  Module.page.named(element("button", {type: "button", id: "save-picture"}, saves), {say: "save.picture", sayTitle: "save.picture.title"})
    .addEventListener("click", () => downloads.savePicture());
  Module.page.named(element("button", {type: "button", id: "save-data"}, saves), {say: "save.data", sayTitle: "save.data.title"})
    .addEventListener("click", () => downloads.saveData());
  Module.page.named(element("button", {type: "button", id: "worksheet-button", ariaHasPopup: "dialog"}, saves),
                    {say: "worksheet", sayTitle: "worksheet.title"})
    .addEventListener("click", () => Module.worksheet.open());
  const grid = element("div", {className: "grid"}, panel);
  for (const graph of graphs) {
    const figure = element("figure", {}, grid);
    graph.canvas = element("canvas", {id: "graph-" + graph.name, width: 1, height: 1}, figure);
    graph.canvas.setAttribute("aria-hidden", "true");  // the caption names it; the numbers are in the CSV file
    graph.context = /** @type {CanvasRenderingContext2D} */ (
      graph.canvas.getContext("2d", {willReadFrequently: true}));  // its axes are read back
    const caption = element("figcaption", {}, figure);
    const words = element("span", {}, caption);
    const save = Module.page.named(element("button", {type: "button", id: "save-" + graph.name, textContent: "PNG"}, caption),
                                   {sayTitle: "save.graph.title"});
    const name = () => {
      words.textContent = graph.caption;
      save.setAttribute("aria-label", say("save.graph", {graph: graph.caption}));
    };
    name();
    Module.page.onLanguage(name);
    save.addEventListener("click", () => downloads.saveGraph(graph));
  }
  // The page gives the picture's keys to the program except on the toolbar; the panel's buttons
  // keep the keys a button works with.
  panel.addEventListener("keydown", event => {
    if (Module.pageButtonKeys.includes(event.key)) event.stopPropagation();
  });

  // -- The panel's region of the page's layout (layout.js): beside the pictures or below them, at
  // least PANEL's size.
  let open = false;
  // The height of the captions under graphs `width` CSS pixels wide, with texts `text` pixels high:
  // as many lines as the longest needs beside its button (with a tenth more for the wrapping).
  const measure = /** @type {CanvasRenderingContext2D} */ (document.createElement("canvas").getContext("2d"));
  /** @type {(width: number, text: number) => number} */
  const captionHeight = (width, text) => {
    measure.font = text + "px sans-serif";
    const room = width - measure.measureText("PNG").width - 1.5 * text;
    const lines = Math.max(...graphs.map(graph => Math.ceil(1.1 * measure.measureText(graph.caption).width / room)));
    return lines * Math.round(LINE_HEIGHT * text) + 4;
  };
  // Puts the panel on `box` ([left, top, width, height] in device pixels) and sizes the graphs to
  // fill it: in one or two columns
  // beside the picture, in four, two or one below it, of the layouts whose graphs are not too small
  // the one whose graphs' shape is nearest to GRAPH_SHAPE; their texts in proportion to the panel.
  /** @type {LayoutPanel["put"]} */
  const placePanel = (box, ratio, beside) => {
    const left = box[0] / ratio, top = box[1] / ratio, width = box[2] / ratio, height = box[3] / ratio;
    const text = textSizeOf(height);
    Object.assign(panel.style, {left: left + "px", top: top + "px", width: width + "px", height: height + "px"});
    panel.style.setProperty("--text", text + "px");
    const innerWidth = width - 2 * PANEL.padding;
    // The row of buttons as high as it is once the graphs fit: without the scroll bar that graphs
    // of a larger place give the panel until they are sized anew, which would wrap the row; to the
    // fraction of a pixel (offsetHeight rounds it, maybe down, and the graphs then do not fit).
    panel.style.overflow = "hidden";
    const savesHeight = saves.getBoundingClientRect().height;
    panel.style.overflow = "";
    const innerHeight = height - 2 * PANEL.padding - savesHeight - PANEL.graphGap;
    let best = null;
    for (const columns of beside ? [2, 1] : [4, 2, 1]) {
      const rows = graphs.length / columns;
      const w = Math.floor((innerWidth - (columns - 1) * PANEL.graphGap) / columns);
      const caption = captionHeight(w, text);
      const h = Math.floor((innerHeight - rows * caption - (rows - 1) * PANEL.graphGap) / rows);
      const misfit = Math.abs(Math.log(w / h / GRAPH_SHAPE));
      if (w >= MIN_GRAPH.width && h >= MIN_GRAPH.height && (!best || misfit < best.misfit)) best = {columns, w, h, misfit, caption};
    }
    // Too small a window: the panel scrolls.
    best = best || {columns: 1, w: MIN_GRAPH.width, h: MIN_GRAPH.height, caption: captionHeight(MIN_GRAPH.width, text)};
    grid.style.gridTemplateColumns = "repeat(" + best.columns + ", " + best.w + "px)";
    for (const figure of grid.children)  // each has its caption
      /** @type {HTMLElement} */ (figure.querySelector("figcaption")).style.height = best.caption + "px";
    for (const graph of graphs)
      if (Module.graphs.size(graph, best.w, best.h, ratio, text)) {
        drawnKey = "";
        requestCheck();
      }
  };
  Module.layout.declare("panel", {shown: () => open, minWidth: PANEL.minWidth, minHeight: PANEL.minHeight, gap: PANEL.gap,
                                  put: placePanel});
  const toggle = () => {
    open = !open;
    panel.hidden = !open;
    button.setAttribute("aria-expanded", String(open));
    Module.webPlacePicture();
    drawnKey = "";
    if (open) requestCheck();
  };
  button.addEventListener("click", toggle);
  // Other words: drawn anew, and placed anew (their captions may take more lines).
  Module.page.onLanguage(() => {
    drawnKey = "";
    Module.webPlacePicture();
    requestCheck();
  });

  // -- Following the picture. The graphs show the frame whose picture the canvas shows, drawn
  // right when it is put there (the page puts a changed picture at most once an animation frame, or
  // once a frame of the program where its frames last longer), or at the start of the program's
  // wait after a frame that left the picture as it was, or after an input on the page's controls
  // or the graphs. Only when the frame shown or the graphs' marks changed, and at most once a
  // display frame (DRAW_EVERY_MS): a draw that would come sooner waits for the next animation
  // frame. While pictures come (one came within PICTURES_COME_MS), a change of the marks alone
  // waits for the next picture: drawn with it, it costs the browser no drawing of its own. (Asking
  // for an animation frame after every frame would cost more than the drawing, so that is left to
  // such cases.)
  const DRAW_EVERY_MS = 16, PICTURES_COME_MS = 70;
  let drawnKey = "", drawnFrameKey = "", drawnAt = -Infinity, checkRequest = 0, pictureAt = -Infinity;
  /** @type {(shown: number, withPicture?: boolean) => void} */
  const drawIfChanged = (shown, withPicture) => {
    if (!open) return;
    const compared = Module.comparison.second();  // the second picture's run, drawn with the first's
    const frameKey = [Module.keptFrames.renewed(), shown, Module._stepFrameNewest(0),
                      compared ? compared.keptFrames.renewed() : -1].join("/");
    const key = frameKey + "/" + Module.graphs.marks.version, now = performance.now();
    if (key === drawnKey) return;
    if (now - drawnAt < DRAW_EVERY_MS ||
        (frameKey === drawnFrameKey && !withPicture && now - pictureAt < PICTURES_COME_MS)) return requestCheck();
    drawnFrameKey = frameKey;
    drawnAt = now;
    Module.graphs.draw(shown);
    drawnKey = frameKey + "/" + Module.graphs.marks.version;  // the marks may change as it draws
  };
  const requestCheck = () => {
    if (!checkRequest) checkRequest = requestAnimationFrame(check);
  };
  const check = () => {  // a picture that waits for this animation frame comes with webOnPicture
    checkRequest = 0;
    if (!Module.webPicturePending()) drawIfChanged(Module._stepFrameShown(0));
  };
  Module.page.on("webOnPicture", () => {
    drawIfChanged(Module._stepFrameShown(0), true);
    pictureAt = performance.now();
  });
  Module.page.on("webOnWait", () => {
    if (!Module.webPicturePending()) drawIfChanged(Module._stepFrameShown(0));
  });
  // After an input on the toolbar (time may stand still now) or on the panel (the graphs' marks may
  // have changed): at the next animation frame, after the controls' own handlers. (Taken while
  // capturing on the panel: pointerleave does not bubble.)
  for (const type of ["click", "input", "keydown"])
    toolbar.addEventListener(type, () => {
      if (open) requestCheck();
    });
  for (const type of ["click", "input", "keydown", "pointermove", "pointerleave"])
    panel.addEventListener(type, () => {
      if (open) requestCheck();
    }, true);
})();
