// The "Diagramme" panel: a button in the toolbar opens it beside the picture (below it where the
// window is narrow), with the downloads for worksheets and the four graphs (graphs.js) of the frame
// the picture shows, drawn as the picture changes. Runs before the program starts.

(() => {
  "use strict";
  const graphs = Module.graphs.list, downloads = Module.downloads;
  const PANEL = {minWidth: 420, minHeight: 200, gap: 8, padding: 6, caption: 34, graphGap: 8};  // CSS pixels
  const MIN_GRAPH = {width: 190, height: 100};

  // -- The panel's DOM: its button in the toolbar, its downloads and a figure for each graph.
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
    #graphs figcaption button { padding: 0 6px; font-size: 12px; line-height: 15px; flex: none; }`;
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
                     title: "Das gezeigte Bild als PNG-Datei speichern, Pixel für Pixel"}, saves)
    .addEventListener("click", () => downloads.savePicture());
  element("button", {type: "button", id: "save-data", textContent: "Daten (CSV)",
                     title: "Die Auslenkungen aller gespeicherten Bilder als Tabelle (CSV) speichern"}, saves)
    .addEventListener("click", () => downloads.saveData());
  element("button", {type: "button", id: "worksheet-button", textContent: "Arbeitsblatt", ariaHasPopup: "dialog",
                     title: "Ein Arbeitsblatt zum gezeigten Bild zum Drucken, mit Bildfolge und Diagrammen"}, saves)
    .addEventListener("click", () => Module.worksheet.open());
  const grid = element("div", {className: "grid"}, panel);
  for (const graph of graphs) {
    const figure = element("figure", {}, grid);
    graph.canvas = element("canvas", {id: "graph-" + graph.name, width: 1, height: 1}, figure);
    graph.canvas.setAttribute("aria-hidden", "true");  // the caption names it; the numbers are in the CSV file
    graph.context = graph.canvas.getContext("2d", {willReadFrequently: true});  // its axes are read back
    const caption = element("figcaption", {}, figure);
    element("span", {textContent: graph.caption}, caption);
    const save = element("button", {type: "button", id: "save-" + graph.name, textContent: "PNG",
                                    title: "Dieses Diagramm als PNG-Datei speichern"}, caption);
    save.setAttribute("aria-label", "Diagramm als PNG speichern: " + graph.caption);
    save.addEventListener("click", () => downloads.saveGraph(graph));
  }
  // The page gives the picture's keys to the program except on the toolbar; the panel's buttons
  // keep the keys a button works with.
  panel.addEventListener("keydown", event => {
    if (Module.webButtonKeys.includes(event.key)) event.stopPropagation();
  });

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
      const rows = graphs.length / columns;
      const w = Math.floor((innerWidth - (columns - 1) * PANEL.graphGap) / columns);
      const h = Math.min(Math.floor((innerHeight - rows * PANEL.caption - (rows - 1) * PANEL.graphGap) / rows),
                         Math.round(0.8 * w));
      if (!best && w >= MIN_GRAPH.width && h >= MIN_GRAPH.height) best = {columns, w, h};
    }
    best = best || {columns: 1, w: MIN_GRAPH.width, h: MIN_GRAPH.height};  // too small a window: the panel scrolls
    grid.style.gridTemplateColumns = "repeat(" + best.columns + ", " + best.w + "px)";
    for (const graph of graphs)
      if (Module.graphs.size(graph, best.w, best.h, ratio)) {
        drawnKey = "";
        requestCheck();
      }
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
  const keyOf = shown => Module.keptFrames.renewed() + "/" + shown + "/" + Module._stepFrameNewest();
  const drawIfChanged = shown => {
    if (!open || keyOf(shown) === drawnKey) return;
    if (performance.now() - drawnAt < DRAW_EVERY_MS) return requestCheck();
    drawnKey = keyOf(shown);
    drawnAt = performance.now();
    Module.graphs.draw(shown);
  };
  const requestCheck = () => {
    if (!checkRequest) checkRequest = requestAnimationFrame(check);
  };
  const check = () => {  // a picture that waits for this animation frame comes with webOnPicture
    checkRequest = 0;
    if (!Module.webPicturePending()) drawIfChanged(Module._stepFrameShown());
  };
  (Module.webOnPicture = Module.webOnPicture || []).push(() => drawIfChanged(Module._stepFrameShown()));
  (Module.webOnWait = Module.webOnWait || []).push(() => {
    if (!Module.webPicturePending()) drawIfChanged(Module._stepFrameShown());
  });
  for (const type of ["click", "input", "keydown"])
    toolbar.addEventListener(type, () => {  // after the control's own handler: time may stand still now
      if (open) requestCheck();
    });
})();
