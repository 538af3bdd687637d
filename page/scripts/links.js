// Links to a scene (page/scene_links.h): the program reads the address's fragment at each start
// and plays it; the page stands still where the link says, and tells which parts of the link were
// not applied as written, and why. A new fragment while the page is open opens it as a new page
// would. "Link kopieren" puts a link to what is shown into the clipboard, or into a field to copy
// by hand where the clipboard is refused (as on pages opened from a file). Runs before the program
// starts.

(() => {
  "use strict";
  const STYLE = `
    #link-note { overflow: hidden; text-overflow: ellipsis; white-space: nowrap; color: #ffd24a; min-width: 0; }
    #link-field { width: 24em; font: inherit; }`;

  // The fragment as the address holds it, for the program (page_main.cpp), which decodes each part.
  Module.pageLinkFragment = () => location.hash.slice(1);
  window.addEventListener("hashchange", () => location.reload());

  Module.page.addStyle(STYLE);
  const copyButton = /** @type {HTMLButtonElement} */ (document.getElementById("copy-link"));
  const byHand = /** @type {HTMLElement} */ (document.getElementById("link-by-hand"));
  const field = /** @type {HTMLInputElement} */ (document.getElementById("link-field"));
  const note = /** @type {HTMLElement} */ (document.getElementById("link-note"));

  const COPIED_SHOWN_MS = 2000;
  // The address of what is shown: the scene, or the frame standing still, and the graphs' second
  // particle, the end of the second picture, the choice of the large keys and the sound; in a task,
  // the task's (or that of `task`). Also where the page opens itself elsewhere for full screen.
  /** @param {number} [task] */
  const shownAddress = task =>
    location.href.split("#")[0] + "#" +
    UTF8ToString(Module._linkToShown(Module.stepping.frozen() ? 1 : 0, Module.graphs.marks.second, Module.comparison.end(),
                                     Module.largeKeys.chosen(), Module.hearing.on() ? 1 : 0,
                                     task === undefined ? Module.tasks.current() : task));
  Module.pageShownAddress = shownAddress;
  copyButton.addEventListener("click", () => {
    const url = shownAddress();
    const showField = () => {
      field.value = url;
      byHand.hidden = false;
      field.focus();
      field.select();
    };
    if (!navigator.clipboard || !window.isSecureContext) return showField();
    navigator.clipboard.writeText(url).then(() => {
      byHand.hidden = true;
      copyButton.textContent = Module.page.say("link.copied");
      setTimeout(() => { copyButton.textContent = Module.page.say("link.copy"); }, COPIED_SHOWN_MS);
    }, showField);
  });

  // At each start of the program (the page's and each "Neu starten") the link is played again.
  let standAt = 0;
  const started = () => {
    standAt = Module._linkStandAt();
    Module.graphPointing.setSecond(Module._linkSecondParticle());
    Module.comparison.open(Module._linkComparedEnd());
    if (Module._linkLargeKeys() >= 0) Module.largeKeys.choose(Module._linkLargeKeys());
    if (Module._linkHearing()) Module.hearing.choose(true, false);
    // The link's language, where it names one the page has (else the page speaks as it did).
    const language = UTF8ToString(Module._linkLanguage());
    const unknown = language && !Module.wordTables[language]
      ? Module.page.say("language.unknown", {code: language, codes: Object.keys(Module.wordTables).sort().join(", ")}) : "";
    if (language && !unknown) Module.page.chooseLanguage(language);
    notes = [UTF8ToString(Module._linkNotes()), unknown, Module.tasks.open(Module._linkTask())].filter(Boolean).join("; ");
    sayNotes();
  };
  let notes = "";  // what the page could not apply of the link
  const sayNotes = () => {
    note.textContent = notes ? Module.page.say("link.notes", {notes}) : "";
    note.title = note.textContent;
  };
  Module.page.onLanguage(sayNotes);
  Module.page.on("webOnWait", () => {
    if (standAt === -1) started();  // the first wait of a start: the link has been read and played
    if (standAt > 0 && Module._stepFrameNewest(0) >= standAt) {
      standAt = 0;
      Module.stepping.standStill(true);
    }
  });
  Module.page.on("webOnEnd", ended => {
    if (!ended) standAt = -1;
  });
  standAt = -1;
})();
