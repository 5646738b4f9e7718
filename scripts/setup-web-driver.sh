#!/usr/bin/env bash
# Installs the browser driver of the page's tests (playwright-core) from npm,
# exactly as tests/web/package-lock.json pins it. It never downloads a
# browser: the tests drive Debian's chromium (/usr/bin/chromium).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/tests/web"
stamp="$dir/node_modules/.package-lock.json"
if [[ -f "$stamp" && "$stamp" -nt "$dir/package-lock.json" ]]; then exit 0; fi
command -v npm >/dev/null || { echo "setup: npm is missing; install it (Debian package npm)" >&2; exit 1; }
PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 PUPPETEER_SKIP_DOWNLOAD=1 \
  npm ci --prefix "$dir" --no-audit --no-fund --ignore-scripts --loglevel=error
