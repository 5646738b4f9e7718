#!/usr/bin/env bash
# The core, the scenario runner with every scenario file, the replays, the high-score
# store and the sound-file reader built and run under AddressSanitizer and
# UndefinedBehaviorSanitizer (in build-fuzz/, with clang), then each fuzz
# target for a bounded time (default 30 s each).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
"$root/scripts/fuzz.sh" build
ctest --test-dir "$root/build-fuzz" --output-on-failure --timeout 600 -j"$(nproc)" \
  -R '^(core_tests\.|replay_tests\.|scenario/|SettingsText|SettingsLocation|SettingsStore|BackgroundSettingsStore|Cases/BrokenWavFile|Encodings/ReadableWavFile|WavFile\.)'
"$root/scripts/fuzz.sh" run "$seconds"
