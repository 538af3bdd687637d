// Where the canvases stand. The pictures' area is the window, less what the page keeps for its own
// controls (Module.webWindowArea, which may ask how large the pictures would be in an area,
// Module.webPictureSizeIn) and its tools beside the pictures (Module.webPictureArea, which also
// says where each picture stands when there are several: a list of parts by picture number). Both
// are the page's layout's, where the page has one. A picture is placed in device
// pixels, at a whole number of them per picture pixel, so that it stays sharp at any display
// scaling (125 %, 150 %, ...). Its corner goes on a device pixel that is also a whole CSS pixel:
// browsers keep layout positions in fractions of a CSS pixel (64ths in Chromium), and a corner
// between them would be rounded to a neighbouring device pixel and the picture stretched. A window
// held upright that is narrower than the picture (a phone) would show it small at a whole scale:
// there it fills the width at any scale, at the top of its area (the room below is for the page's
// tools), and the page is told so (webOnPlaced), to suggest turning the device.

(() => {
  "use strict";
  const FILL_BELOW = 0.9;  // the share of the width below which a phone's picture fills the width
  let filling = false;     // the pictures fill the width at any scale
  /** @type {Array<[number, number]>} */
  const corners = [];      // each canvas's corner, in device pixels, by picture number
  /**
   * @param {number} devicePosition
   * @param {number} ratio
   * @returns {number}
   */
  const onWholeCssPixel = (devicePosition, ratio) => {
    for (let d = 0; d < 64; d++)
      for (const p of [devicePosition - d, devicePosition + d])
        if (Math.abs(p / ratio - Math.round(p / ratio)) < 1e-6) return p;
    return devicePosition;
  };
  // Picture `number`'s place [x, y, width, height] in an area of width x height device pixels, at
  // a whole scale or filling the area (webLayout in web_window.cpp, which keeps the size for the
  // pointer).
  /**
   * @param {number} number
   * @param {number} width
   * @param {number} height
   * @param {boolean} fill
   * @returns {Area}
   */
  const placeIn = (number, width, height, fill) => {
    const place = Module._webLayout(number, width, height, fill) >> 2;
    return /** @type {Area} */ (Array.from(HEAP32.subarray(place, place + 4)));
  };
  // A picture's [width, height] in an area of width x height device pixels, as the layout now places it.
  /**
   * @param {number} width
   * @param {number} height
   * @returns {Size}
   */
  const pictureSize = (width, height) => /** @type {Size} */ (placeIn(0, width, height, filling).slice(2));
  // A size that is no whole number of CSS pixels gets a 64th of one more, so that the browser,
  // which keeps it in such fractions, does not round it below its whole device pixels.
  /**
   * @param {number} deviceSize
   * @param {number} ratio
   * @returns {string}
   */
  const cssSize = (deviceSize, ratio) => {
    const size = deviceSize / ratio;
    return (Number.isInteger(size) ? size : size + 1 / 64) + "px";
  };
  // Whether the pictures fill the width in the window `whole` (device pixels): decided by the
  // window alone, so that what the page shows because of it (a hint to turn the device) cannot
  // change it.
  /** @param {Area} whole */
  const fillsIn = whole => window.innerHeight > window.innerWidth &&
                           window.innerWidth < /** @type {HTMLCanvasElement} */ (Module.webCanvases[0]).width &&
                           placeIn(0, whole[2], whole[3], false)[2] < FILL_BELOW * whole[2];
  // Each picture's part of the pictures' area `area` and its place [x, y, width, height] in that
  // part, in device pixels (null for a number with no picture).
  /**
   * @param {Area} area
   * @param {number} ratio
   * @returns {Array<[Area, Area] | null>}
   */
  const arrange = (area, ratio) => {
    const canvases = Module.webCanvases;
    const areas = Module.webPictureArea ? Module.webPictureArea(area, ratio, pictureSize) : area;
    return canvases.map((canvas, number) => {
      const part = Array.isArray(areas[0]) ? /** @type {Area[]} */ (areas)[number] : /** @type {Area} */ (areas);
      return canvas ? [part, placeIn(number, part[2], part[3], filling)] : null;
    });
  };
  // The first picture's [width, height] in device pixels were the pictures' area `area`: for a
  // part of the page that takes room from them only where they keep their size.
  Module.webPictureSizeIn = area =>
    /** @type {Size} */ (/** @type {[Area, Area]} */ (arrange(area, window.devicePixelRatio || 1)[0])[1].slice(2));
  const layout = () => {
    const canvases = Module.webCanvases;
    if (!canvases[0]) return;
    const ratio = window.devicePixelRatio || 1;
    /** @type {Area} */
    const whole = [0, 0, Math.floor(window.innerWidth * ratio), Math.floor(window.innerHeight * ratio)];
    filling = fillsIn(whole);
    const area = Module.webWindowArea ? Module.webWindowArea(whole, ratio) : whole;
    arrange(area, ratio).forEach((arranged, number) => {
      if (!arranged) return;
      const canvas = /** @type {HTMLCanvasElement} */ (canvases[number]), part = arranged[0];
      const spot = arranged[1], x = spot[0], y = spot[1], width = spot[2], height = spot[3];
      corners[number] = [Math.max(part[0], onWholeCssPixel(part[0] + x, ratio)),
                         Math.max(part[1], onWholeCssPixel(part[1] + (filling ? 0 : y), ratio))];
      const style = canvas.style;
      style.left = corners[number][0] / ratio + "px";
      style.top = corners[number][1] / ratio + "px";
      style.width = cssSize(width, ratio);
      style.height = cssSize(height, ratio);
    });
    for (const hook of Module.webOnPlaced) hook(filling);
  };
  Module.webPlacePicture = layout;
  // A point of the page (CSS pixels from the window's corner) in device pixels from the corner of
  // picture `number`'s canvas.
  Module.webCanvasPoint = (number, clientX, clientY) => {
    const ratio = window.devicePixelRatio || 1;
    return [Math.floor(clientX * ratio) - corners[number][0], Math.floor(clientY * ratio) - corners[number][1]];
  };

  window.addEventListener("resize", layout);
  // A change of the display scaling (browser zoom, another screen) without a change of size.
  const watchRatio = () => {
    matchMedia("(resolution: " + (window.devicePixelRatio || 1) + "dppx)").addEventListener("change", () => {
      layout();
      watchRatio();
    }, {once: true});
  };
  watchRatio();
})();
