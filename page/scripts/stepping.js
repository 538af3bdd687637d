// The page's "Standbild": time stands still and the toolbar steps through the kept frames
// (page/stepping.h). Frames are numbered from 1, the first frame the program runs after its start;
// "Bild N" names the picture shown. While time stands still the program's waits stand too, so no
// frame runs and keys typed on the picture wait in the program's queue; the step buttons, the
// slider and, in the toolbar, the keys left, right, Home and End show kept frames. "Weiter" goes on
// from the frame shown. With a second picture (comparison.js) all of this acts on both programs
// together, which keep the same frames by the same numbers. Runs before the program starts.

/**
 * The "Standbild" for the page's links and the graphs (Module.stepping).
 * @typedef {object} Stepping
 * @property {(now: boolean) => void} standStill Lets time stand still (now set), or go on from the frame shown.
 * @property {() => boolean} frozen Whether time stands still.
 * @property {(number: number) => void} show Stands still at frame `number`.
 * @property {(why: string) => void} hold Holds time at the frame shown while `why` is not empty (a task's
 *   prediction): "Weiter" and the steps are refused, and their buttons say why.
 */

(() => {
  "use strict";
  const FRAME_NUMBER_EVERY_MS = 100;  // while running, the number is brought up to date this often
  // (The steps wrap where the toolbar is a narrow column, on a phone on its side.)
  const STYLE = `
    #frame-number { min-width: 6.5em; font-variant-numeric: tabular-nums; }
    #steps { display: flex; flex-wrap: wrap; gap: 4px; align-items: center; max-width: 100%; }
    #steps[hidden] { display: none; }
    #steps button { padding: 4px 8px; }
    #timeline { width: 160px; max-width: 100%; }`;
  const say = Module.page.say;

  Module.page.addStyle(STYLE);
  const toolbar = /** @type {HTMLElement} */ (document.getElementById("toolbar"));
  const frameNumber = /** @type {HTMLElement} */ (document.getElementById("frame-number"));
  const freezeButton = /** @type {HTMLButtonElement} */ (document.getElementById("freeze"));
  const steps = /** @type {HTMLElement} */ (document.getElementById("steps"));
  const timeline = /** @type {HTMLInputElement} */ (document.getElementById("timeline"));
  frameNumber.textContent = say("frame", {frame: 0});

  let frozen = false, frameNumberShownAt = 0;
  let heldBecause = "";  // why time is held at the frame shown (hold), "" while it is not
  const showFrameNumber = () => {
    frameNumberShownAt = performance.now();
    const shown = Module._stepFrameShown(0);
    const text = say("frame", {frame: shown});
    if (frameNumber.textContent !== text) frameNumber.textContent = text;
    if (!frozen) return;
    timeline.min = String(Module._stepFrameOldest(0));
    timeline.max = String(Module._stepFrameNewest(0));
    timeline.value = String(shown);
  };
  const pictures = () => Module.comparison.pictures().map(picture => picture.number);
  /** @param {boolean} now */
  const standStill = now => {
    if (now === frozen || (heldBecause && !now)) return;
    frozen = now;
    freezeButton.textContent = say(frozen ? "go-on" : "freeze");
    freezeButton.title = say(frozen ? "go-on.title" : "freeze.title");
    steps.hidden = !frozen;
    // Going on from a frame shown replaces the programs' runs: their wait in progress ends at once.
    let wentOn = false;
    if (!frozen) for (const picture of pictures()) wentOn = Module._stepGoOn(picture) !== 0 || wentOn;
    Module.webStandStill(frozen, wentOn);
    showFrameNumber();
  };
  /** @param {number} number */
  const showFrame = number => {
    if (!frozen || heldBecause) return;
    for (const picture of pictures()) Module._stepShowFrame(picture, number);
    showFrameNumber();
  };
  /** @type {Record<string, () => number>} */
  const STEP_KEYS = {
    ArrowLeft: () => Module._stepFrameShown(0) - 1,
    ArrowRight: () => Module._stepFrameShown(0) + 1,
    Home: () => Module._stepFrameOldest(0),
    End: () => Module._stepFrameNewest(0),
  };
  // The toolbar keeps these keys from the program: the steps', and the slider's own.
  Module.pageToolbarKeys = (Module.pageToolbarKeys || []).concat(Object.keys(STEP_KEYS), ["ArrowUp", "ArrowDown"]);

  freezeButton.addEventListener("click", () => standStill(!frozen));
  /** @type {Record<string, () => number>} */
  const buttons = {oldest: STEP_KEYS.Home, back: STEP_KEYS.ArrowLeft, forward: STEP_KEYS.ArrowRight, newest: STEP_KEYS.End};
  for (const id of Object.keys(buttons))
    /** @type {HTMLButtonElement} */ (document.getElementById(id)).addEventListener("click", () => showFrame(buttons[id]()));
  timeline.addEventListener("input", () => showFrame(Number(timeline.value)));
  toolbar.addEventListener("keydown", event => {
    if (!frozen || !STEP_KEYS[event.key] || event.altKey || event.ctrlKey || event.metaKey) return;
    event.preventDefault();
    showFrame(STEP_KEYS[event.key]());
  });
  Module.page.on("webOnWait", () => {
    if (performance.now() - frameNumberShownAt >= FRAME_NUMBER_EVERY_MS) showFrameNumber();
  });
  Module.page.onLanguage(() => {
    freezeButton.textContent = say(frozen ? "go-on" : "freeze");
    if (!heldBecause) freezeButton.title = say(frozen ? "go-on.title" : "freeze.title");
    frameNumber.textContent = say("frame", {frame: Module._stepFrameShown(0)});
  });
  // For the page's links (links.js) and the graphs (graph_pointing.js): `show` stands still at a frame.
  // The buttons that would leave the frame shown, refused while time is held.
  const leaving = [freezeButton, ...steps.querySelectorAll("button, input")];
  /** @param {string} why */
  const hold = why => {
    heldBecause = why;
    for (const control of leaving) /** @type {HTMLButtonElement | HTMLInputElement} */ (control).disabled = !!why;
    freezeButton.title = why || say(frozen ? "go-on.title" : "freeze.title");
  };
  Module.stepping = {standStill, frozen: () => frozen, hold, show: number => {
    standStill(true);
    showFrame(number);
  }};
  Module.page.on("webOnEnd", (ended, picture) => {
    if (picture !== 0) return;
    freezeButton.disabled = ended;
    if (ended) showFrameNumber();
  });
})();
