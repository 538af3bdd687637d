// The pictures' canvases, and putting the programs' pictures on them. The first picture's canvas
// is the page's #canvas, or made where the page has none; a further picture's is made after the
// last one's. A changed picture is put on its canvas at the browser's next animation frame, so
// fast speeds do not draw pictures nobody sees; the backend puts only the rows that changed. A
// wait as long as an animation frame or longer puts the picture on the canvas at once instead:
// that spares the browser the animation frame. With several pictures at the fastest speeds (waits
// of 4 ms and less, 250 frames a second and more, where each picture shown is some frames on from
// the one before anyway) the pictures are put on their canvases at every second animation frame:
// two canvases changed at every animation frame kept WebKitGTK's page thread so busy that at 1 ms
// its programs ran 40 % of the desktop program's frames (doc/performance.md).

(() => {
  "use strict";
  const stats = Module.webStats;
  const FRAME_MS = 16, TIMER_FLOOR_MS = 4;
  const canvases = Module.webCanvases = /** @type {Array<HTMLCanvasElement | null>} */ ([]),
        contexts = /** @type {Array<CanvasRenderingContext2D | null>} */ ([]);
  let setup = /** @type {WebSetup} */ (/** @type {unknown} */ (null));  // set as the backend listens, before any picture

  // The page's title, its pictures' name for screen readers and size, and the buffer for a key's
  // name (input.js): kept for the pictures to come.
  Module.webListen = (title, pictureName, width, height, keyName, keySize) => {
    document.title = title;
    setup = Module.webSetup = {pictureName, width, height, keyName, keySize};
  };

  Module.webPictureAdded = number => {
    let canvas = number === 0 && /** @type {HTMLCanvasElement | null} */ (document.getElementById("canvas"));
    if (!canvas) {
      canvas = document.createElement("canvas");
      canvas.className = "picture";
      canvas.tabIndex = 0;
      canvas.setAttribute("role", "img");
      const last = canvases.filter(c => c).pop();
      if (last) last.after(canvas);
      else document.body.prepend(canvas);
    }
    if (!canvas.getAttribute("aria-label")) canvas.setAttribute("aria-label", setup.pictureName);
    canvas.width = setup.width;
    canvas.height = setup.height;
    canvases[number] = canvas;
    contexts[number] = canvas.getContext("2d");
    if (number === 0) Module.webCanvas = canvas;
    for (const hook of Module.webOnPictureAdded) hook(number, canvas);
    if (Module.webPlacePicture) Module.webPlacePicture();
  };
  Module.webPictureRemoved = number => {
    /** @type {HTMLCanvasElement} */ (canvases[number]).remove();
    canvases[number] = contexts[number] = null;
    Module.webPlacePicture();
  };
  let framePending = false, pendingSinceMs = 0, afterFrame = /** @type {Array<() => void>} */ ([]), oddFrame = false,
      frameRequest = 0;
  Module.webPictureChanged = () => {
    if (framePending) return;
    framePending = true;
    pendingSinceMs = performance.now();
    frameRequest = requestAnimationFrame(function presentAt() {
      oddFrame = !oddFrame;
      const waiting = afterFrame;
      afterFrame = [];
      if (canvases.filter(c => c).length > 1 && stats.lastWaitMs <= TIMER_FLOOR_MS && oddFrame) {
        pendingSinceMs = performance.now();
        frameRequest = requestAnimationFrame(presentAt);
      } else {
        framePending = false;
        present();
      }
      // After the pictures of this animation frame: a program that went on at once could show a
      // later frame in the pictures that come after.
      for (const then of waiting) then();
    });
  };
  // Keeps `then` for after the next animation frame while a changed picture has waited for one
  // longer than a frame lasts; says whether it did.
  Module.webLate = then => {
    if (!framePending || performance.now() - pendingSinceMs <= FRAME_MS) return false;
    afterFrame.push(then);
    return true;
  };
  Module.webPresentNow = () => {
    if (!framePending || afterFrame.length) return;
    cancelAnimationFrame(frameRequest);
    framePending = false;
    present();
  };
  const present = () => {
    Module._webPresent();
    for (const hook of Module.webOnPicture) hook();
  };
  Module.webPicturePending = () => framePending;
  Module.webShowRows = (number, rgba, width, firstRow, rowCount) => {
    /** @type {CanvasRenderingContext2D} */ (contexts[number])
      .putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length), width, rowCount), 0, firstRow);
    stats.pictures++;
    if (!stats.firstPictureMs) stats.firstPictureMs = performance.now();
  };

  // The program's end leaves its last picture.
  Module.webEnded = number => {
    Module.webPresentNow();
    for (const hook of Module.webOnEnd) hook(true, number);
  };
})();
