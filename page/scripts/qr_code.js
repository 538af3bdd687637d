// "QR-Code": the link of what is shown (the same as "Link kopieren" gives: the scene, or the frame
// standing still) as a QR code, large enough to scan from the back of a classroom on a projector,
// with the link as text under it. A page opened as a file cannot be opened on another device by its
// link: then the dialog says so, and what to do. Escape or "Schließen" closes it. The code is made
// by lean-qr (from npm, the global `leanQr`). Runs before the program starts.

(() => {
  "use strict";
  const QUIET_ZONE = 4;     // modules of white around the code, as readers need
  const OF_WINDOW = 0.7;    // the code's share of the window's smaller side
  const STYLE = `
    #qr-dialog { position: fixed; inset: 0; z-index: 10; display: flex; flex-direction: column; align-items: center;
                 justify-content: center; gap: 12px; background: rgba(0, 0, 0, 0.85); color: #fff;
                 font: 18px sans-serif; text-align: center; }
    #qr-dialog[hidden] { display: none; }
    #qr-code { background: #fff; image-rendering: pixelated; }
    #qr-link { max-width: 90vw; overflow-wrap: anywhere; font: 16px monospace; }
    #qr-dialog p { max-width: 36em; margin: 0 1em; line-height: 1.4; }
    #qr-dialog button { font: inherit; padding: 6px 18px; color: #fff; background: #3a3a3a; border: 1px solid #777;
                        border-radius: 4px; }
    #qr-dialog :focus-visible { outline: 3px solid #ffd24a; outline-offset: 1px; }`;

  Module.page.addStyle(STYLE);
  document.body.insertAdjacentHTML("beforeend",
    '<div id="qr-dialog" role="dialog" aria-modal="true" hidden>' +
    '<canvas id="qr-code" aria-hidden="true"></canvas><div id="qr-link"></div><p id="qr-file" data-say="qr.file" hidden></p>' +
    '<button id="qr-close" type="button" data-say="close"></button></div>');
  const button = /** @type {HTMLButtonElement} */ (document.getElementById("qr-button")),
        dialog = /** @type {HTMLElement} */ (document.getElementById("qr-dialog"));
  const canvas = /** @type {HTMLCanvasElement} */ (document.getElementById("qr-code")),
        linkText = /** @type {HTMLElement} */ (document.getElementById("qr-link"));
  const fileText = /** @type {HTMLElement} */ (document.getElementById("qr-file")),
        closeButton = /** @type {HTMLButtonElement} */ (document.getElementById("qr-close"));
  Module.page.named(dialog, {sayLabel: "qr.dialog"});
  Module.page.sayIn(dialog);

  // Draws `text` as a QR code on the canvas, each module a whole number of device pixels.
  /** @param {string} text */
  const drawCode = text => {
    const code = leanQr.generate(text), modules = code.size + 2 * QUIET_ZONE;
    const ratio = window.devicePixelRatio || 1;
    const side = Math.min(window.innerWidth, window.innerHeight) * OF_WINDOW * ratio;
    const module = Math.max(1, Math.floor(side / modules));
    canvas.width = canvas.height = modules * module;
    canvas.style.width = canvas.style.height = modules * module / ratio + "px";
    const c = /** @type {CanvasRenderingContext2D} */ (canvas.getContext("2d"));
    c.fillStyle = "#fff";
    c.fillRect(0, 0, canvas.width, canvas.height);
    c.fillStyle = "#000";
    for (let y = 0; y < code.size; y++)
      for (let x = 0; x < code.size; x++)
        if (code.get(x, y)) c.fillRect((x + QUIET_ZONE) * module, (y + QUIET_ZONE) * module, module, module);
  };

  /** @type {HTMLElement | null} */
  let opener = null;  // what had the focus before the dialog
  const open = () => {
    const url = Module.pageShownAddress();
    const fromFile = location.protocol === "file:";
    canvas.hidden = linkText.hidden = fromFile;
    fileText.hidden = !fromFile;
    if (!fromFile) {
      drawCode(url);
      linkText.textContent = url;
    }
    opener = /** @type {HTMLElement | null} */ (document.activeElement);
    dialog.hidden = false;
    closeButton.focus();
  };
  const close = () => {
    dialog.hidden = true;
    if (opener) opener.focus({preventScroll: true});
  };
  button.addEventListener("click", open);
  closeButton.addEventListener("click", close);
  // The dialog keeps every key from the program (F11 and Alt+Enter reach full screen before it):
  // Escape closes it, the button keeps its own.
  dialog.addEventListener("keydown", event => {
    if (event.key === "Escape") close();
    event.stopPropagation();
  });
  window.addEventListener("resize", () => {
    if (!dialog.hidden && !canvas.hidden) drawCode(linkText.textContent);
  });
})();
