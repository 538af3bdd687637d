// Links to a scene (page/scene_links.h): the page hands its address's fragment to the program,
// which plays it; the page stands still where the link says, tells which parts of the link it did
// not understand, and "Link kopieren" puts a link to what is shown into the clipboard, or into a
// field to copy by hand where the clipboard is refused (as on pages opened from a file). Runs
// before the program starts.

(() => {
  "use strict";
  const STYLE = `
    #link-note { overflow: hidden; text-overflow: ellipsis; white-space: nowrap; color: #ffd24a; min-width: 0; }
    #link-field { width: 24em; font: inherit; }`;
  const CONTROLS = `
    <button id="copy-link" type="button" title="Einen Link zu dem, was gezeigt wird, in die Zwischenablage legen">Link kopieren</button>
    <label id="link-by-hand" hidden>Von Hand kopieren: <input id="link-field" readonly></label>
    <span id="link-note" role="status"></span>`;

  let fragment = location.hash.slice(1);
  try {
    fragment = decodeURIComponent(fragment);
  } catch (error) {  // a malformed escape: the program says which pair it did not understand
  }
  Module.arguments = [fragment];

  const style = document.createElement("style");
  style.textContent = STYLE;
  document.head.appendChild(style);
  document.getElementById("fullscreen").insertAdjacentHTML("beforebegin", CONTROLS);
  const copyButton = document.getElementById("copy-link");
  const byHand = document.getElementById("link-by-hand");
  const field = document.getElementById("link-field");
  const note = document.getElementById("link-note");

  const COPIED_SHOWN_MS = 2000;
  copyButton.addEventListener("click", () => {
    const url = location.href.split("#")[0] + "#" + UTF8ToString(Module._linkToShown(Module.stepping.frozen() ? 1 : 0));
    const showField = () => {
      field.value = url;
      byHand.hidden = false;
      field.focus();
      field.select();
    };
    if (!navigator.clipboard || !window.isSecureContext) return showField();
    navigator.clipboard.writeText(url).then(() => {
      byHand.hidden = true;
      copyButton.textContent = "Link kopiert";
      setTimeout(() => { copyButton.textContent = "Link kopieren"; }, COPIED_SHOWN_MS);
    }, showField);
  });

  // At each start of the program (the page's and each "Neu starten") the link is played again.
  let standAt = 0;
  const started = () => {
    standAt = Module._linkStandAt();
    const ignored = UTF8ToString(Module._linkIgnored());
    note.textContent = ignored ? "Im Link nicht verstanden und übergangen: " + ignored.split("&").join(", ") : "";
    note.title = note.textContent;
  };
  (Module.webOnWait = Module.webOnWait || []).push(() => {
    if (standAt === -1) started();  // the first wait of a start: the link has been read and played
    if (standAt > 0 && Module._stepFrameNewest() >= standAt) {
      standAt = 0;
      Module.stepping.standStill(true);
    }
  });
  (Module.webOnEnd = Module.webOnEnd || []).push(ended => {
    if (!ended) standAt = -1;
  });
  standAt = -1;
})();
