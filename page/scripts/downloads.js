// Downloads for worksheets, from the "Diagramme" panel: the picture shown as a PNG file of its own
// pixels, a graph as drawn, a picture the worksheet makes, and the kept frames as a CSV file that a
// German spreadsheet opens by a double-click. Each file's name says what it holds and which frames.
// Runs before the program starts; the panel and the worksheet use Module.downloads.

/**
 * The downloads for the panel and the worksheet (Module.downloads): the picture shown, a graph as
 * drawn, a picture made on the page (named FILE_NAME-what.png) and the kept frames as a table.
 * @typedef {object} Downloads
 * @property {() => void} savePicture
 * @property {(graph: Graph) => void} saveGraph
 * @property {(canvas: HTMLCanvasElement, what: string) => void} saveCanvas
 * @property {() => void} saveData
 */

(() => {
  "use strict";
  const FILE_NAME = "schallausbreitung";
  const keptFrames = Module.keptFrames;

  // A link with a blob: address, which opens nothing and works from a file. (A canvas gives a null
  // blob where it makes no file: the address then fails.)
  /** @type {(blob: Blob | null, name: string) => void} */
  const download = (blob, name) => {
    const link = Module.page.element("a", {href: URL.createObjectURL(/** @type {Blob} */ (blob)), download: name, hidden: true},
                                     document.body);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);  // the browser may read it a while after the click
  };

  /** @type {Downloads["savePicture"]} */
  const savePicture = () => {
    const frame = keptFrames.onCanvas();
    Module.webCanvas.toBlob(blob => download(blob, FILE_NAME + "-bild-" + frame + ".png"), "image/png");
  };

  // A graph as drawn, with the frame's number.
  /** @type {Downloads["saveGraph"]} */
  const saveGraph = graph => {
    const copy = Module.graphs.copyToSave(graph);
    if (!copy) return;
    copy.canvas.toBlob(blob => download(blob, FILE_NAME + "-diagramm-" + graph.name + "-bild-" + copy.frame + ".png"),
                       "image/png");
  };

  // A picture made on the page (the worksheet's frame sequence) as a PNG file named for what it
  // holds: FILE_NAME-what.png.
  /** @type {Downloads["saveCanvas"]} */
  const saveCanvas = (canvas, what) =>
    canvas.toBlob(blob => download(blob, FILE_NAME + "-" + what + ".png"), "image/png");

  // The kept frames as a table: a row per frame, its number and each particle's displacement in
  // pixels; semicolons, decimal commas, UTF-8 with a byte order mark and CRLF, as German
  // spreadsheets expect.
  /** @type {Downloads["saveData"]} */
  const saveData = () => {
    const oldest = Module._stepFrameOldest(0), newest = Module._stepFrameNewest(0);
    const frames = [];
    let lastIndex = 0, marked = -1;
    for (let n = oldest; n <= newest && n > 0; n++) {
      const frame = keptFrames.read(n);
      if (!frame) continue;
      frames.push(frame);
      lastIndex = Math.max(lastIndex, frame.lastIndex);
      marked = frame.marked;
    }
    // With a second picture ("Vergleich"), its run's columns follow the first's, by the same frames.
    const second = Module.comparison.second(), compared = second ? second.keptFrames : null;
    const runs = compared ? [keptFrames, compared] : [keptFrames];
    const say = Module.page.say, header = [say("csv.frame")];
    for (const run of runs) {
      const other = run === compared
        ? say("csv.compared", {end: keptFrames.BARRIERS[/** @type {KeptFrame} */ (compared.at(newest)).barrier]}) : "";
      for (let i = 0; i <= lastIndex; i++)
        header.push(other + say(i === 0 ? "csv.source" : i === marked ? "csv.marked" : i === Module.graphs.marks.second
                                  ? "csv.second" : "csv.particle", {i}));
    }
    // (The numbers as German spreadsheets read them, with a decimal comma, in every language of the page.)
    /** @param {number} v */
    const csvNumber = v => String(Number(v.toFixed(4))).replace(".", ",");
    const lines = [header.join(";")];
    for (const frame of frames) {
      /** @type {Array<number | string>} */
      const cells = [frame.number];
      for (const run of runs) {
        const f = run === keptFrames ? frame : run.read(frame.number);
        for (let i = 0; i <= lastIndex; i++) cells.push(f && i <= f.lastIndex ? csvNumber(f.u[i]) : "");
      }
      lines.push(cells.join(";"));
    }
    const name = FILE_NAME + "-daten-bild-" + (frames.length ? frames[0].number + "-bis-" + newest : "0") + ".csv";
    download(new Blob(["\uFEFF" + lines.join("\r\n") + "\r\n"], {type: "text/csv;charset=utf-8"}), name);
  };

  Module.downloads = {savePicture, saveGraph, saveCanvas, saveData};
})();
