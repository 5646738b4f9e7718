#!/usr/bin/env bash
# Builds the fuzz targets with clang, AddressSanitizer and UndefinedBehavior-
# Sanitizer into build-fuzz/ (with the core, the runner, the store, the sound
# reader and their tests), and runs each target for a given time.
#
#   scripts/fuzz.sh build                   build only
#   scripts/fuzz.sh run SECONDS [TARGET...] build, then run each target (device,
#                                           scenario, store, view_settings, wav, replay;
#                                           default all)
#
# New inputs a run finds are kept in build-fuzz/corpus/TARGET and used again
# by the next run; a failing input is written to build-fuzz/crashes/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"

configure_and_build() {
  if [[ ! -f "$build/CMakeCache.txt" ]]; then
    mkdir -p "$build"
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DZELVORA_SANITIZE=ON -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
      -DZELVORA_WERROR=ON -DZELVORA_BUILD_FUZZ=ON -DZELVORA_BUILD_ARTGEN=OFF -DZELVORA_BUILD_BENCHMARKS=OFF >/dev/null
  fi
  if ! cmake --build "$build" -j"$(nproc)" --target \
      zelvora_fuzz_device zelvora_fuzz_scenario zelvora_fuzz_store zelvora_fuzz_view_settings zelvora_fuzz_wav zelvora_fuzz_replay \
      core_tests replay_tests zelvora-scenario zelvora_store_tests zelvora_store_writer zelvora_sound_tests >"$build/build.log" 2>&1; then
    tail -n 40 "$build/build.log"
    echo "building in $build FAILED (log: $build/build.log)"
    return 1
  fi
}

seeds() {
  case "$1" in
    device) echo "$root/tests/scenarios" ;;
    scenario) printf '%s\n' "$root/tests/scenarios" "$root/fuzz/corpus/scenario" ;;
    replay) echo "$root/fuzz/corpus/replay" ;;
    store) echo "$root/fuzz/corpus/store" ;;
    view_settings) echo "$root/fuzz/corpus/view_settings" ;;
    wav) echo "$root/assets/SOUND" ;;
  esac
}

max_len() {
  case "$1" in
    device | store) echo 4096 ;;
    scenario | replay) echo 16384 ;;
    view_settings) echo 70000 ;;  # past the file's size limit
    wav) echo 131072 ;;
  esac
}

run_target() {
  local target=$1 seconds=$2
  local corpus="$build/corpus/$target" crashes="$build/crashes/"
  mkdir -p "$corpus" "$crashes"
  echo "fuzzing $target for $seconds s"
  local log="$build/fuzz-$target.log" seed_dirs
  mapfile -t seed_dirs < <(seeds "$target")
  # Leaks are checked per input; the Qt parts keep their caches to the end.
  if ! ASAN_OPTIONS=detect_leaks=0 "$build/bin/zelvora_fuzz_$target" -max_total_time="$seconds" \
      -max_len="$(max_len "$target")" -timeout=25 -print_final_stats=1 -artifact_prefix="$crashes" \
      "$corpus" "${seed_dirs[@]}" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzzing $target FAILED (log: $log)"
    return 1
  fi
  grep -E '^(Done|stat::number_of_executed_units|stat::average_exec_per_sec|device events)' "$log" | sed 's/^/  /'
}

command=${1:-}
case "$command" in
  build) configure_and_build ;;
  run)
    seconds=${2:?usage: scripts/fuzz.sh run SECONDS [TARGET...]}
    shift 2
    targets=("$@")
    [[ ${#targets[@]} -eq 0 ]] && targets=(device scenario store view_settings wav replay)
    configure_and_build
    for target in "${targets[@]}"; do run_target "$target" "$seconds"; done
    ;;
  *)
    echo "usage: scripts/fuzz.sh build | run SECONDS [TARGET...]" >&2
    exit 2
    ;;
esac
