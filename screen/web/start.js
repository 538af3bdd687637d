// The browser's part of the facility's window, in the scripts beside this one, each with one job,
// run in this order before the program starts: start.js (starting the WebAssembly; the hooks),
// waits.js (the programs' waits), pictures.js (the canvases and the pictures put on them),
// placement.js (where the canvases stand) and input.js (the page's events for the pictures).
//
// The hooks, all on Module: those the backend (web_window.cpp) calls, those the facility's scripts
// give each other, and those for the scripts of a program's page (its shell and tools, linked with
// the program). Those may run before or after these, so a list is made by whoever comes first.
//
// | hook                                   | by       | what it is                                                     |
// |----------------------------------------|----------|----------------------------------------------------------------|
// | webListen(title, name, w, h, key, n)   | backend  | names the page and its w x h pictures, connects the events     |
// | webPictureAdded(p), webPictureRemoved(p) | backend | picture p came (its canvas is made) or left                    |
// | webWaitBegins()                        | backend  | the first picture's program came to its wait: its time runs    |
// | webWait(ms, forInput)                  | backend  | the programs' wait: resumes them at its deadline or input      |
// | webPictureChanged(p)                   | backend  | picture p changed: show it at the next animation frame         |
// | webShowRows(p, rgba, width, first, n)  | backend  | puts n rows of RGBA pixels on p's canvas from row `first` on   |
// | webSyncFocus(p)                        | backend  | tells picture p whether the page has the focus                 |
// | webEnded(p)                            | backend  | picture p's program ended; its last picture stays              |
// | webWake()                              | facility | an input event came: a wait for input ends                     |
// | webPresentNow(), webLate(then)         | facility | shows a changed picture at once; runs `then` after a late one  |
// | webSetup                               | facility | the picture's name and size and the key buffer, as listened    |
// | webCanvasPoint(p, x, y)                | facility | a page point in device pixels from p's canvas corner           |
// | webPointAtPixel(p, x, y, buttons, tap) | page     | the pointer on p's pixel (x, y), as on the picture             |
// | webCanvases, webCanvas                 | page     | the pictures' canvases by number; the first's                  |
// | webOnWait (list)                       | page     | each called at the start of each of the programs' waits        |
// | webOnPicture (list)                    | page     | each called after each picture shown (or found the same)       |
// | webOnEnd (list)                        | page     | each called (ended, p) when p's program ended, (false, 0) on restart |
// | webOnPictureAdded (list)               | page     | each called (p, canvas) when picture p comes                   |
// | webOnPlaced (list)                     | page     | each called (filling) after the pictures were placed           |
// | webRestart()                           | page     | starts the first picture's program afresh                      |
// | webStandStill(now, endWaitNow)         | page     | lets time stand still, or go on                                |
// | webTimeStandsStill()                   | page     | whether time stands still                                      |
// | webPicturePending()                    | page     | whether a changed picture waits for the next animation frame   |
// | webWindowArea(whole, ratio)            | page     | set by the page: the window less the page's own controls       |
// | webPictureArea(area, ratio, size)      | page     | set by the page: that part less its tools, split by picture    |
// | webPlacePicture()                      | page     | places the pictures anew (the page's parts changed)            |
// | webPictureSizeIn(area)                 | page     | the first picture's size, were the pictures' area `area`       |
// | webKeepsKey(event)                     | page     | set by the page: a control of its own keeps the key            |
// | webKeyTargets(p, key)                  | page     | set by the page: [picture, key] pairs a key typed on p reaches |
// | webPointerTargets(p, point, buttons)   | page     | set by the page: the pictures a pointer on p reaches           |
// | webStats                               | page     | counts for the benchmarks and tests                            |
// | instantiateWasm(imports, receive)      | start-up | Emscripten's: starts the WebAssembly embedded in the page      |

(() => {
  "use strict";
  Module.webStats = {waits: 0, lastWaitMs: 0, firstPictureMs: 0, pictures: 0};
  // (Module seen as its lists by their names, whatever their hooks.)
  for (const list of /** @type {ProgramEvent[]} */ (["webOnWait", "webOnPicture", "webOnEnd", "webOnPictureAdded", "webOnPlaced"]))
    /** @type {Record<ProgramEvent, unknown[]>} */ (Module)[list] = Module[list] || [];

  // The program's WebAssembly is embedded in the page as a data: address, which Emscripten's
  // start-up would fetch: Chromium took 30 ms for that (measured from the start-up's call to the
  // compiling), a fifth of the time to the first picture. The page decodes it at once instead,
  // with the start-up's own decoder (Emscripten calls this hook with the imports and what takes
  // the instance).
  Module.instantiateWasm = (imports, receiveInstance) => {
    WebAssembly.instantiate(tryParseAsDataURI(wasmBinaryFile), imports)
      .then(result => receiveInstance(result.instance, result.module)).catch(Module.onAbort);
    return {};
  };
})();
