#!/usr/bin/env bash
# Lints the page's scripts and the facility's browser scripts with ESLint (eslint.config.js), from
# npm as pinned in page/package-lock.json. As root it installs npm where it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v npm >/dev/null || bash tools/deps.sh npm
(cd page && npm ci --no-audit --no-fund --loglevel=error)
page/node_modules/.bin/eslint --max-warnings 0 page/scripts screen/web
echo "eslint: no problems in page/scripts and screen/web"
