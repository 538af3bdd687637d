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
// its side, where the toolbar's own controls then follow them as the column scrolls). Runs before the
// program starts, after the shell, the panel and the comparison, whose parts of the window it
// leaves as they are.

(() => {
  "use strict";
  const FINGER = 44;  // CSS pixels: the least size of a key, as the platforms' guidelines ask
  const GAP = 8;      // CSS pixels between the keys, and between them and the pictures
  const FONTS = [15, 13, 11, 10];  // the keys' text sizes to try, largest first, where room is short
  // The picture's row, in its order and groups (view/panel.h numbers its buttons so): each key's
  // text as the picture shows it and its name for screen readers.
  const SINE_ICON = `<svg viewBox="0 0 32 16" width="32" height="16" aria-hidden="true">
    <path d="M1 8 C5 -2 11 -2 16 8 S27 18 31 8" fill="none" stroke="currentColor" stroke-width="2"/></svg>`;
  const GROUPS = [
    {name: "Schallquelle", keys: [["&lt;-", "Stoß nach links"], [SINE_ICON, "Sinus"], ["-&gt;", "Stoß nach rechts"]]},
    {name: "Geschwindigkeit", keys: [["◄", "Langsamer"], ["►", "Schneller"], ["Pause", "Pause"], ["Ende", "Ende"]]},
    {name: "Schallempfänger", keys: [["ohne", "Ohne Schallempfänger"], ["Membran", "Membran"], ["Wand", "Wand"]]},
    {name: "Information", keys: [["i", "Programminformation"]]},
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
  document.head.appendChild(Object.assign(document.createElement("style"), {textContent: STYLE}));
  const toolbar = document.getElementById("toolbar");
  const keys = document.createElement("div");
  keys.id = "large-keys";
  keys.setAttribute("role", "group");
  keys.setAttribute("aria-label", "Große Tasten");
  keys.hidden = true;
  const forPicture = Object.assign(document.createElement("p"), {className: "for-picture", hidden: true,
                                                                 textContent: "Für das erste Bild"});
  keys.appendChild(forPicture);
  let entry = 0;
  for (const group of GROUPS) {
    const box = document.createElement("div");
    box.className = "group";
    box.setAttribute("role", "group");
    box.setAttribute("aria-label", group.name);
    for (const words of group.keys) {  // (Emscripten's minifier breaks a destructuring for-of.)
      const key = document.createElement("button");
      key.type = "button";
      key.innerHTML = words[0];
      key.setAttribute("aria-label", words[1]);
      key.dataset.entry = entry++;
      if (group.name === "Information") key.className = "info";
      box.appendChild(key);
    }
    keys.appendChild(box);
  }
  toolbar.after(keys);

  // -- A press on a key: the left button held in the middle of its button of the first picture,
  // from the finger's touching down (a tap, which the program sees even when it is over before the
  // next frame) until it lifts or leaves the key. Enter or Space on a key is a tap.
  const middleOf = key => {
    const band = Module._pageButtonBand(Number(key.dataset.entry)) >> 2;
    return [(HEAP32[band] + HEAP32[band + 2]) >> 1, (HEAP32[band + 1] + HEAP32[band + 3]) >> 1];
  };
  const press = (key, buttons, tap) => {
    const [x, y] = middleOf(key);
    Module.webPointAtPixel(0, x, y, buttons, tap);
  };
  let heldKey = null;
  const release = () => {
    if (!heldKey) return;
    heldKey.classList.remove("held");
    press(heldKey, 0, 0);
    heldKey = null;
  };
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
    if ((event.key === "Enter" || event.key === " ") && event.target.dataset.entry !== undefined) {
      event.preventDefault();  // no click as well
      if (event.repeat) return;
      press(event.target, 1, 1);
      press(event.target, 0, 0);
    }
  });

  // -- When the keys are shown: as the teacher or the link chose, else on a touch screen while the
  // picture's smallest button is below a finger's size.
  const toggle = document.createElement("button");
  Object.assign(toggle, {type: "button", id: "large-keys-button", textContent: "Große Tasten",
                         title: "Große Tasten für die Finger neben dem Bild zeigen oder verbergen"});
  toggle.setAttribute("aria-pressed", "false");
  toggle.setAttribute("aria-controls", "large-keys");
  document.getElementById("fullscreen").before(toggle);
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
  (Module.webOnWait = Module.webOnWait || []).push(() => {
    if (touched || touchedInFrame < 0 || Module._stepFrameNewest(0) === touchedInFrame) return;
    touched = true;
    Module.webPlacePicture();
  });
  let smallestSide = 0;  // the shortest side of the picture's buttons, in picture pixels
  // The picture's size decides only on a touch screen where nobody chose: `size()` gives it.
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

  // -- Where the keys go. The pictures' part of the window is the shell's (Module.webWindowArea);
  // the keys take a strip of it where the first picture keeps its size there (webPictureSizeIn):
  // below, as wide as the part, or beside, as narrow as their widest key allows at the largest
  // text that fits; else they go to the top of the toolbar where it is a column at the side; else
  // below all the same. Areas are [left, top, width, height] in device pixels.
  const windowArea = Module.webWindowArea;
  // The keys' height in CSS pixels when they are `width` CSS pixels wide with text `font` pixels high.
  const heightAt = (width, font) => {
    keys.style.width = width + "px";
    keys.style.fontSize = font + "px";
    return keys.offsetHeight;
  };
  const widestKey = () => Math.max(...Array.from(keys.querySelectorAll("button"), key => Math.ceil(key.getBoundingClientRect().width)));
  // Puts the keys on `box` (device pixels) with text `font` pixels high.
  const putAt = (box, ratio, font) => {
    Object.assign(keys.style, {left: box[0] / ratio + "px", top: box[1] / ratio + "px", width: box[2] / ratio + "px",
                               fontSize: font + "px"});
  };
  Module.webWindowArea = (whole, ratio) => {
    // Measured out of the toolbar, which a toolbar above the pictures must not grow by.
    if (keys.parentNode === toolbar) toolbar.after(keys);
    const area = windowArea(whole, ratio);
    let first = null;  // the first picture's size without the keys
    const size = () => first || (first = Module.webPictureSizeIn(area));
    keys.hidden = !wanted(size, ratio);
    toggle.setAttribute("aria-pressed", String(!keys.hidden));
    forPicture.hidden = !(Module.comparison && Module.comparison.second());
    if (keys.hidden) return area;
    const gap = Math.round(GAP * ratio);
    const keeps = rest => rest[2] > 0 && rest[3] > 0 &&
                          Module.webPictureSizeIn(rest).every((length, i) => length === size()[i]);
    const belowHeight = Math.ceil(heightAt(area[2] / ratio, FONTS[0]) * ratio) + gap;
    const below = [area[0], area[1], area[2], area[3] - belowHeight];
    if (keeps(below)) {
      putAt([area[0], area[1] + below[3] + gap, area[2], belowHeight - gap], ratio, FONTS[0]);
      return below;
    }
    for (const font of FONTS) {
      heightAt(area[2] / ratio, font);
      const widest = widestKey();
      for (let columns = 4; columns >= 1; columns--) {
        const width = columns * widest + (columns - 1) * GAP;
        const besideWidth = Math.ceil(width * ratio) + gap;
        const beside = [area[0], area[1], area[2] - besideWidth, area[3]];
        if (heightAt(width, font) * ratio <= area[3] && keeps(beside)) {
          putAt([area[0] + beside[2] + gap, area[1], besideWidth - gap, area[3]], ratio, font);
          return beside;
        }
      }
    }
    if (toolbar.getBoundingClientRect().left > 0) {  // the toolbar is a column at the side
      Object.assign(keys.style, {left: "", top: "", width: "", fontSize: FONTS[1] + "px"});  // more keys in a row
      toolbar.prepend(keys);
      return area;
    }
    putAt([area[0], area[1] + below[3] + gap, area[2], belowHeight - gap], ratio, FONTS[0]);
    return below;
  };

  // For the links: the choice made (1 shown, 0 hidden, -1 none), and `choose`, which a link makes.
  Module.largeKeys = {
    chosen: () => chosen,
    choose: choice => {
      chosen = choice;
      Module.webPlacePicture();
    },
  };
})();
