// What the page's scripts share, in one home (Module.page): listening to the program's events,
// the page's words, numbers as German text, making elements, the page's one style sheet and the
// least size of a control for a finger. Runs first of the page's scripts after the tables of words
// (page/words/), before the facility's, which make the lists of events that are not made here yet.

/**
 * The properties a new element `tag` is given: its own, where it takes text also a number (the
 * element turns it into text, as a field's min and max).
 * @template {keyof HTMLElementTagNameMap} K
 * @typedef {{[P in keyof HTMLElementTagNameMap[K]]?:
 *   HTMLElementTagNameMap[K][P] extends string ? string | number : HTMLElementTagNameMap[K][P]}} ElementProperties
 */
/**
 * What the page's scripts share (Module.page).
 * @typedef {object} SharedHelpers
 * @property {number} FINGER CSS pixels: the least size of a control for a finger.
 * @property {<E extends ProgramEvent>(event: E, hook: ProgramEvents[E][number]) => void} on Calls `hook` on each of
 *   the program's events `event`.
 * @property {(key: string, values?: Record<string, string | number>) => string} say The page's word `key` in its
 *   language, each {name} in it filled in from `values`.
 * @property {(key: string, n: number) => string} count `n` of a thing, in the words of the plural family `key`:
 *   the key with the plural category of n in the page's language (key.one, key.other, ...; {n} in them).
 * @property {<E extends HTMLElement>(element: E, keys: {say?: string, sayTitle?: string, sayLabel?: string}) => E} named
 *   Names the words of `element` (data-say: its text, data-say-title: its title, data-say-label: its name for screen
 *   readers), gives them to it, and so again whenever the language changes.
 * @property {(root: ParentNode) => void} sayIn Gives the elements under `root` that name their words theirs: data-say
 *   names an element's text, data-say-title its title, data-say-label its name for screen readers (aria-label).
 * @property {(value: number, digits: number) => string} numeral A number as text in the page's language (its decimal
 *   mark), at most `digits` decimals.
 * @property {() => string} language The page's language: its table's code (page/words/).
 * @property {(code: string) => void} chooseLanguage Speaks the language of table `code` from now on.
 * @property {(hook: () => void) => void} onLanguage Calls `hook` when the page's language changes, after the
 *   elements that name their words have them (sayIn): a tool says its other words anew.
 * @property {<K extends keyof HTMLElementTagNameMap>(tag: K, properties?: ElementProperties<K>, parent?: Node | null)
 *   => HTMLElementTagNameMap[K]} element A new element `tag` with the given properties, put last into `parent`.
 * @property {(rules: string) => void} addStyle Adds a tool's rules to the page's style sheet.
 */

/**
 * A language's table of the page's words (page/words/): its name in its own words, its decimal
 * mark, whether its text runs right to left, and its words by key.
 * @typedef {{name: string, decimal: string, rightToLeft?: boolean, words: Record<string, string>}} WordTable
 */

(() => {
  "use strict";
  let language = "de";  // the class's language, whatever the device is set to, until a link or "Sprache" chooses another
  let plurals = new Intl.PluralRules(language);
  /** @type {Array<() => void>} */
  const languageHooks = [];
  const FINGER = 44;  // CSS pixels: the least size of a control for a finger, as the platforms' guidelines ask
  document.documentElement.style.setProperty("--finger", FINGER + "px");
  const sheet = document.head.appendChild(document.createElement("style"));
  // An element that names its words (data-say, data-say-title, data-say-label) given them.
  /** @param {HTMLElement} element */
  const sayTo = element => {
    const say = Module.page.say, keys = element.dataset;
    if (keys.say) element.textContent = say(keys.say);
    if (keys.sayTitle) element.title = say(keys.sayTitle);
    if (keys.sayLabel) element.setAttribute("aria-label", say(keys.sayLabel));
  };

  Module.page = {
    FINGER,
    // Calls `hook` on each of the program's events `event` ("webOnWait", "webOnPicture",
    // "webOnEnd", "webOnPictureAdded", "webOnPlaced": screen/web/facility.d.ts says when each comes).
    on: (event, hook) => {
      /** @type {unknown[]} */ (Module[event] = Module[event] || []).push(hook);
    },
    // The page's words: one table for each language, German the source, each word by its key
    // (every key in every table, and every one used: tools/check_words.js).
    say: (key, values) => {
      const words = Module.wordTables[language].words[key];
      if (words === undefined) throw new Error("no words for " + key);
      return values ? words.replace(/\{(\w+)\}/g, (whole, name) => name in values ? String(values[name]) : whole) : words;
    },
    count: (key, n) => Module.page.say(key + "." + plurals.select(n), {n: Module.page.numeral(n, 0)}),
    sayIn: root => {
      for (const element of /** @type {NodeListOf<HTMLElement>} */ (root.querySelectorAll("[data-say], [data-say-title], [data-say-label]")))
        sayTo(element);
    },
    named: (element, keys) => {
      Object.assign(element.dataset, keys);
      sayTo(element);
      return element;
    },
    // A number as text in the page's language: its decimal mark, at most `digits` decimals.
    numeral: (value, digits) => String(Number(value.toFixed(digits))).replace(".", Module.wordTables[language].decimal),
    language: () => language,
    // Speaks `code` from now on: every word the page says, at once; the tools hear of it (onLanguage).
    chooseLanguage: code => {
      if (!Module.wordTables[code] || code === language) return;
      language = code;
      plurals = new Intl.PluralRules(code);
      document.documentElement.lang = code;
      document.documentElement.dir = Module.wordTables[code].rightToLeft ? "rtl" : "ltr";
      Module.page.sayIn(document.body);
      for (const hook of languageHooks) hook();
    },
    onLanguage: hook => {
      languageHooks.push(hook);
    },
    // A new element `tag` with the given properties, put last into `parent` if there is one.
    element: (tag, properties, parent) => {
      const made = Object.assign(document.createElement(tag), properties);
      if (parent) parent.appendChild(made);
      return made;
    },
    // Adds a tool's rules to the page's style sheet, after those of page.html and the tools before.
    addStyle: rules => {
      sheet.textContent += rules;
    },
  };
})();
