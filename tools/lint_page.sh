#!/usr/bin/env bash
# Checks the page's scripts and the facility's browser scripts: TypeScript's strict check of their
# JSDoc types against the program's contract (tsconfig.json) and ESLint (eslint.config.js), both
# from npm as pinned in page/package-lock.json, and the tables of the page's words (check_words.js).
# As root it installs npm where it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v npm >/dev/null || bash tools/deps.sh npm
(cd page && npm ci --no-audit --no-fund --loglevel=error)
page/node_modules/.bin/tsc -p .
echo "tsc: no problems in page/words, page/scripts and screen/web"
page/node_modules/.bin/eslint --max-warnings 0 page/words page/scripts screen/web
echo "eslint: no problems in page/words, page/scripts and screen/web"
node tools/check_words.js
