// The lint of the page's scripts (page/scripts/) and the facility's browser scripts (screen/web/):
// ESLint's recommended rules, for plain scripts (each an arrow function run at once, in strict
// mode) that Emscripten puts before the program's own code; the names they share with that code
// are the globals below. ESLint and its rules come from npm with the page's library, pinned in
// page/package-lock.json: `bash tools/lint_page.sh` installs them and runs it.
"use strict";
const fromPage = name => require(require.resolve(name, {paths: [__dirname + "/page"]}));
const js = fromPage("@eslint/js");
const globals = fromPage("globals");

module.exports = [
  {files: ["page/words/*.js", "page/scripts/*.js", "screen/web/*.js"], ...js.configs.recommended},
  {
    files: ["page/words/*.js", "page/scripts/*.js", "screen/web/*.js"],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: "script",
      globals: {
        ...globals.browser,
        // The program's module (Emscripten's start-up) and its views of the memory.
        Module: "readonly", HEAPU8: "readonly", HEAP32: "readonly", HEAPF64: "readonly", UTF8ToString: "readonly",
        stringToUTF8: "readonly", tryParseAsDataURI: "readonly", wasmBinaryFile: "readonly",
        // The QR encoder from npm, given to the page before the module.
        leanQr: "readonly",
      },
    },
    rules: {
      strict: ["error", "function"],
      "no-var": "error",
      "prefer-const": "error",
      eqeqeq: "error",
      "no-unused-vars": ["error", {caughtErrors: "none"}],  // a catch may name what it ignores
      // Emscripten's minifier, which the scripts go through with the program, drops a declaration
      // that destructures (const {x, y} = p; const [a, b] = [1, 2]) and breaks one in a for-of
      // head; it keeps destructuring parameters and assignments.
      "no-restricted-syntax": ["error", {
        selector: "VariableDeclarator[id.type=/Pattern$/]",
        message: "Emscripten's minifier drops a destructuring declaration: name each value, or destructure a parameter.",
      }],
    },
  },
];
