// Drawing the page's graphs cheaply enough to follow every frame: the axes drawn with the canvas
// (white ground, grid, round ticks in German, titles with units), the curves and marks as pixels of
// a raster drawn here and put on the canvas in one go, only where they changed (a canvas call costs
// far more than the pixels it draws). Runs before the program starts; the graphs use Module.plot.

(() => {
  "use strict";
  const german = Module.keptFrames.german;

  // -- Rasters: the pixels of a plot's box (and MARK_EDGE CSS pixels around it), in device pixels,
  // drawn here and put on the canvas at once, only the part that changed: a canvas call costs far
  // more than the pixels it draws. Positions are given in the canvas's CSS pixels.
  const MARK_EDGE = 5;  // the marks of the frame shown reach this far over the plot's edge (at text size 11)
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
  const areaOf = r => (r[2] - r[0]) * (r[3] - r[1]);
  const joined = (a, b) => [Math.min(a[0], b[0]), Math.min(a[1], b[1]), Math.max(a[2], b[2]), Math.max(a[3], b[3])];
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
  const mark = (ras, x0, y0, x1, y1) => {
    for (const name of ["changed", "drawn"]) addPlace(ras[name] = ras[name] || [], [x0, y0, x1, y1]);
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
  // Copies the pixels in `places` (see mark) of one raster to another of the same place and size.
  const copyPixels = (from, to, places) => {
    const drawn = to.drawn;
    for (const rect of places || []) {
      for (let y = rect[1]; y < rect[3]; y++)
        to.pixels.set(from.pixels.subarray(y * from.width + rect[0], y * from.width + rect[2]), y * to.width + rect[0]);
      mark(to, rect[0], rect[1], rect[2], rect[3]);
    }
    to.drawn = drawn;  // put back, not drawn on
  };
  const putRaster = ras => {
    for (const rect of ras.changed || [])
      ras.c.putImageData(ras.image, ras.left, ras.top, rect[0], rect[1], rect[2] - rect[0], rect[3] - rect[1]);
    ras.changed = null;
  };
  // Puts the raster's pixels under the canvas's CSS pixels x0 <= x < x1, y0 <= y < y1 back on the
  // canvas with its next putRaster (where something was drawn on the canvas over them).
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
  const pixel = colour => (0xff000000 | parseInt(colour.slice(5, 7), 16) << 16 | parseInt(colour.slice(3, 5), 16) << 8 |
                           parseInt(colour.slice(1, 3), 16)) >>> 0;

  // The plot's measures at text size 11 (CSS pixels); a graph of text size t has them t / 11 times.
  const MARGIN = {left: 40, right: 10, top: 18, bottom: 30};  // around the plot's box
  const TICK_EVERY = 55;  // about this far apart on the x axis
  const INK = "#000000", GRID = "#dcdcdc";
  const fontOf = size => size + "px sans-serif";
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
  // Draws the axes of `graph` on `c`, in CSS pixels, its texts `graph.text` CSS pixels high (11 if
  // not given) and its margins and lines in proportion: white ground, grid, round ticks in German,
  // the titles with their units; x and y are {min, max, title}, y.down puts the smallest value at
  // the top. Returns the plot: the maps from values to CSS pixels and back, the box inside the
  // axes, the scale of its lines (1 at text size 11), its font and its margins.
  const axes = (c, graph, x, y) => {
    const w = graph.width, h = graph.height, text = graph.text || 11, scale = text / 11, font = fontOf(text);
    const margin = {};
    for (const side of Object.keys(MARGIN)) margin[side] = Math.round(MARGIN[side] * scale);
    const box = {left: margin.left, right: w - margin.right, top: margin.top, bottom: h - margin.bottom};
    const boxWidth = box.right - box.left, boxHeight = box.bottom - box.top;
    const px = v => box.left + (v - x.min) / (x.max - x.min) * boxWidth;
    const py = v => y.down ? box.top + (v - y.min) / (y.max - y.min) * boxHeight
                           : box.bottom - (v - y.min) / (y.max - y.min) * boxHeight;
    const xAt = p => x.min + (p - box.left) / boxWidth * (x.max - x.min);
    const yAt = p => y.down ? y.min + (p - box.top) / boxHeight * (y.max - y.min)
                            : y.min + (box.bottom - p) / boxHeight * (y.max - y.min);
    c.setTransform(graph.ratio, 0, 0, graph.ratio, 0, 0);
    c.fillStyle = "#fff";
    c.fillRect(0, 0, w, h);
    c.font = font;
    c.lineWidth = Math.max(1, Math.round(scale));
    c.strokeStyle = GRID;
    c.fillStyle = INK;
    c.textAlign = "center";
    c.textBaseline = "top";
    for (const v of ticks(x.min, x.max, Math.max(3, Math.floor(boxWidth / (TICK_EVERY * scale))))) {
      line(c, px(v), box.top, px(v), box.bottom);
      const label = x.label ? x.label(v) : german(v, 2), half = c.measureText(label).width / 2;
      c.fillText(label, Math.min(px(v), w - 1 - half), box.bottom + 3 * scale);
    }
    c.textAlign = "right";
    c.textBaseline = "middle";
    for (const v of ticks(y.min, y.max, 4)) {
      line(c, box.left, py(v), box.right, py(v));
      c.fillText(german(v, 2), box.left - 4 * scale, py(v));
    }
    c.strokeStyle = INK;
    c.strokeRect(box.left, box.top, boxWidth, boxHeight);
    if (!y.down && y.min < 0 && y.max > 0) line(c, box.left, py(0), box.right, py(0));
    c.textBaseline = "alphabetic";
    c.fillText(x.title, box.right, h - 2 * scale);
    c.textAlign = "left";
    c.fillText(y.title, 2, 12 * scale);
    return {px, py, xAt, yAt, box, scale, font, margin};
  };
  // A text in the corner above the plot, on the right, ending `before` pixels left of the corner.
  // Returns its width.
  const corner = (c, plot, text, colour, before) => {
    c.font = plot.font;
    c.textAlign = "right";
    c.textBaseline = "alphabetic";
    c.fillStyle = colour || INK;
    c.fillText(text, plot.box.right - (before || 0), 12 * plot.scale);
    return c.measureText(text).width;
  };

  Module.plot = {raster, fillBox, drawLine, copyPixels, putRaster, putBack, note, pixel, axes, corner, INK};
})();
