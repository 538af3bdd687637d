// "Arbeitsblatt": a printable A4 page of what is shown, opened from the "Diagramme" panel: the
// scene in words, a frame sequence (the top row of balls with both plates, cut from the program's
// own picture of each of a few kept frames that end at the frame shown, one under another), the
// four graphs of the frame shown and lines for the pupils' observations. "Drucken" prints the
// sheet alone on one page; "Bildfolge als PNG" saves the frame sequence as one picture whose
// strips are the pictures' pixels, enlarged by whole pixels. The sheet is made when the dialog
// opens, of the frame the picture shows then; the number of frames and their distance can be
// chosen. Escape or "Schließen" closes it; keys typed in it are kept from the program. Runs before
// the program starts.

/**
 * The worksheet for the panel (Module.worksheet): `open` opens its dialog, of the frame shown.
 * @typedef {{open: () => void}} Worksheet
 */
/**
 * The frames chosen for the frame sequence, and the band of each frame's picture.
 * @typedef {{frames: number[], bands: ImageData[]}} ChosenFrames
 */

(() => {
  "use strict";
  const keptFrames = Module.keptFrames;
  const MOST_FRAMES = 8, MOST_STEP = 100;  // more strips would leave too little room on the page
  const GRAPH = {width: 345, height: 160, ratio: 3};  // CSS pixels, and device pixels each for print
  const TICK = {height: 5, gap: 2};  // the rest places' ticks above the first strip, picture pixels
  // The PNG: each picture pixel as PNG.scale x PNG.scale pixels; the margin, the column of the
  // labels and the gap between strips in picture pixels.
  const PNG = {scale: 2, margin: 4, labels: 64, gap: 4};
  const ANSWER_LINES = 30;  // as many as there is room for below the rest (the sheet cuts the others off)

  const STYLE = `
    #worksheet-sheet figure { margin: 0; }
    #worksheet-sheet canvas { display: block; }
    #worksheet-sheet .worksheet-name { margin: 10px 0 8px; padding-bottom: 6px; border-bottom: 2px solid #000;
                                       white-space: pre; }
    .worksheet-sequence { display: grid; grid-template-columns: max-content max-content; gap: 4px 8px; align-items: center;
                          margin-top: 6px; }
    .worksheet-sequence canvas { image-rendering: crisp-edges; image-rendering: pixelated; }
    .worksheet-label { text-align: right; font-weight: bold; white-space: nowrap; }
    .worksheet-graphs { display: grid; grid-template-columns: repeat(2, max-content); gap: 6px 16px; }
    .worksheet-graphs figcaption { max-width: ${GRAPH.width}px; font-size: 11px; }
    #worksheet-sheet > .worksheet-lines { flex: 1 1 0; min-height: 0; overflow: hidden; }
    .worksheet-lines div { height: 28px; border-bottom: 1px solid #777; }`;

  const element = Module.page.element, say = Module.page.say;
  Module.page.addStyle(STYLE);
  const dialog = Module.sheetDialog("worksheet", "worksheet", "worksheet.sheet");
  const printButton = dialog.printButton, note = dialog.note, sheet = dialog.sheet;
  // A number input with its label, `name` and `unit` around it, before "Drucken".
  /** @type {(name: string, id: string, value: number, most: number) => HTMLInputElement} */
  const numberInput = (name, id, value, most) => {
    const label = element("label");
    printButton.before(label);
    Module.page.named(element("span", {}, label), {say: name});
    label.append(": ");
    const input = element("input", {id, type: "number", min: 1, max: most, step: 1, value}, label);
    input.dataset.name = name;
    label.append(" ");
    Module.page.named(element("span", {}, label), {say: "worksheet.frames"});
    return input;
  };
  const countInput = numberInput("worksheet.count", "worksheet-count", 6, MOST_FRAMES);
  const stepInput = numberInput("worksheet.step", "worksheet-step", 4, MOST_STEP);
  const pngButton = Module.page.named(element("button", {type: "button", id: "worksheet-png"}),
                                      {say: "worksheet.png", sayTitle: "worksheet.png.title"});
  printButton.after(pngButton);

  // Ticks TICK.height picture pixels high at the rest places of `frame`'s balls, from (left, top) of
  // `c`, each picture pixel `scale` pixels.
  /** @type {(c: CanvasRenderingContext2D, frame: KeptFrame, left: number, top: number, scale: number) => void} */
  const drawTicks = (c, frame, left, top, scale) => {
    c.fillStyle = "#000";
    for (let i = 1; i < frame.lastIndex; i++)
      c.fillRect(left + keptFrames.restPlace(frame, i) * scale, top, scale, TICK.height * scale);
  };
  // `band` with each pixel made scale x scale pixels.
  /** @type {(band: ImageData, scale: number) => ImageData} */
  const enlarged = (band, scale) => {
    const out = new ImageData(band.width * scale, band.height * scale);
    const from = new Uint32Array(band.data.buffer), to = new Uint32Array(out.data.buffer);
    for (let y = 0; y < out.height; y++)
      for (let x = 0; x < out.width; x++) to[y * out.width + x] = from[Math.floor(y / scale) * band.width + Math.floor(x / scale)];
    return out;
  };
  // The frames chosen, ending at `end`, with their bands; those not kept are left out.
  /** @type {(end: number, count: number, step: number) => ChosenFrames} */
  const framesChosen = (end, count, step) => {
    /** @type {ChosenFrames} */
    const chosen = {frames: [], bands: []};
    for (let n = end - (count - 1) * step; n <= end; n += step) {
      const band = keptFrames.band(n);
      if (!band) continue;
      chosen.frames.push(n);
      chosen.bands.push(band);
    }
    return chosen;
  };
  // The frame sequence as one canvas: the labels in a column to the left, the ticks above the
  // first strip, the strips one under another.
  /** @type {(chosen: ChosenFrames) => HTMLCanvasElement} */
  const sequencePicture = chosen => {
    const s = PNG.scale, width = chosen.bands[0].width, height = chosen.bands[0].height;
    const left = PNG.margin + PNG.labels, top = PNG.margin + TICK.height + TICK.gap;
    const canvas = element("canvas", {width: (left + width + PNG.margin) * s,
                                      height: (top + chosen.bands.length * (height + PNG.gap) - PNG.gap + PNG.margin) * s});
    const c = /** @type {CanvasRenderingContext2D} */ (canvas.getContext("2d"));
    c.fillStyle = "#fff";
    c.fillRect(0, 0, canvas.width, canvas.height);
    drawTicks(c, /** @type {KeptFrame} */ (keptFrames.at(chosen.frames[0])), left * s, PNG.margin * s, s);  // kept, as its band
    c.font = "bold " + 12 * s + "px sans-serif";
    c.textAlign = "right";
    c.textBaseline = "middle";
    chosen.bands.forEach((band, k) => {
      const y = top + k * (height + PNG.gap);
      c.putImageData(enlarged(band, s), left * s, y * s);
      c.fillText(say("frame", {frame: chosen.frames[k]}), (left - 8) * s, (y + height / 2) * s, (PNG.labels - 8) * s);
    });
    return canvas;
  };

  // -- The sheet.
  let end = 0, chosen = /** @type {ChosenFrames | null} */ (null);  // the frame shown when the dialog opened; the frames chosen
  const sequenceBox = element("div");
  /** @type {(text: string, parent: Node) => HTMLParagraphElement} */
  const paragraph = (text, parent) => element("p", {textContent: text}, parent);
  const makeSheet = () => {
    sheet.textContent = "";
    const frame = keptFrames.at(end);
    element("h1", {textContent: say("sheet.title")}, sheet);
    element("p", {className: "worksheet-name", textContent: say("sheet.name", {name: "_".repeat(36), group: "_".repeat(8),
                                                                             date: "_".repeat(14)})}, sheet);
    if (frame)
      paragraph(say("worksheet.scene", {end: keptFrames.BARRIERS[frame.barrier], drive: keptFrames.DRIVES[frame.drive],
                                        ms: frame.delayMs, frame: end}), sheet);
    element("h2", {textContent: say("worksheet.sequence")}, sheet);
    sheet.appendChild(sequenceBox);
    makeSequence();
    element("h2", {textContent: say("worksheet.graphs", {frame: end})}, sheet);
    const graphs = element("div", {className: "worksheet-graphs"}, sheet);
    for (const graph of Module.graphs.list) {
      const copy = Module.graphs.copyApart(graph.name, GRAPH.width, GRAPH.height, GRAPH.ratio);
      if (!copy) continue;
      const figure = element("figure", {}, graphs);
      figure.appendChild(copy.canvas);
      copy.canvas.setAttribute("aria-hidden", "true");  // the caption names it
      element("figcaption", {textContent: graph.caption}, figure);
    }
    element("h2", {textContent: say("worksheet.observations")}, sheet);
    const lines = element("div", {className: "worksheet-lines"}, sheet);
    for (let k = 0; k < ANSWER_LINES; k++) element("div", {}, lines);
  };
  // The frame sequence of the frames chosen in the dialog, and what the note says of them.
  const makeSequence = () => {
    const count = chosenNumber(countInput, MOST_FRAMES), step = chosenNumber(stepInput, MOST_STEP);
    chosen = framesChosen(end, count.value, step.value);
    const notes = [count.note, step.note];
    if (!chosen.frames.length) notes.push(say("worksheet.none-kept"));
    else if (chosen.frames.length < count.value)
      notes.push(say("worksheet.fewer", {shown: chosen.frames.length, asked: count.value}) + " " +
                 (Module._stepFrameOldest(0) > 1 ? say("worksheet.forgotten", {frame: Module._stepFrameOldest(0)})
                                                : say("worksheet.before-first")));
    note.textContent = notes.filter(Boolean).join(" ");
    pngButton.disabled = !chosen.frames.length;
    sequenceBox.textContent = "";
    if (!chosen.frames.length) return;
    const first = chosen.frames[0];
    paragraph(chosen.frames.length > 1 ? say("worksheet.sequence.about", {first, last: end, step: step.value})
                                       : say("worksheet.sequence.single", {first}), sequenceBox);
    const grid = element("div", {className: "worksheet-sequence"}, sequenceBox);
    const width = chosen.bands[0].width;
    element("span", {}, grid);
    const ticks = element("canvas", {width, height: TICK.height}, grid);
    ticks.setAttribute("aria-hidden", "true");
    drawTicks(/** @type {CanvasRenderingContext2D} */ (ticks.getContext("2d")), /** @type {KeptFrame} */ (keptFrames.at(first)),
              0, 0, 1);
    chosen.bands.forEach((band, k) => {
      element("span", {className: "worksheet-label", textContent: say("frame", {frame: /** @type {ChosenFrames} */ (chosen).frames[k]})},
              grid);
      const strip = element("canvas", {width, height: band.height}, grid);
      strip.setAttribute("aria-hidden", "true");  // the label beside it names it
      /** @type {CanvasRenderingContext2D} */ (strip.getContext("2d")).putImageData(band, 0, 0);
    });
  };
  // The whole number an input holds, put back within 1 to `most`, with a note when it was not.
  /** @type {(input: HTMLInputElement, most: number) => {value: number, note: string}} */
  const chosenNumber = (input, most) => {
    const typed = Math.round(Number(input.value) || 0), value = Math.min(Math.max(typed, 1), most);
    if (String(value) !== input.value) input.value = String(value);
    return {value, note: value === typed ? "" : say(typed > most ? "worksheet.at-most" : "worksheet.at-least",
                                                    {name: say(/** @type {string} */ (input.dataset.name)), value})};
  };

  // -- The dialog.
  const open = () => {
    end = keptFrames.onCanvas();
    makeSheet();
    dialog.open();
  };
  Module.page.onLanguage(() => {
    if (dialog.shown()) makeSheet();
  });
  for (const input of [countInput, stepInput]) input.addEventListener("change", makeSequence);
  // (A button of the open dialog: the frames are chosen.)
  pngButton.addEventListener("click", () => Module.downloads.saveCanvas(sequencePicture(/** @type {ChosenFrames} */ (chosen)),
    "bildfolge-bild-" + /** @type {ChosenFrames} */ (chosen).frames[0] + "-bis-" +
    /** @type {ChosenFrames} */ (chosen).frames[/** @type {ChosenFrames} */ (chosen).frames.length - 1]));

  Module.worksheet = {open};
})();
