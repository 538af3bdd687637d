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
 * @property {(root: ParentNode) => void} sayIn Gives the elements under `root` that name their words theirs: data-say
 *   names an element's text, data-say-title its title, data-say-label its name for screen readers (aria-label).
 * @property {(value: number, digits: number) => string} german A number as German text, at most `digits` decimals.
 * @property {<K extends keyof HTMLElementTagNameMap>(tag: K, properties?: ElementProperties<K>, parent?: Node | null)
 *   => HTMLElementTagNameMap[K]} element A new element `tag` with the given properties, put last into `parent`.
 * @property {(rules: string) => void} addStyle Adds a tool's rules to the page's style sheet.
 */

/**
 * A language's table of the page's words (page/words/): its name in its own words, its decimal
 * mark, whether its text runs right to left, and its words by key. (The page speaks German so far:
 * the decimal mark and the direction are there for the choice of another language.)
 * @typedef {{name: string, decimal: string, rightToLeft?: boolean, words: Record<string, string>}} WordTable
 */

(() => {
  "use strict";
  const LANGUAGE = "de";  // the class's language, whatever the device is set to
  const plurals = new Intl.PluralRules(LANGUAGE);
  const FINGER = 44;  // CSS pixels: the least size of a control for a finger, as the platforms' guidelines ask
  document.documentElement.style.setProperty("--finger", FINGER + "px");
  const sheet = document.head.appendChild(document.createElement("style"));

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
      const words = Module.wordTables[LANGUAGE].words[key];
      if (words === undefined) throw new Error("no words for " + key);
      return values ? words.replace(/\{(\w+)\}/g, (whole, name) => name in values ? String(values[name]) : whole) : words;
    },
    count: (key, n) => Module.page.say(key + "." + plurals.select(n), {n: Module.page.german(n, 0)}),
    sayIn: root => {
      const say = Module.page.say;
      for (const element of /** @type {NodeListOf<HTMLElement>} */ (root.querySelectorAll("[data-say]")))
        element.textContent = say(/** @type {string} */ (element.dataset.say));
      for (const element of /** @type {NodeListOf<HTMLElement>} */ (root.querySelectorAll("[data-say-title]")))
        element.title = say(/** @type {string} */ (element.dataset.sayTitle));
      for (const element of /** @type {NodeListOf<HTMLElement>} */ (root.querySelectorAll("[data-say-label]")))
        element.setAttribute("aria-label", say(/** @type {string} */ (element.dataset.sayLabel)));
    },
    // A number as German text: a decimal comma, at most `digits` decimals.
    german: (value, digits) => String(Number(value.toFixed(digits))).replace(".", ","),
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
