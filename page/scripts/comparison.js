// "Vergleich": a second picture of the program beside the first, with another end ("Vergleich mit:
// ohne / Membran / Wand"), driven by the same inputs in the same frames. It is a second instance of
// the program's module with its own memory (startProgram), in lockstep with the first
// (Module.webLockstep, screen/web/page.js): every input reaches both, except the choice of the end
// (its buttons and keys), which stays with the picture it was made on. It catches up with the first
// by playing every frame kept so far at once: the first's inputs without its choices of the end,
// after its own end chosen before its first frame (linkForSecondPicture, pageOwnEnd in
// page/page_main.cpp). Both pictures have the same size, at the largest whole scale at which both
// fit: side by side where the window is wide, one above the other where it is tall. Runs before the
// program starts, in the page's first program only; the other tools reach the second picture's
// program through Module.comparison.
(() => {
  "use strict";
  const keptFrames = Module.keptFrames;
  const GAP = 8;  // CSS pixels between the pictures
  const STAND_IN_KEY = "x";  // a key the program takes without acting on it: the other picture's stand-in for a choice of the end
  const STYLE = `
    #comparison-end { font: inherit; }`;
  const CONTROLS = `
    <button id="comparison" type="button" aria-pressed="false"
            title="Ein zweites Bild mit einem anderen Schallempfänger daneben, im Gleichschritt">Vergleich</button>
    <label id="comparison-choice" title="Der Schallempfänger des zweiten Bilds" hidden>Vergleich mit:
      <select id="comparison-end"></select></label>`;
  document.head.appendChild(Object.assign(document.createElement("style"), {textContent: STYLE}));
  document.getElementById("steps").insertAdjacentHTML("afterend", CONTROLS);
  const button = document.getElementById("comparison"), select = document.getElementById("comparison-end");
  const choice = document.getElementById("comparison-choice");  // shown with the second picture: the toolbar stays short without

  let wanted = false;     // the second picture is asked for
  let second = null;      // its program's module, while it is on the page
  let caughtUp = false;   // it has played the frames kept before it came, and runs in lockstep
  let chosen = false;     // the end to compare with was chosen in the toolbar or by a link
  let areas = null;       // where the pictures stand: [first, second], device pixels

  // The end of the first picture now, by the name links give it.
  const firstEnd = () => {
    const frame = keptFrames.at(Module._stepFrameNewest());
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

  // An input that chooses the end stays with its picture while the programs are between frames
  // (a click that ends a pause, or a key on the info screen, reaches both: else one would go on
  // while the other waits).
  const pressStays = program => (x, y) => program._pageBetweenFrames() && program._pageChoosesEndAt(x, y) !== 0;
  const standInKey = program => key => key.length === 1 && program._pageBetweenFrames() &&
                                     program._pageChoosesEndByKey(key.charCodeAt(0)) ? STAND_IN_KEY : "";
  Module.webPressStays = pressStays(Module);
  Module.webStandInKey = standInKey(Module);

  // Starts the second program; it plays the first's kept frames when it starts, and the first
  // waits for it. Only between two frames of the first: inside one (paused, the info screen) its
  // newest kept frame is not yet the one it stands in.
  const start = () => {
    const canvas = document.createElement("canvas");
    canvas.id = "canvas-2";
    canvas.className = "picture";
    canvas.tabIndex = 0;
    canvas.setAttribute("role", "img");
    canvas.setAttribute("aria-label", "Vergleich: Simulation der Schallausbreitung, Schallempfänger " +
                        keptFrames.BARRIERS[select.value]);
    canvas.setAttribute("aria-describedby", Module.webCanvas.getAttribute("aria-describedby"));  // both pictures in words
    Module.webCanvas.after(canvas);
    const end = keptFrames.barrierNumber(select.value);
    caughtUp = false;
    const instance = second = {
      print: Module.print, printErr: Module.printErr, onAbort: Module.onAbort,
      secondPicture: true, webLockstep: Module.webLockstep, webCanvasElement: canvas,
      webOnWait: [() => {  // one that left before it came this far joins nothing
        if (!caughtUp && second === instance) caughtUp = joined();
      }],
      webOnPicture: [], webOnEnd: [],
      webPictureArea: () => areas ? areas[1] : [0, 0, 1, 1],
      pageOwnEnd: () => end,
      pageLinkFragment: () => UTF8ToString(Module._linkForSecondPicture()),
    };
    window.startProgram(second);  // the module factory (page.html); the object above becomes its Module
    Module.webPlacePicture();
  };
  // At the second program's first wait, its frames caught up with the first's: it stands where the
  // first stands, and the keys the first has not yet taken are its own too (a key typed before it
  // listened, or taken by the first only in its next frame), those that choose the end as the
  // stand-in.
  const joined = () => {
    second.webPressStays = pressStays(second);
    second.webStandInKey = standInKey(second);
    const keys = Module.webKeyQueue();  // 1 or 0, then each key as its length and its bytes
    for (let at = 1; at < keys.length; at += 1 + keys[at])
      if (keys[at] === 1 && Module._pageChoosesEndByKey(keys[at + 1])) keys[at + 1] = STAND_IN_KEY.charCodeAt(0);
    second.webReplaceKeyQueue(keys);
    if (Module.stepping.frozen()) {
      second.webStandStill(true, false);
      second._stepShowFrame(Module._stepFrameShown());
      // When time goes on, both start their next frame at once: the first may stand in any part
      // of a wait that the facility split, the second at the start of its own.
      for (const program of [Module, second]) program._stepGoOnAfresh();
    }
    return true;
  };
  const stop = () => {
    if (!second) return;
    second.webLeave();
    second.webCanvasElement.remove();
    second = null;
    caughtUp = false;
    Module.webPlacePicture();
  };
  // The second program comes between two frames of the first, in the first of the first's waits
  // after a frame, which it pairs with its own whole wait after the frames it caught up with (the
  // facility splits a long wait into several), or at once while time stands still (both then start
  // their next frame together when it goes on: joined).
  let frameAtLastWait = -1, inFrameWait = false;  // the first's wait in progress is the first after its frame
  const startSoon = () => {
    if (wanted && !second && Module._pageBetweenFrames() && (inFrameWait || Module.webTimeStandsStill())) start();
  };
  (Module.webOnWait = Module.webOnWait || []).push(() => {
    const frame = Module._stepFrameNewest();
    inFrameWait = frame !== frameAtLastWait;
    frameAtLastWait = frame;
    startSoon();
  });
  // A fresh start of the program ("Neu starten"): the second picture comes again once the first
  // has played its link.
  (Module.webOnEnd = Module.webOnEnd || []).push(ended => {
    if (!ended) stop();
  });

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

  // -- Where the pictures stand: the first picture's area (after the panel's part, panel.js) is
  // asked for both, side by side or one above the other, whichever gives each the larger whole
  // scale; the first stands in the first half, the second in the other.
  const areaOfFirst = Module.webPictureArea;
  Module.webPictureArea = (area, ratio, pictureSize) => {
    if (!second) return areaOfFirst(area, ratio, pictureSize);
    const gap = Math.round(GAP * ratio);
    let beside = true;
    const pair = (width, height) => {
      const one = pictureSize(Math.max(Math.floor((width - gap) / 2), 1), height);
      const below = pictureSize(width, Math.max(Math.floor((height - gap) / 2), 1));
      beside = one[0] >= below[0];
      return beside ? [2 * one[0] + gap, one[1]] : [below[0], 2 * below[1] + gap];
    };
    const room = areaOfFirst(area, ratio, pair), size = pair(room[2], room[3]);
    const left = room[0] + Math.floor((room[2] - size[0]) / 2), top = room[1] + Math.floor((room[3] - size[1]) / 2);
    const width = beside ? (size[0] - gap) / 2 : size[0], height = beside ? size[1] : (size[1] - gap) / 2;
    areas = [[left, top, width, height],
             beside ? [left + width + gap, top, width, height] : [left, top + height + gap, width, height]];
    if (second.webPlacePicture) second.webPlacePicture();
    return areas[0];
  };

  // For the other tools: the programs of the pictures that run together, the first first; the
  // second's, once it runs in lockstep (else null); the end chosen for it (-1 while it is not
  // asked for), for links; and `open`, which shows it with the end a link asks for.
  Module.comparison = {
    pictures: () => caughtUp ? [Module, second] : [Module],
    second: () => caughtUp ? second : null,
    end: () => wanted ? keptFrames.barrierNumber(select.value) : -1,
    open: end => {
      if (end < 0) return;
      fillChoices();
      select.value = keptFrames.ENDS.find(word => word.number === end).name;
      chosen = true;
      if (second) stop();
      show(true);
    },
  };
})();
