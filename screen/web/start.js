// The browser's part of the facility's window, in the scripts beside this one, each with one job,
// run in this order before the program starts: start.js (starting the WebAssembly; the hooks),
// waits.js (the programs' waits), pictures.js (the canvases and the pictures put on them),
// placement.js (where the canvases stand) and input.js (the page's events for the pictures).
//
// The hooks, all on Module: those the backend (web_window.cpp) calls, those the facility's scripts
// give each other, and those for the scripts of a program's page, are declared with their types in
// facility.d.ts, the contract that TypeScript checks the scripts against. A program's page may run
// before or after these, so a list of hooks is made by whoever comes first.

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
