// Drawing the page's graphs cheaply enough to follow every frame: the axes drawn with the canvas
// (white ground, grid, round ticks in German, titles with units), the curves and marks as pixels of
// a raster drawn here and put on the canvas in one go, only where they changed (a canvas call costs
// far more than the pixels it draws). Runs before the program starts; the graphs use Module.plot.

/**
 * A rectangle of pixels [x0, y0, x1, y1): from x0 and y0 on, up to x1 and y1.
 * @typedef {[number, number, number, number]} PlotRect
 */
/**
 * The box inside a plot's axes, in the canvas's CSS pixels.
 * @typedef {{left: number, right: number, top: number, bottom: number}} PlotBox
 */
/**
 * The pixels of a plot's box (and a little around it) in device pixels, drawn here and put on the
 * canvas of `c` at (left, top) in one go: `image` and, as 0xAABBGGRR words over its bytes,
 * `pixels`; `changed`, the places changed since it was put on the canvas, `drawn`, those drawn in
 * colour since (null: none).
 * @typedef {object} Raster
 * @property {CanvasRenderingContext2D} c
 * @property {number} left
 * @property {number} top
 * @property {number} width
 * @property {number} height
 * @property {number} ratio  device pixels per CSS pixel
 * @property {ImageData} image
 * @property {Uint32Array} pixels
 * @property {PlotRect[] | null} changed
 * @property {PlotRect[] | null} drawn
 */
/**
 * An axis: its values from min to max, its title in its forms (longest first); `down` puts the
 * smallest value at the top, `label(v)` gives the number at v ("" for none).
 * @typedef {object} PlotAxis
 * @property {number} min
 * @property {number} max
 * @property {string[]} title
 * @property {boolean} [down]
 * @property {(v: number) => string} [label]
 */
/**
 * A word of a legend: its forms, longest first, and its colour; an optional one is shown only where
 * all fit on the line above the plot.
 * @typedef {{forms: string[], colour: string, optional?: boolean}} LegendWord
 */
/**
 * One form of a word, in its colour.
 * @typedef {{text: string, colour: string}} WordForm
 */
/**
 * A word placed: its baseline at y, its left, centre or right at x, and the box its letters cover.
 * @typedef {{text: string, colour: string, x: number, y: number, align: CanvasTextAlign, box: PlotRect}} PlacedWord
 */
/**
 * A word drawn on a graph, with the box of its letters in CSS pixels.
 * @typedef {{text: string, box: PlotRect}} DrawnWord
 */
/**
 * The room left on a line of words, from `from` to `to` at baseline y: a word there goes to its
 * right end or its left end (`align`).
 * @typedef {{y: number, from: number, to: number, align: "left" | "right"}} WordRoom
 */
/**
 * The words of a line while they are lined up: those from its left end, and those at its right end.
 * @typedef {{lefts: WordForm[], rights: WordForm[]}} WordLine
 */
/**
 * A plot as its axes were drawn: the maps from values to CSS pixels and back, the box inside the
 * axes, the scale of its lines (1 at text size 11), its font, the words drawn, the room left beside
 * them and the words in full where some are shortened ("" where none is).
 * @typedef {object} Plot
 * @property {(v: number) => number} px
 * @property {(v: number) => number} py
 * @property {(p: number) => number} xAt
 * @property {(p: number) => number} yAt
 * @property {PlotBox} box
 * @property {number} scale
 * @property {string} font
 * @property {DrawnWord[]} words
 * @property {WordRoom[]} room
 * @property {string} whole
 */
/**
 * What a plot's axes need of its graph: its size in CSS pixels, device pixels per CSS pixel, and
 * its texts' height (11 where not given).
 * @typedef {{width: number, height: number, ratio: number, text?: number}} PlotSize
 */
/**
 * The drawing of plots for the graphs (Module.plot).
 * @typedef {object} Plots
 * @property {(c: CanvasRenderingContext2D, plot: Plot, ratio: number) => Raster} raster
 * @property {(ras: Raster, x0: number, y0: number, x1: number, y1: number, colour: number) => void} fillBox
 * @property {(ras: Raster, x0: number, y0: number, x1: number, y1: number, colour: number, thick: number) => void} drawLine
 * @property {(from: Raster, to: Raster, places: PlotRect[] | null) => void} copyPixels
 * @property {(ras: Raster) => void} putRaster
 * @property {(ras: Raster, x0: number, y0: number, x1: number, y1: number) => void} putBack
 * @property {(c: CanvasRenderingContext2D, ratio: number, box: PlotBox, text: string, font: string, most: number,
 *             x: number, y: number, fromRight: boolean) => PlotRect} note
 * @property {(colour: string) => number} pixel
 * @property {(c: CanvasRenderingContext2D, graph: PlotSize, x: PlotAxis, y: PlotAxis, legend: LegendWord[]) => Plot} axes
 * @property {(c: CanvasRenderingContext2D, plot: Plot, words: DrawnWord[], text: string, colour: string) => void} addWord
 * @property {string} INK
 */

(() => {
  "use strict";
  const numeral = Module.page.numeral;

  // -- Rasters: the pixels of a plot's box (and MARK_EDGE CSS pixels around it), in device pixels,
  // drawn here and put on the canvas at once, only the part that changed: a canvas call costs far
  // more than the pixels it draws. Positions are given in the canvas's CSS pixels.
  const MARK_EDGE = 5;  // the marks of the frame shown reach this far over the plot's edge (at text size 11)
  /** @type {Plots["raster"]} */
  const raster = (c, plot, ratio) => {
    const box = plot.box, edge = MARK_EDGE * plot.scale;
    const left = Math.max(0, Math.floor((box.left - edge) * ratio)), top = Math.max(0, Math.floor((box.top - edge) * ratio));
    const width = Math.min(c.canvas.width, Math.ceil((box.right + edge) * ratio) + 1) - left;
    const height = Math.min(c.canvas.height, Math.ceil((box.bottom + edge) * ratio) + 1) - top;
    const image = c.getImageData(left, top, width, height);
    return {c, left, top, width, height, ratio, image, pixels: new Uint32Array(image.data.buffer),
            changed: null, drawn: null};  // places (see mark) changed since put on the canvas, drawn in colour since
  };
  // Notes that the raster's pixels x0 <= x < x1, y0 <= y < y1 changed and are drawn on. The places
  // are kept as a few rectangles [x0, y0, x1, y1): a new one joins the one it adds least area to
  // where that is at most half their areas, or where there are MOST_PLACES already (so that a mark
  // at one side of the plot and another at the other do not make the whole plot be put anew).
  const MOST_PLACES = 4;
  /** @param {PlotRect} r */
  const areaOf = r => (r[2] - r[0]) * (r[3] - r[1]);
  /** @type {(a: PlotRect, b: PlotRect) => PlotRect} */
  const joined = (a, b) => [Math.min(a[0], b[0]), Math.min(a[1], b[1]), Math.max(a[2], b[2]), Math.max(a[3], b[3])];
  /** @type {(places: PlotRect[], place: PlotRect) => void} */
  const addPlace = (places, place) => {
    let best = -1, leastAdded = Infinity;
    places.forEach((other, k) => {
      const added = areaOf(joined(other, place)) - areaOf(other) - areaOf(place);
      if (added >= leastAdded) return;
      best = k;
      leastAdded = added;
    });
    if (best >= 0 && (2 * leastAdded <= areaOf(places[best]) + areaOf(place) || places.length >= MOST_PLACES))
      places[best] = joined(places[best], place);
    else places.push(place);
  };
  /** @type {(ras: Raster, x0: number, y0: number, x1: number, y1: number) => void} */
  const mark = (ras, x0, y0, x1, y1) => {
    for (const name of /** @type {const} */ (["changed", "drawn"])) addPlace(ras[name] = ras[name] || [], [x0, y0, x1, y1]);
  };
  // Fills the raster's pixels x0 <= x < x1, y0 <= y < y1 (its own pixels) with `colour` (0xAABBGGRR).
  /** @type {(ras: Raster, x0: number, y0: number, x1: number, y1: number, colour: number) => void} */
  const fillPixels = (ras, x0, y0, x1, y1, colour) => {
    x0 = Math.max(0, x0);
    y0 = Math.max(0, y0);
    x1 = Math.min(ras.width, x1);
    y1 = Math.min(ras.height, y1);
    if (x0 >= x1 || y0 >= y1) return;
    for (let y = y0; y < y1; y++) ras.pixels.fill(colour, y * ras.width + x0, y * ras.width + x1);
    mark(ras, x0, y0, x1, y1);
  };
  /** @type {(ras: Raster, x: number) => number} */
  const rasterX = (ras, x) => Math.round(x * ras.ratio) - ras.left;
  /** @type {(ras: Raster, y: number) => number} */
  const rasterY = (ras, y) => Math.round(y * ras.ratio) - ras.top;
  // A box from (x0, y0) to (x1, y1), in either order.
  /** @type {Plots["fillBox"]} */
  const fillBox = (ras, x0, y0, x1, y1, colour) => {
    const a = rasterX(ras, x0), b = rasterX(ras, x1), c = rasterY(ras, y0), d = rasterY(ras, y1);
    fillPixels(ras, Math.min(a, b), Math.min(c, d), Math.max(a, b) + 1, Math.max(c, d) + 1, colour);
  };
  // A line `thick` CSS pixels wide from (x0, y0) to (x1, y1): a square of pixels at each step of
  // Bresenham's walk.
  /** @type {Plots["drawLine"]} */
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
  // Copies the pixels in `places` (see mark) of one raster to another of the same place and size.
  /** @type {Plots["copyPixels"]} */
  const copyPixels = (from, to, places) => {
    const drawn = to.drawn;
    for (const rect of places || []) {
      for (let y = rect[1]; y < rect[3]; y++)
        to.pixels.set(from.pixels.subarray(y * from.width + rect[0], y * from.width + rect[2]), y * to.width + rect[0]);
      mark(to, rect[0], rect[1], rect[2], rect[3]);
    }
    to.drawn = drawn;  // put back, not drawn on
  };
  /** @type {Plots["putRaster"]} */
  const putRaster = ras => {
    for (const rect of ras.changed || [])
      ras.c.putImageData(ras.image, ras.left, ras.top, rect[0], rect[1], rect[2] - rect[0], rect[3] - rect[1]);
    ras.changed = null;
  };
  // Puts the raster's pixels under the canvas's CSS pixels x0 <= x < x1, y0 <= y < y1 back on the
  // canvas with its next putRaster (where something was drawn on the canvas over them).
  /** @type {Plots["putBack"]} */
  const putBack = (ras, x0, y0, x1, y1) => {
    const a = Math.max(0, rasterX(ras, x0) - 1), b = Math.min(ras.width, rasterX(ras, x1) + 1);
    const c = Math.max(0, rasterY(ras, y0) - 1), d = Math.min(ras.height, rasterY(ras, y1) + 1);
    if (a < b && c < d) addPlace(ras.changed = ras.changed || [], [a, c, b, d]);
  };
  // Draws a note on the canvas of `c` at `ratio` device pixels per CSS pixel, over the box `box`
  // (CSS pixels) and clipped to it: `text` (lines split at "\n", and where longer than `most` CSS
  // pixels, at spaces) in `font`, black on white with a grey edge, its top `y`, its left `x` (or its
  // right, `fromRight`). Returns where it lies, [x0, y0, x1, y1). Straight on the canvas, not in a
  // raster: reading drawn text back as pixels costs about twenty times as much as drawing it.
  /** @type {Plots["note"]} */
  const note = (c, ratio, box, text, font, most, x, y, fromRight) => {
    c.setTransform(ratio, 0, 0, ratio, 0, 0);
    c.font = font;
    const lines = [];
    for (const paragraph of text.split("\n")) {
      let line = "";
      for (const word of paragraph.split(" ")) {
        const longer = line ? line + " " + word : word;
        if (line && c.measureText(longer).width > most) {
          lines.push(line);
          line = word;
        } else line = longer;
      }
      lines.push(line);
    }
    const size = parseFloat(font), lineHeight = Math.round(1.25 * size), pad = Math.round(size / 3);
    const width = Math.ceil(Math.max(...lines.map(line => c.measureText(line).width)) + 2 * pad);
    const height = lines.length * lineHeight + 2, left = fromRight ? x - width : x;
    c.save();
    c.beginPath();
    c.rect(box.left, box.top, box.right - box.left, box.bottom - box.top);
    c.clip();
    c.fillStyle = "#fff";
    c.fillRect(left, y, width, height);
    c.strokeStyle = "#888";
    c.lineWidth = 1;
    c.strokeRect(left + 0.5, y + 0.5, width - 1, height - 1);
    c.fillStyle = INK;
    c.textAlign = "left";
    c.textBaseline = "middle";
    lines.forEach((line, k) => c.fillText(line, left + pad, y + 1 + (k + 0.5) * lineHeight));
    c.restore();
    return [left, y, left + width, y + height];
  };
  // A colour "#rrggbb" as a raster's pixel.
  /** @type {Plots["pixel"]} */
  const pixel = colour => (0xff000000 | parseInt(colour.slice(5, 7), 16) << 16 | parseInt(colour.slice(3, 5), 16) << 8 |
                           parseInt(colour.slice(1, 3), 16)) >>> 0;

  // The plot's measures at text size 11 (CSS pixels); a graph of text size t has them t / 11 times.
  const MARGIN = {left: 40, right: 10, top: 18, bottom: 30};  // around the plot's box (on the left at least)
  const TICK_EVERY = 55;  // about this far apart on the x axis
  // Where the words go: the baseline of the line above the plot (from the canvas's top) and of the
  // bottom line (from the canvas's bottom); the tops of the x axis's numbers below the plot and the
  // right ends of the y axis's left of it; the least gaps between the words on a line and between
  // the numbers of an axis. The lines and the numbers lie in bands of their own, one above another.
  const WORDS = {topLine: 10, bottomLine: 3, belowPlot: 5, leftOfPlot: 4, wordGap: 10, numberGap: 3};
  const EDGE = 2;  // the words keep this far inside the canvas (CSS pixels)
  const INK = "#000000", GRID = "#dcdcdc";
  /** @param {number} size */
  const fontOf = size => size + "px sans-serif";
  // About `count` round values (1, 2 or 5 times a power of ten apart) from min to max.
  /** @type {(min: number, max: number, count: number) => number[]} */
  const ticks = (min, max, count) => {
    const raw = (max - min) / count, power = Math.pow(10, Math.floor(Math.log10(raw)));
    const step = /** @type {number} */ ([1, 2, 5, 10].map(f => f * power).find(s => s >= raw));  // 10 times power is at least raw
    const values = [];
    for (let k = Math.ceil(min / step); k * step <= max; k++) values.push(k * step);
    return values;
  };
  /** @type {(c: CanvasRenderingContext2D, x0: number, y0: number, x1: number, y1: number) => void} */
  const line = (c, x0, y0, x1, y1) => {
    c.beginPath();
    c.moveTo(x0, y0);
    c.lineTo(x1, y1);
    c.stroke();
  };

  // -- The words of a graph (titles, legend, numbers), each where it overlaps no other, inside the
  // canvas. A word placed: `text` in `colour` in the context's font, its baseline at y and its left,
  // centre or right (`align`) at x; with `box`, [x0, y0, x1, y1], the box its letters cover there as
  // the browser measures them.
  /**
   * @type {(c: CanvasRenderingContext2D, text: string, colour: string, x: number, y: number,
   *         align: CanvasTextAlign) => PlacedWord}
   */
  const placed = (c, text, colour, x, y, align) => {
    c.textAlign = align;
    const m = c.measureText(text);
    return {text, colour, x, y, align, box: [x - m.actualBoundingBoxLeft, y - m.actualBoundingBoxAscent,
                                           x + m.actualBoundingBoxRight, y + m.actualBoundingBoxDescent]};
  };
  // Draws a placed word and notes it in `words` as {text, box}.
  /** @type {(c: CanvasRenderingContext2D, word: PlacedWord, words: DrawnWord[]) => void} */
  const drawWord = (c, word, words) => {
    c.fillStyle = word.colour;
    c.textAlign = word.align;
    c.fillText(word.text, word.x, word.y);
    words.push({text: word.text, box: word.box});
  };
  /** @type {(a: PlotRect, b: PlotRect, gap: number) => boolean} */
  const apart = (a, b, gap) => a[2] + gap <= b[0] || b[2] + gap <= a[0] || a[3] + gap <= b[1] || b[3] + gap <= a[1];
  // Of an axis's placed numbers, every k-th from the first, for the least k at which each kept is
  // `gap` apart from the next.
  /** @type {(numbers: PlacedWord[], gap: number) => PlacedWord[]} */
  const thinned = (numbers, gap) => {
    for (let k = 1; ; k++) {
      const kept = numbers.filter((number, i) => i % k === 0);
      if (kept.every((number, i) => !i || apart(kept[i - 1].box, number.box, gap))) return kept;
    }
  };
  // The words on the line above the plot (its baseline `top`) and on the bottom line (`bottom`):
  // the y axis's title `yTitle` at the top line's left and the legend at its right, the x axis's
  // title `xTitle` at the bottom line's right, both lines ending at the plot's right edge. A title
  // is its forms, longest first; a legend's word {forms, colour}, an `optional` one shown only with
  // the others where they all fit on the top line (what the figure's caption says too). Where the
  // words do not fit in full, the legend goes on at the bottom line's left, in its order; where that
  // is not enough, the legend's words take their shorter forms, then the titles theirs; what does
  // not fit in the shortest is left out. Returns the words placed, the room left on each line ({y,
  // from, to, align}: a word there goes to its right or its left end) and the words in full where
  // any is shortened or left out ("" where none is).
  /**
   * @param {CanvasRenderingContext2D} c
   * @param {Plot} plot
   * @param {string[]} xTitle
   * @param {string[]} yTitle
   * @param {LegendWord[]} legend
   * @param {number} top
   * @param {number} bottom
   * @returns {{words: PlacedWord[], room: WordRoom[], whole: string}}
   */
  const lineUp = (c, plot, xTitle, yTitle, legend, top, bottom) => {
    const gap = Math.round(WORDS.wordGap * plot.scale), room = plot.box.right - EDGE;
    const required = legend.filter(word => !word.optional), optional = legend.filter(word => word.optional);
    const xWord = {forms: xTitle, colour: INK}, yWord = {forms: yTitle, colour: INK};
    /** @param {LegendWord[]} words */
    const mostForms = words => Math.max(1, ...words.map(word => word.forms.length));
    const legendLevels = mostForms(legend), levels = legendLevels + mostForms([xWord, yWord]) - 1;
    /** @param {WordForm[]} words */
    const widthOf = words => words.reduce((sum, word) => sum + c.measureText(word.text).width + gap, -gap);
    /** @type {(word: LegendWord, k: number) => WordForm} */
    const form = (word, k) => ({text: word.forms[Math.min(k, word.forms.length - 1)], colour: word.colour});
    for (let level = 0; ; level++) {
      /** @type {(word: LegendWord) => WordForm} */
      const formOf = word => form(word, level),
        titleOf = /** @type {(word: LegendWord) => WordForm} */ (word => form(word, Math.max(0, level - legendLevels + 1)));
      /** @type {WordLine} */
      const above = {lefts: [], rights: []}, below = {lefts: [], rights: []};
      /** @type {(line: WordLine, side: "lefts" | "rights", word: WordForm) => boolean} */
      const add = (line, side, word) => {
        const fits = widthOf(line.lefts.concat(line.rights, [word])) <= room;
        if (fits) line[side].push(word);
        return fits;
      };
      let missing = Number(!add(above, "lefts", titleOf(yWord))) + Number(!add(below, "rights", titleOf(xWord))), moved = false;
      for (const word of required) {
        moved = moved || !add(above, "rights", formOf(word));
        if (moved && !add(below, "lefts", formOf(word))) missing++;
      }
      if (missing && level < levels - 1) continue;
      const options = optional.map(formOf);
      if (widthOf(above.lefts.concat(above.rights, options)) <= room) above.rights.unshift(...options);
      /** @type {PlacedWord[]} */
      const words = [];
      /** @type {(line: WordLine, y: number, align: "left" | "right") => WordRoom} */
      const placeLine = (line, y, align) => {
        let from = EDGE, to = plot.box.right;
        for (const word of line.lefts) {
          words.push(placed(c, word.text, word.colour, from, y, "left"));
          from += c.measureText(word.text).width + gap;
        }
        for (const word of line.rights.slice().reverse()) {
          words.push(placed(c, word.text, word.colour, to, y, "right"));
          to -= c.measureText(word.text).width + gap;
        }
        return {y, from, to, align};
      };
      const whole = Module.page.say("plot.axes", {x: xTitle[0], y: yTitle[0]}) +
                    (required.length ? "; " + required.map(word => word.forms[0]).join(", ") : "");
      return {words, room: [placeLine(above, top, "right"), placeLine(below, bottom, "left")],
              whole: level || missing ? whole : ""};
    }
  };
  // Draws the axes of `graph` on `c`, in CSS pixels, its texts `graph.text` CSS pixels high (11 if
  // not given) and its margins and lines in proportion: white ground, grid, round ticks in German,
  // the titles and the legend (see lineUp); x and y are {min, max, title}, y.down puts the smallest
  // value at the top, x.label(v) gives the x axis's number at v ("" for none). Returns the plot: the
  // maps from values to CSS pixels and back, the box inside the axes, the scale of its lines (1 at
  // text size 11), its font, the words drawn ({text, box}), the room left beside them and the words
  // in full where some are shortened (lineUp).
  /** @type {Plots["axes"]} */
  const axes = (c, graph, x, y, legend) => {
    const w = graph.width, h = graph.height, text = graph.text || 11, scale = text / 11, font = fontOf(text);
    c.setTransform(graph.ratio, 0, 0, graph.ratio, 0, 0);
    c.font = font;
    c.textBaseline = "alphabetic";
    const yTicks = ticks(y.min, y.max, 4), yNumber = /** @param {number} v */ v => numeral(v, 2);
    const margin = /** @type {typeof MARGIN} */ ({});
    for (const side of /** @type {Array<keyof typeof MARGIN>} */ (Object.keys(MARGIN)))
      margin[side] = Math.round(MARGIN[side] * scale);
    // (a frame's number can be longer than the margin holds)
    const widest = Math.max(...yTicks.map(v => c.measureText(yNumber(v)).width));
    margin.left = Math.max(margin.left, Math.ceil(EDGE + widest + WORDS.leftOfPlot * scale));
    const box = {left: margin.left, right: w - margin.right, top: margin.top, bottom: h - margin.bottom};
    const boxWidth = box.right - box.left, boxHeight = box.bottom - box.top;
    /** @param {number} v */
    const px = v => box.left + (v - x.min) / (x.max - x.min) * boxWidth;
    /** @param {number} v */
    const py = v => y.down ? box.top + (v - y.min) / (y.max - y.min) * boxHeight
                           : box.bottom - (v - y.min) / (y.max - y.min) * boxHeight;
    /** @param {number} p */
    const xAt = p => x.min + (p - box.left) / boxWidth * (x.max - x.min);
    /** @param {number} p */
    const yAt = p => y.down ? y.min + (p - box.top) / boxHeight * (y.max - y.min)
                            : y.min + (box.bottom - p) / boxHeight * (y.max - y.min);
    c.fillStyle = "#fff";
    c.fillRect(0, 0, w, h);
    c.lineWidth = Math.max(1, Math.round(scale));
    c.strokeStyle = GRID;
    const xTicks = ticks(x.min, x.max, Math.max(3, Math.floor(boxWidth / (TICK_EVERY * scale))));
    for (const v of xTicks) line(c, px(v), box.top, px(v), box.bottom);
    for (const v of yTicks) line(c, box.left, py(v), box.right, py(v));
    c.strokeStyle = INK;
    c.strokeRect(box.left, box.top, boxWidth, boxHeight);
    if (!y.down && y.min < 0 && y.max > 0) line(c, box.left, py(0), box.right, py(0));
    // The numbers: under their ticks (moved left where the last would leave the canvas) and, their
    // letters' middle on the tick, beside them; where they would come too near, every other left out.
    // (its room and whole follow below)
    const plot = /** @type {Plot} */ ({px, py, xAt, yAt, box, scale, font, words: /** @type {DrawnWord[]} */ ([])});
    const digits = c.measureText("0").actualBoundingBoxAscent;  // how high a number's letters are
    const xBaseline = box.bottom + Math.round(WORDS.belowPlot * scale) + digits, xNumbers = [];
    for (const v of xTicks) {
      const label = x.label ? x.label(v) : numeral(v, 2);
      if (!label) continue;
      const number = placed(c, label, INK, px(v), xBaseline, "center"), over = number.box[2] - (w - EDGE);
      xNumbers.push(over > 0 ? placed(c, label, INK, px(v) - over, xBaseline, "center") : number);
    }
    const yNumbers = yTicks.map(v => placed(c, yNumber(v), INK, box.left - WORDS.leftOfPlot * scale, py(v) + digits / 2, "right"));
    const gap = Math.round(WORDS.numberGap * scale);
    const lines = lineUp(c, plot, x.title, y.title, legend, Math.round(WORDS.topLine * scale),
                         h - Math.round(WORDS.bottomLine * scale));
    for (const word of thinned(xNumbers, gap).concat(thinned(yNumbers, gap), lines.words)) drawWord(c, word, plot.words);
    plot.room = lines.room;
    plot.whole = lines.whole;
    return plot;
  };
  // Draws one word more, `text` in `colour`, in the first room left beside the words of `plot`
  // (lineUp) that holds it, and notes it in `words`; where none does, it is left out. (The room
  // stays as it was: for one word on a copy of the canvas, what a saved PNG adds.)
  /** @type {Plots["addWord"]} */
  const addWord = (c, plot, words, text, colour) => {
    c.font = plot.font;
    c.textBaseline = "alphabetic";
    const width = c.measureText(text).width, room = plot.room.find(line => line.to - line.from >= width);
    if (room) drawWord(c, placed(c, text, colour, room.align === "left" ? room.from : room.to, room.y, room.align), words);
  };

  Module.plot = {raster, fillBox, drawLine, copyPixels, putRaster, putBack, note, pixel, axes, addWord, INK};
})();
