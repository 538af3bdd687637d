// "Sprache": the language the page speaks around the picture, chosen in the toolbar from the
// tables of its words (page/words/), each by its name in its own words: German first, the class's
// language, then the others by their codes. A choice changes every word at once (chooseLanguage);
// the picture and its words stay as the program draws them. Keys typed on the choice are its own,
// never the program's. Runs before the program starts, after the other tools, before the links.

(() => {
  "use strict";
  const select = /** @type {HTMLSelectElement} */ (document.getElementById("language"));
  const codes = ["de"].concat(Object.keys(Module.wordTables).filter(code => code !== "de").sort());
  for (const code of codes) {
    const option = new Option(Module.wordTables[code].name, code);
    option.lang = code;
    select.add(option);
  }
  select.value = Module.page.language();
  select.addEventListener("change", () => Module.page.chooseLanguage(select.value));
  select.addEventListener("keydown", event => event.stopPropagation());
  Module.page.onLanguage(() => {
    select.value = Module.page.language();
  });
})();
