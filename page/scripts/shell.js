// The page's shell around the pictures (page.html): its words (data-say), the keys the toolbar's controls work
// with, full screen, the hint to turn a phone, and the end ("Programm beendet.", "Neu starten").
// Runs before the program starts, before the other tools.

/**
 * Full screen by the prefixed names of older Safari, which has them where the standard ones are missing.
 * @typedef {{webkitFullscreenEnabled: boolean, webkitFullscreenElement: Element | null,
 *            webkitExitFullscreen: () => void}} PrefixedFullScreenDocument
 * @typedef {{webkitRequestFullscreen: () => void}} PrefixedFullScreenElement
 */

(() => {
  "use strict";
  const say = Module.page.say;
  Module.page.sayIn(document.body);

  const toolbar = /** @type {HTMLElement} */ (document.getElementById("toolbar")),
        turnHint = /** @type {HTMLElement} */ (document.getElementById("turn-hint"));
  Module.page.on("webOnPlaced", filling => {
    turnHint.hidden = !filling;
  });

  // The keys a button keeps from the program, and those a control of the toolbar keeps: a
  // button's and a tool's own (a tool adds its own to pageToolbarKeys).
  Module.pageButtonKeys = ["Tab", "Enter", " "];
  Module.pageToolbarKeys = (Module.pageToolbarKeys || []).concat(Module.pageButtonKeys);
  Module.webKeepsKey = event => toolbar.contains(/** @type {Node | null} */ (event.target)) &&
                               Module.pageToolbarKeys.includes(event.key);

  // -- Full screen: the standard call, else the prefixed one of older Safari. Where neither works
  // (an iPhone, a learning platform's frame without permission) the button opens the page in a
  // tab of its own, where full screen works; where that is refused too, the button goes away.
  const fullScreen = {
    enabled: () => !!(document.fullscreenEnabled ||
                      /** @type {Document & PrefixedFullScreenDocument} */ (document).webkitFullscreenEnabled),
    element: () => document.fullscreenElement ||
                   /** @type {Document & PrefixedFullScreenDocument} */ (document).webkitFullscreenElement,
    enter: () => {
      const root = document.documentElement;
      return (root.requestFullscreen ||
              /** @type {HTMLElement & PrefixedFullScreenElement} */ (root).webkitRequestFullscreen).call(root);
    },
    leave: () => (document.exitFullscreen ||
                  /** @type {Document & PrefixedFullScreenDocument} */ (document).webkitExitFullscreen).call(document),
  };
  const inFrame = (() => {
    try {
      return window.top !== window.self;
    } catch (error) {
      return true;
    }
  })();
  const fullScreenButton = /** @type {HTMLButtonElement} */ (document.getElementById("fullscreen"));
  const elsewhere = () => {
    let opened = null;
    try {
      if (inFrame) opened = window.open(Module.pageShownAddress ? Module.pageShownAddress() : location.href, "_blank");
    } catch (error) {  // Firefox throws in a sandboxed frame where others give null
    }
    if (!opened) fullScreenButton.hidden = true;
  };
  const toggleFullScreen = () => {
    try {
      if (fullScreen.element()) Promise.resolve(fullScreen.leave()).catch(() => {});
      else if (!fullScreen.enabled()) elsewhere();
      else Promise.resolve(fullScreen.enter()).catch(elsewhere);
    } catch (error) {
      elsewhere();
    }
  };
  const labelFullScreenButton = () => {
    fullScreenButton.textContent = say(fullScreen.element() ? "fullscreen.leave" : "fullscreen");
  };
  labelFullScreenButton();
  Module.page.onLanguage(labelFullScreenButton);
  for (const type of ["fullscreenchange", "webkitfullscreenchange"])
    document.addEventListener(type, () => {
      labelFullScreenButton();
      Module.webPlacePicture();
    });
  // F11 and Alt+Enter switch full screen wherever the focus is: taken before any control keeps
  // the key, and Alt+Enter is no click on the control that has the focus.
  window.addEventListener("keydown", event => {
    if (event.key !== "F11" && !(event.key === "Enter" && event.altKey)) return;
    toggleFullScreen();
    if (event.key === "Enter" && event.target !== Module.webCanvas) event.preventDefault();
  }, true);
  if (!fullScreen.enabled() && !inFrame) fullScreenButton.hidden = true;
  fullScreenButton.addEventListener("click", toggleFullScreen);

  // The first picture has the keyboard from the start.
  Module.page.on("webOnPictureAdded", number => {
    if (number === 0) Module.webCanvas.focus({preventScroll: true});
  });

  // -- The end: the last picture greyed, and for the first picture "Programm beendet." and "Neu
  // starten" (a further picture that ended stays so until it leaves).
  const ended = /** @type {HTMLElement} */ (document.getElementById("ended"));
  Module.page.on("webOnEnd", (end, number) => {
    if (!end) return;
    /** @type {HTMLCanvasElement} */ (Module.webCanvases[number]).classList.add("ended");
    if (number !== 0) return;
    ended.hidden = false;
  });
  /** @type {HTMLButtonElement} */ (document.getElementById("restart")).addEventListener("click", () => {
    ended.hidden = true;
    for (const hook of Module.webOnEnd) hook(false, 0);
    Module.webCanvas.classList.remove("ended");
    Module.webCanvas.focus({preventScroll: true});
    Module.webRestart();
  });
})();
