#!/usr/bin/env bash
# Builds the program (only what it needs) and starts it. It finds its
# pictures, sounds and read-me by itself, from whatever folder it is started.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" run
exec "$root/build/bin/zelvora" "$@"
