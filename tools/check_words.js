// Checks the tables of the page's words (page/words/, one file for each language, German the
// source): every table has every key of the German one and no other (a plural family, keys that
// end in a plural category, with the categories of its own language), every word keeps the German
// word's {names}, and every key is used by the page (elements name their words by data-say,
// data-say-title and data-say-label, in page.html or as the scripts write them; the scripts say
// them by Module.page.say, each key written out in quotes where it is chosen, so that this check
// finds it). Run by tools/lint_page.sh:
// node tools/check_words.js
"use strict";
const fs = require("fs"), path = require("path"), vm = require("vm");
const root = path.join(__dirname, "..");
const wordsFolder = path.join(root, "page", "words");

const context = {Module: {}};
vm.createContext(context);
for (const file of fs.readdirSync(wordsFolder).filter(name => name.endsWith(".js")).sort())
  vm.runInContext(fs.readFileSync(path.join(wordsFolder, file), "utf8"), context, {filename: file});
const tables = context.Module.wordTables, german = tables.de.words, faults = [];
const names = words => (words.match(/\{\w+\}/g) || []).sort().join(" ");
// A plural family's keys end in a category of Intl.PluralRules; each language has its own.
const CATEGORIES = ["zero", "one", "two", "few", "many", "other"];
const familyOf = key => CATEGORIES.includes(key.split(".").pop()) ? key.slice(0, key.lastIndexOf(".")) : null;
const families = new Set(Object.keys(german).map(familyOf).filter(Boolean));
for (const [language, table] of Object.entries(tables)) {
  const wanted = Object.keys(german).filter(key => !familyOf(key));
  for (const family of families)
    for (const category of new Intl.PluralRules(language).resolvedOptions().pluralCategories) wanted.push(family + "." + category);
  for (const key of wanted) {
    if (!(key in table.words)) faults.push(language + ": no words for " + key);
    else if (names(table.words[key]) !== names(german[key] || german[familyOf(key) + ".other"]))
      faults.push(language + ": " + key + " has " + (names(table.words[key]) || "no names") + ", the German " +
                  (names(german[key] || german[familyOf(key) + ".other"]) || "none"));
  }
  for (const key of Object.keys(table.words)) if (!wanted.includes(key)) faults.push(language + ": " + key + " is not one of its keys");
}
const scripts = path.join(root, "page", "scripts");
const sources = [path.join(root, "page", "page.html")]
  .concat(fs.readdirSync(scripts).filter(name => name.endsWith(".js")).map(name => path.join(scripts, name)))
  .map(file => fs.readFileSync(file, "utf8")).join("\n");
for (const key of new Set(Object.keys(german).map(key => familyOf(key) || key)))
  if (!sources.includes('"' + key + '"')) faults.push("the key " + key + " is used nowhere");
for (const match of sources.matchAll(/data-say(?:-title|-label)?="([^"]+)"/g))
  if (!(match[1] in german)) faults.push("the page names " + match[1] + ", which has no German words");
if (faults.length) {
  console.error(faults.join("\n"));
  process.exit(1);
}
console.log("words: " + Object.keys(tables).length + " tables of " + Object.keys(german).length + " keys, each used");
