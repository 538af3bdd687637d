// The page's events for the pictures: the keyboard's focus, keys and the pointer, turned into calls
// of the backend (web_window.cpp) for the picture they are made on, or for the pictures the page
// says they reach (Module.webKeyTargets, Module.webPointerTargets). Each wakes a wait for input.

(() => {
  "use strict";
  const pictures = () => Module.webCanvases.flatMap((canvas, number) => canvas ? [number] : []);

  // -- Focus. The facility drops the buttons held when the page gets or loses the focus; a press
  // on a picture counts as coming back to the page, since some engines send it before the focus.
  let active = false;
  /** @param {boolean} now */
  const setActive = now => {
    if (now === active) return;
    active = now;
    for (const number of pictures()) Module._webActivated(number, now ? 1 : 0);
    Module.webWake();
  };
  Module.webSyncFocus = number => {  // at each start of a picture's program, whose facility starts inactive
    active = document.hasFocus();
    Module._webActivated(number, active ? 1 : 0);
  };
  window.addEventListener("focus", () => setActive(true));
  window.addEventListener("blur", () => setActive(false));

  // -- Keys. A key typed on a picture (or anywhere but on a control that keeps it, webKeepsKey) is
  // the programs'; it is typed on the picture that has the focus, or the first.
  window.addEventListener("keydown", event => {
    if (!Module.webCanvas || (Module.webKeepsKey && Module.webKeepsKey(event))) return;
    // Browser shortcuts (Ctrl, Cmd, Alt with a key) stay the browser's; AltGr types characters.
    const typing = event.getModifierState("AltGraph");
    if (!typing && (event.ctrlKey || event.metaKey || (event.altKey && event.key !== "Enter"))) return;
    const focused = Math.max(Module.webCanvases.indexOf(/** @type {HTMLCanvasElement | null} */ (document.activeElement)), 0);
    setActive(true);
    const setup = Module.webSetup;
    let leaveAlone = false;
    for (const target of Module.webKeyTargets ? Module.webKeyTargets(focused, event.key)
                                              : /** @type {Array<[number, string]>} */ ([[focused, event.key]])) {
      stringToUTF8(target[1], setup.keyName, setup.keySize);
      if (Module._webKeyDown(target[0], setup.keyName) && target[0] === focused) leaveAlone = true;
    }
    if (leaveAlone) event.preventDefault();
    Module.webWake();
  });

  // -- The pointer: mouse, pen and touch alike. The mouse reports the buttons it holds; a finger or
  // a pen is the left button, and its touching down is a tap that the program sees even when it is
  // over before the next frame. What the pointer does on a picture, it does at the same place on
  // each picture the page says it reaches (the picture pixel under it is given while a button is
  // down, null otherwise).
  // `send(target)` gives the pointer to one picture.
  /**
   * @param {number} number
   * @param {[number, number] | null} point
   * @param {number} buttons
   * @param {(target: number) => void} send
   */
  const reach = (number, point, buttons, send) => {
    if (buttons) setActive(true);
    for (const target of Module.webPointerTargets ? Module.webPointerTargets(number, point, buttons) : [number])
      send(target);
    Module.webWake();
  };
  /**
   * @param {number} number
   * @param {PointerEvent} event
   * @param {number} buttons
   * @param {number} tap
   */
  const report = (number, event, buttons, tap) => {
    const onCanvas = Module.webCanvasPoint(number, event.clientX, event.clientY), x = onCanvas[0], y = onCanvas[1];
    /** @type {[number, number] | null} */
    let point = null;
    if (buttons) {
      const at = Module._webPicturePoint(number, x, y);
      point = at >= 0 ? [at & 0xFFFF, at >> 16] : null;
    }
    reach(number, point, buttons, target => Module._webPointer(target, x, y, buttons, tap));
  };
  // The pointer on picture `number`'s pixel (x, y) with `buttons` held, `tap` set as a finger
  // touches down: what a control of the page that stands for a place in the picture gives, on the
  // same way as a pointer on the picture.
  Module.webPointAtPixel = (number, x, y, buttons, tap) =>
    reach(number, buttons ? [x, y] : null, buttons, target => Module._webPointerAtPixel(target, x, y, buttons, tap));
  /** @param {number} number */
  const left = number => {
    for (const target of Module.webPointerTargets ? Module.webPointerTargets(number, null, -1) : [number])
      Module._webPointerLeft(target);
    Module.webWake();
  };
  Module.webOnPictureAdded.push((number, canvas) => {
    /** @type {number | null} */
    let finger = null;  // the pointer id of the finger or pen on the picture
    canvas.addEventListener("pointerdown", event => {
      canvas.focus({preventScroll: true});  // a press also focuses the picture by default; in a frame that may come late
      canvas.setPointerCapture(event.pointerId);
      if (event.pointerType === "mouse") return report(number, event, event.buttons, 0);
      if (!event.isPrimary) return;
      finger = event.pointerId;
      report(number, event, 1, 1);
    });
    canvas.addEventListener("pointermove", event => {
      if (event.pointerType === "mouse") report(number, event, event.buttons, 0);
      else if (event.pointerId === finger) report(number, event, 1, 0);
    });
    for (const type of /** @type {const} */ (["pointerup", "pointercancel"]))
      canvas.addEventListener(type, event => {
        if (event.pointerType === "mouse") return report(number, event, event.buttons, 0);
        if (event.pointerId !== finger) return;
        finger = null;
        report(number, event, 0, 0);
      });
    canvas.addEventListener("pointerleave", event => {
      if (event.pointerType === "mouse") left(number);
    });
    canvas.addEventListener("contextmenu", event => event.preventDefault());
  });
})();
