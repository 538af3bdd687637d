// "Große Tasten": the picture's own control row again, as keys of a finger's size beside or below
// the picture, for pupils on phones and tablets, where the picture's buttons are far smaller than
// a fingertip. A press on a key is, for the program, a press of the left button in the middle of
// the picture's button, held while the finger stays on the key (webPointAtPixel, the way of a
// pointer on the picture): the same frames as a click there. The keys drive the first picture; with
// "Vergleich" they act on both as a click on the first does. Shown by themselves on a touch screen
// (a coarse pointer, or a first touch) while the picture's smallest button is below a finger's
// size; a teacher can show or hide them on any device ("Große Tasten" in the toolbar), and a link
// can carry that choice (tasten=). They take room only where the pictures keep their size: below
// the pictures, else beside them, else at the top of the toolbar's column at the side (a phone on
// its side), as the page's layout places them (layout.js). Runs before the program starts.

/**
 * The large keys for the links (Module.largeKeys).
 * @typedef {object} LargeKeys
 * @property {() => number} chosen  the choice made: 1 shown, 0 hidden, -1 none
 * @property {(choice: number) => void} choose  makes a choice, as a link does
 */

(() => {
  "use strict";
  const FINGER = Module.page.FINGER;  // the least size of a key
  const GAP = 8;      // CSS pixels between the keys, and between them and the pictures
  const FONTS = [15, 13, 11, 10];  // the keys' text sizes to try, largest first, where room is short
  // The picture's row, in its order and groups (view/panel.h numbers its buttons so): each key's
  // text as the picture shows it (the picture's German word) and the key of its name for screen readers.
  const SINE_ICON = `<svg viewBox="0 0 32 16" width="32" height="16" aria-hidden="true">
    <path d="M1 8 C5 -2 11 -2 16 8 S27 18 31 8" fill="none" stroke="currentColor" stroke-width="2"/></svg>`;
  const GROUPS = [
    {name: "keys.source", keys: [["&lt;-", "keys.push-left"], [SINE_ICON, "keys.sine"], ["-&gt;", "keys.push-right"]]},
    {name: "keys.speed", keys: [["◄", "keys.slower"], ["►", "keys.faster"], ["Pause", "keys.pause"], ["Ende", "keys.end"]]},
    {name: "keys.receiver", keys: [["ohne", "keys.none"], ["Membran", "keys.membrane"], ["Wand", "keys.wall"]]},
    {name: "keys.information", keys: [["i", "keys.about"]], info: true},
  ];
  const STYLE = `
    #large-keys { position: absolute; box-sizing: border-box; display: flex; flex-wrap: wrap; align-content: flex-start;
                  gap: ${GAP}px ${2 * GAP}px; font: 15px sans-serif; }
    #large-keys[hidden] { display: none; }
    #toolbar > #large-keys { position: static; flex: none; width: auto; column-gap: ${GAP}px; }
    #large-keys .group { display: flex; flex-wrap: wrap; gap: ${GAP}px; }
    #large-keys .for-picture { flex-basis: 100%; margin: 0; color: #ccc; font-size: 13px; }
    #large-keys .for-picture[hidden] { display: none; }
    #large-keys button { min-width: ${FINGER}px; height: ${FINGER}px; box-sizing: border-box; padding: 0 2px; margin: 0;
                         font: inherit; color: #000; background: #c0c0c0; border: 2px outset #e8e8e8; border-radius: 0;
                         touch-action: none; user-select: none; -webkit-user-select: none; -webkit-touch-callout: none; }
    #large-keys button.held { border-style: inset; background: #a8a8a8; }
    #large-keys button.info { border-radius: 50%; font-weight: bold; }
    #large-keys :focus-visible { outline: 3px solid #ffd24a; outline-offset: 1px; }`;
  Module.page.addStyle(STYLE);
  const keys = document.createElement("div");
  keys.id = "large-keys";
  keys.setAttribute("role", "group");
  Module.page.named(keys, {sayLabel: "large-keys"});
  keys.hidden = true;
  keys.dir = "ltr";  // in the picture's order, whichever way the page's text runs
  const forPicture = Module.page.named(Module.page.element("p", {className: "for-picture", hidden: true}, keys),
                                       {say: "keys.first-picture"});
  let entry = 0;
  for (const group of GROUPS) {
    const box = document.createElement("div");
    box.className = "group";
    box.setAttribute("role", "group");
    Module.page.named(box, {sayLabel: group.name});
    for (const words of group.keys) {
      const key = document.createElement("button");
      key.type = "button";
      key.innerHTML = words[0];
      Module.page.named(key, {sayLabel: words[1]});
      key.dataset.entry = String(entry++);
      if (group.info) key.className = "info";
      box.appendChild(key);
    }
    keys.appendChild(box);
  }
  /** @type {HTMLElement} */ (document.getElementById("toolbar")).after(keys);

  // -- A press on a key: the left button held in the middle of its button of the first picture,
  // from the finger's touching down (a tap, which the program sees even when it is over before the
  // next frame) until it lifts or leaves the key. Enter or Space on a key is a tap.
  /** @type {(key: HTMLElement) => [number, number]} */
  const middleOf = key => {
    const band = Module._pageButtonBand(Number(key.dataset.entry)) >> 2;
    return [(HEAP32[band] + HEAP32[band + 2]) >> 1, (HEAP32[band + 1] + HEAP32[band + 3]) >> 1];
  };
  /** @type {(key: HTMLElement, buttons: number, tap: number) => void} */
  const press = (key, buttons, tap) => {
    const middle = middleOf(key);
    Module.webPointAtPixel(0, middle[0], middle[1], buttons, tap);
  };
  /** @type {HTMLButtonElement | null} */
  let heldKey = null;
  const release = () => {
    if (!heldKey) return;
    heldKey.classList.remove("held");
    press(heldKey, 0, 0);
    heldKey = null;
  };
  /** @type {(key: Element, event: PointerEvent) => boolean} */
  const outside = (key, event) => {
    const box = key.getBoundingClientRect();
    return event.clientX < box.left || event.clientX >= box.right || event.clientY < box.top || event.clientY >= box.bottom;
  };
  for (const key of keys.querySelectorAll("button")) {
    key.addEventListener("pointerdown", event => {
      if (event.pointerType === "mouse" && event.button !== 0) return;
      event.preventDefault();  // no focus ring, no text selection, no mouse events after a touch
      release();
      key.setPointerCapture(event.pointerId);  // its lifting comes here wherever it is
      heldKey = key;
      key.classList.add("held");
      press(key, 1, 1);
    });
    key.addEventListener("pointermove", event => {
      if (heldKey === key && outside(key, event)) release();
    });
    // A click comes after the press is over (WebKit's driver sends no pointerup for its pen).
    for (const type of ["pointerup", "pointercancel", "lostpointercapture", "click"])
      key.addEventListener(type, () => {
        if (heldKey === key) release();
      });
    key.addEventListener("contextmenu", event => event.preventDefault());
  }
  // Enter and Space are the keys' own, not the program's: a tap of the key they are typed on.
  keys.addEventListener("keydown", event => {
    if (!Module.pageButtonKeys.includes(event.key)) return;
    event.stopPropagation();
    if ((event.key === "Enter" || event.key === " ") && /** @type {HTMLElement} */ (event.target).dataset.entry !== undefined) {
      event.preventDefault();  // no click as well
      if (event.repeat) return;
      press(/** @type {HTMLElement} */ (event.target), 1, 1);
      press(/** @type {HTMLElement} */ (event.target), 0, 0);
    }
  });

  // -- When the keys are shown: as the teacher or the link chose, else on a touch screen while the
  // picture's smallest button is below a finger's size.
  const toggle = /** @type {HTMLButtonElement} */ (document.getElementById("large-keys-button"));
  let chosen = -1;  // 1 shown, 0 hidden, -1 as the screen asks
  const coarse = matchMedia("(pointer: coarse)");
  let touched = false;  // a finger touched the page
  coarse.addEventListener("change", () => Module.webPlacePicture());
  // Shown once the program has run a frame after the first touch: the picture moves only after the
  // program took the touch, which a pointer resting over the moved picture would otherwise move.
  let touchedInFrame = -1;  // the newest frame when the first touch came
  window.addEventListener("pointerdown", event => {
    if (event.pointerType === "touch" && !touched && touchedInFrame < 0) touchedInFrame = Module._stepFrameNewest(0);
  }, true);
  Module.page.on("webOnWait", () => {
    if (touched || touchedInFrame < 0 || Module._stepFrameNewest(0) === touchedInFrame) return;
    touched = true;
    Module.webPlacePicture();
  });
  let smallestSide = 0;  // the shortest side of the picture's buttons, in picture pixels
  // The picture's size decides only on a touch screen where nobody chose: `size()` gives it.
  /** @type {(size: () => Size, ratio: number) => boolean} */
  const wanted = (size, ratio) => {
    if (chosen >= 0) return chosen === 1;
    if (!coarse.matches && !touched) return false;
    if (!smallestSide) {
      smallestSide = Infinity;
      for (let e = 0, band; (band = Module._pageButtonBand(e) >> 2); e++)
        smallestSide = Math.min(smallestSide, HEAP32[band + 2] - HEAP32[band] + 1, HEAP32[band + 3] - HEAP32[band + 1] + 1);
    }
    return smallestSide * size()[0] / ratio / Module.webSetup.width < FINGER;
  };
  toggle.addEventListener("click", () => {
    chosen = keys.hidden ? 1 : 0;
    Module.webPlacePicture();
  });

  // -- Where the keys go: their region of the page's layout (layout.js), which measures them at a
  // width and a text size.
  /** @type {(width: number, font: number) => number} */
  const heightAt = (width, font) => {  // in CSS pixels
    keys.style.width = width + "px";
    keys.style.fontSize = font + "px";
    return keys.offsetHeight;
  };
  const widestKey = () => Math.max(...Array.from(keys.querySelectorAll("button"), key => Math.ceil(key.getBoundingClientRect().width)));
  Module.layout.declare("keys", {
    element: keys, gap: GAP, fonts: FONTS, heightAt, widestKey,
    shown: (/** @type {() => Size} */ size, /** @type {number} */ ratio) => {
      const shown = wanted(size, ratio);
      toggle.setAttribute("aria-pressed", String(shown));
      forPicture.hidden = !(Module.comparison && Module.comparison.second());
      return shown;
    },
  });

  // For the links: the choice made (1 shown, 0 hidden, -1 none), and `choose`, which a link makes.
  Module.largeKeys = {
    chosen: () => chosen,
    choose: choice => {
      chosen = choice;
      Module.webPlacePicture();
    },
  };
})();
