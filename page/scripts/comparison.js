// "Vergleich": a second picture of the program beside the first, with another end ("Vergleich mit:
// ohne / Membran / Wand"), driven by the same inputs in the same frames. It is a second program in
// the same module, in lockstep with the first (the facility resumes both in the same turns,
// screen/window.h): every input reaches both, except the choice of the end (its buttons and keys),
// which stays with the picture it was made on. It catches up with the first by playing every frame
// kept so far at once (pageAddPicture in page/page_main.cpp). Where the pictures stand is the
// layout's (layout.js). Runs before the program starts; the other tools reach the second picture
// through Module.comparison.

/**
 * A picture that runs with the others: its number and its kept frames.
 * @typedef {object} ComparisonPicture
 * @property {number} number
 * @property {KeptFrames} keptFrames
 */
/**
 * The comparison for the other tools (Module.comparison).
 * @typedef {object} Comparison
 * @property {() => ComparisonPicture[]} pictures  the pictures that run together, the first first
 * @property {() => ComparisonPicture | null} second  the second, while it is on the page
 * @property {() => number} end  the end chosen for the second (-1 while it is not asked for)
 * @property {(end: number) => void} open  shows the second with the end `end` (none below 0)
 */

(() => {
  "use strict";
  const keptFrames = Module.keptFrames;
  const STYLE = `
    #comparison-end { font: inherit; }`;
  Module.page.addStyle(STYLE);
  const button = /** @type {HTMLButtonElement} */ (document.getElementById("comparison")),
        select = /** @type {HTMLSelectElement} */ (document.getElementById("comparison-end"));
  // Shown with the second picture: the toolbar stays short without.
  const choice = /** @type {HTMLLabelElement} */ (document.getElementById("comparison-choice"));

  let wanted = false;     // the second picture is asked for
  /** @type {number | null} */
  let second = null;      // its number, while it is on the page
  let chosen = false;     // the end to compare with was chosen in the toolbar or by a link

  // The end of the first picture now, by the name links give it.
  const firstEnd = () => {
    const frame = keptFrames.at(Module._stepFrameNewest(0));
    return frame ? frame.barrier : "ohne";
  };
  // The ends to choose from, in the program's order, by their German labels (once the program runs).
  const fillChoices = () => {
    if (select.options.length) return;
    for (const end of keptFrames.ENDS) select.add(new Option(end.label, end.name));
  };
  // By default the wall where the first picture has none or the membrane, else the membrane.
  const chooseDefault = () => {
    if (!chosen) select.value = firstEnd() === "wand" ? "membran" : "wand";
  };

  // -- Inputs. Every input reaches both pictures, except one that chooses the end while the
  // programs are between frames: it stays with the picture it was made on (a click that ends a
  // pause, or a key on the info screen, reaches both: else one would go on while the other
  // waits). The other picture then gets the stand-in key for such a key, so that both take a key
  // in the same frame. A press that stays, stays until every button is up again.
  // (Asked for only while the second is on the page.)
  const both = () => [0, /** @type {number} */ (second)];
  Module.webKeyTargets = (focused, key) => {
    if (second === null) return [[focused, key]];
    const stays = key.length === 1 && Module._pageBetweenFrames(focused) && Module._pageChoosesEndByKey(key.charCodeAt(0));
    return both().map(picture => [picture, stays && picture !== focused ? keptFrames.STAND_IN_KEY : key]);
  };
  let pressStaysWith = -1;  // the picture a press that stays was made on
  Module.webPointerTargets = (picture, point, buttons) => {
    if (second === null) return [picture];
    if (buttons > 0 && pressStaysWith < 0 && point && Module._pageBetweenFrames(picture) &&
        Module._pageChoosesEndAt(point[0], point[1]))
      pressStaysWith = picture;
    const targets = pressStaysWith >= 0 ? [pressStaysWith] : both();
    if (buttons === 0) pressStaysWith = -1;
    return targets;
  };

  // Starts the second program; it plays the first's kept frames when it starts and then stands
  // where the first stands (pageAddPicture in page/page_main.cpp). Only between two frames of the
  // first: inside one (paused, the info screen) its newest kept frame is not yet the one it stands
  // in.
  const start = () => {
    second = Module._pageAddPicture(keptFrames.barrierNumber(select.value));
    if (Module.stepping.frozen()) {
      Module._stepShowFrame(second, Module._stepFrameShown(0));
      // When time goes on, both start their next frame at once: the first may stand in any part
      // of a wait that the facility split, the second at the start of its own.
      for (const picture of both()) Module._stepGoOnAfresh(picture);
    }
  };
  // The second picture's name for screen readers, with its end.
  /** @param {HTMLCanvasElement} canvas */
  const nameSecond = canvas =>
    canvas.setAttribute("aria-label", Module.page.say("comparison.picture", {end: keptFrames.BARRIERS[select.value]}));
  Module.page.onLanguage(() => {
    const canvas = document.getElementById("canvas-2");
    if (canvas) nameSecond(/** @type {HTMLCanvasElement} */ (canvas));
  });
  Module.page.on("webOnPictureAdded", (number, canvas) => {
    if (number === 0) return;
    canvas.id = "canvas-2";
    nameSecond(canvas);
    canvas.setAttribute("aria-describedby",  // both pictures in words (the first's, by the screen reader)
                        /** @type {string} */ (Module.webCanvas.getAttribute("aria-describedby")));
  });
  const stop = () => {
    if (second === null) return;
    const leaving = second;
    second = null;
    Module._pageRemovePicture(leaving);
  };
  // The second program comes between two frames of the first, in the first of the first's waits
  // after a frame, which it pairs with its own whole wait after the frames it caught up with (the
  // facility splits a long wait into several), or at once while time stands still (both then start
  // their next frame together when it goes on).
  let frameAtLastWait = -1, inFrameWait = false;  // the first's wait in progress is the first after its frame
  const startSoon = () => {
    if (wanted && second === null && Module._pageBetweenFrames(0) && (inFrameWait || Module.webTimeStandsStill())) start();
  };
  Module.page.on("webOnWait", () => {
    const frame = Module._stepFrameNewest(0);
    inFrameWait = frame !== frameAtLastWait;
    frameAtLastWait = frame;
    startSoon();
  });
  // A fresh start of the program ("Neu starten"): the second picture comes again once the first
  // has played its link.
  Module.page.on("webOnEnd", ended => {
    if (!ended) stop();
  });

  /** @param {boolean} now */
  const show = now => {
    wanted = now;
    button.setAttribute("aria-pressed", String(now));
    choice.hidden = !now;
    if (!now) return stop();
    fillChoices();
    chooseDefault();
    startSoon();
  };
  button.addEventListener("click", () => show(!wanted));
  // A key typed on the select is the select's (an initial picks its entry, the arrows move), as
  // Enter and Space are a button's: else the programs would take it, and "w" typed to compare
  // with the wall would put the wall into the first picture too.
  select.addEventListener("keydown", event => event.stopPropagation());
  select.addEventListener("change", () => {
    chosen = true;
    stop();
    startSoon();
  });

  // For the other tools: the pictures that run together, the first first, each as its number and
  // its kept frames; the second, while it is on the page (else null); the end chosen for it (-1
  // while it is not asked for), for links; and `open`, which shows it with the end a link asks for.
  /** @type {(number: number) => ComparisonPicture} */
  const pictureOf = number => ({number, keptFrames: Module.keptFramesOf(number)});
  Module.comparison = {
    pictures: () => (second === null ? [0] : both()).map(pictureOf),
    second: () => second === null ? null : pictureOf(second),
    end: () => wanted ? keptFrames.barrierNumber(select.value) : -1,
    open: end => {
      if (end < 0) return;
      fillChoices();
      select.value = /** @type {KeptFrames["ENDS"][number]} */ (keptFrames.ENDS.find(word => word.number === end)).name;
      chosen = true;
      stop();
      show(true);
    },
  };
})();
