// A dialog that shows an A4 sheet as it is printed, over the whole page while it is open: a bar
// of controls (its heading, "Drucken", "Schließen" and a note; a tool adds its own controls around
// "Drucken"), and the sheet below. While it is open, printing gives the sheet alone on one A4
// page. Escape or "Schließen" closes it and gives the focus back to what had it; keys typed in it
// are kept from the program. The "Arbeitsblatt" and the tasks' results are such dialogs. Runs
// before the program starts.

/**
 * A dialog with a sheet to print (Module.sheetDialog makes one): its elements are named
 * `name`-dialog, -controls, -heading, -print, -close, -note and -sheet.
 * @typedef {object} SheetDialog
 * @property {HTMLDivElement} controls The bar above the sheet.
 * @property {HTMLButtonElement} printButton
 * @property {HTMLParagraphElement} note A status below the controls, shown where it says something.
 * @property {HTMLElement} sheet The sheet, as it is printed; the tool fills it.
 * @property {() => void} open Opens it, the focus on "Drucken".
 * @property {() => void} close
 * @property {() => boolean} shown Whether it is open.
 */

(() => {
  "use strict";
  const PAGE_MARGIN = "12mm 10mm";  // the printed page's margins; the sheet on the screen shows them too
  const STYLE = `
    .sheet-dialog { position: fixed; inset: 0; z-index: 10; overflow: auto; background: rgba(0, 0, 0, 0.85);
                    color: #fff; font: 15px sans-serif; }
    .sheet-dialog[hidden] { display: none; }
    .sheet-controls { position: sticky; top: 0; left: 0; display: flex; flex-wrap: wrap; align-items: center; gap: 8px 14px;
                      padding: 8px 12px; background: #1c1c1c; }
    .sheet-controls h2 { margin: 0 8px 0 0; font-size: 17px; }
    .sheet-controls input { width: 4.5em; font: inherit; }
    .sheet-controls button { font: inherit; padding: 4px 12px; color: #fff; background: #3a3a3a; border: 1px solid #777;
                             border-radius: 4px; }
    .sheet-controls button:hover { background: #4a4a4a; }
    .sheet-close { margin-left: auto; }
    .sheet-note { flex-basis: 100%; margin: 0; color: #ffd24a; }
    .sheet-note:empty { display: none; }
    .sheet-dialog :focus-visible { outline: 3px solid #ffd24a; outline-offset: 1px; }
    @media (pointer: coarse) {  /* a finger's size on touch screens */
      .sheet-controls button, .sheet-controls input { min-width: var(--finger); min-height: var(--finger); }
    }
    .sheet { box-sizing: border-box; display: flex; flex-direction: column; width: 210mm; height: 297mm;
             margin: 16px auto; padding: ${PAGE_MARGIN}; overflow: hidden; background: #fff; color: #000;
             font: 13px/1.35 sans-serif; }
    .sheet > * { flex: none; }
    .sheet h1 { margin: 0; font-size: 22px; }
    .sheet h2 { margin: 14px 0 4px; font-size: 15px; }
    .sheet p { margin: 3px 0; }`;
  // The sheet alone, as high as the page within its margins (a millimetre less, against rounding).
  /** @param {string} name */
  const printStyleOf = name => `
    @page { size: A4 portrait; margin: ${PAGE_MARGIN}; }
    html, body { height: auto !important; overflow: visible !important; background: #fff !important; }
    body > :not(#${name}-dialog) { display: none !important; }
    #${name}-dialog { position: static; overflow: visible; background: none; }
    #${name}-controls { display: none; }
    #${name}-sheet { width: auto; height: 272mm; margin: 0; padding: 0; }`;

  const element = Module.page.element;
  Module.page.addStyle(STYLE);

  // `heading` and `sheetLabel` are the keys of the heading's words and of the sheet's name for screen readers.
  /** @type {(name: string, heading: string, sheetLabel: string) => SheetDialog} */
  Module.sheetDialog = (name, heading, sheetLabel) => {
    const named = Module.page.named;
    const printStyle = element("style", {media: "print", textContent: printStyleOf(name)}, document.head);
    printStyle.disabled = true;
    const dialog = element("div", {id: name + "-dialog", className: "sheet-dialog", hidden: true}, document.body);
    dialog.setAttribute("role", "dialog");
    dialog.setAttribute("aria-modal", "true");
    dialog.setAttribute("aria-labelledby", name + "-heading");
    const controls = element("div", {id: name + "-controls", className: "sheet-controls"}, dialog);
    named(element("h2", {id: name + "-heading"}, controls), {say: heading});
    const printButton = named(element("button", {type: "button", id: name + "-print"}, controls), {say: "print"});
    const closeButton = named(element("button", {type: "button", id: name + "-close", className: "sheet-close"}, controls),
                              {say: "close"});
    const note = element("p", {id: name + "-note", className: "sheet-note"}, controls);
    note.setAttribute("role", "status");
    const sheet = element("article", {id: name + "-sheet", className: "sheet"}, dialog);
    named(sheet, {sayLabel: sheetLabel});

    let opener = /** @type {HTMLElement | SVGElement | null} */ (null);  // what had the focus before the dialog
    const open = () => {
      opener = /** @type {HTMLElement | SVGElement | null} */ (document.activeElement);
      dialog.hidden = false;
      printStyle.disabled = false;
      printButton.focus();
    };
    const close = () => {
      dialog.hidden = true;
      printStyle.disabled = true;
      if (opener) opener.focus({preventScroll: true});
    };
    printButton.addEventListener("click", () => window.print());
    closeButton.addEventListener("click", close);
    // The dialog keeps every key from the program (F11 and Alt+Enter reach full screen before it):
    // Escape closes it, the controls keep their own.
    dialog.addEventListener("keydown", event => {
      if (event.key === "Escape") close();
      event.stopPropagation();
    });
    return {controls, printButton, note, sheet, open, close, shown: () => !dialog.hidden};
  };
})();
