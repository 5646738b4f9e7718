#!/usr/bin/env bash
# Builds the page and serves it on this machine:
#   scripts/web.sh                 build, then serve on http://127.0.0.1:8080/ (PORT=N for another)
#   scripts/web.sh --build-only    build only: build-web/site/ (the folder for a web host) and
#                                  build-web/bin/zelvora-scenario.js (node build-web/bin/zelvora-scenario.js FILE)
# Installs what is missing first (scripts/setup.sh web). Safe to run again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_only=false
[[ "${1:-}" == --build-only ]] && build_only=true
"$root/scripts/setup.sh" web

# Debian's emscripten runs its JavaScript tools with the system's node; the
# `acorn` they need lives in Debian's node modules folder, which a node from
# elsewhere does not search.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
if command -v ccache >/dev/null; then export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}; fi

[[ -f "$root/build-web/CMakeCache.txt" ]] || (cd "$root" && cmake --preset web >/dev/null)
cmake --build "$root/build-web" -j2 --target zelvora-scenario zelvora-web
python3 "$root/src/web/pack_site.py" "$root" "$root/build-web/module" "$root/build-web/site"

$build_only && exit 0
port=${PORT:-8080}
echo "Serving the page on http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$root/build-web/site"
