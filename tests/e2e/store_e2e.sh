#!/usr/bin/env bash
# Files in trouble at start. The box that tells of a high-score file in
# trouble never ends the program: OK leads on to the splash window, and a
# damaged file can be repaired from the box. A named pipe in the place of
# the view settings file or the trace file holds nothing up.
source "$(dirname "$0")/e2e_lib.sh"
bin=$1

start_x
start_sound
dir=$(make_run_dir "$bin")
store="$e2e_tmp/config/Quenmoth"

# BUTTON: the key that answers the box (Return: OK, r: repair). READY: what
# to wait for before the program is ended (a repair is written by the
# store's own thread a moment after the box goes).
start_with_trouble() {  # LABEL BUTTON [READY...]
  local label=$1 button=$2
  start_program "$dir"
  check "$label: a box tells of it" test -n "$(wait_window "Zelvora Simulator")"
  # The box is answered until it is gone (a box still being mapped may miss a key).
  answer_box() {
    local id
    for id in $(window_ids "Zelvora Simulator"); do key_to "$id" "$button" || true; done
    window_gone "Zelvora Simulator" || process_ended "$program_pid"
  }
  wait_for 10 answer_box
  check "$label: the splash window comes up after the box" test -n "$(wait_window "About Zelvora..." 5)"
  check "$label: the program runs on" kill -0 "$program_pid"
  (($# > 2)) && wait_for 5 "${@:3}"
  kill "$program_pid" 2>/dev/null || true
  wait_for 5 process_ended "$program_pid"
}

mkdir -p "$store"
printf 'HiScoreA=40\nbad\n' >"$store/Zelvora.conf"
start_with_trouble "a damaged line, OK" Return
check "OK leaves the damaged file as it is" grep -qx bad "$store/Zelvora.conf"

file_repaired() { [[ "$(cat "$store/Zelvora.conf")" == "HiScoreA=40" ]]; }
start_with_trouble "a damaged line, Repair" alt+r file_repaired
check "Repair drops the damaged line and keeps the record" file_repaired

# Over the size limit: read in part, never replaced, and not called damaged.
{ echo "HiScoreA=40"; head -c $((17 << 20)) /dev/zero | tr '\0' '#'; echo; } >"$store/Zelvora.conf"
start_with_trouble "a file over 16 MiB" Return
check "the file over 16 MiB is told as too large, not as damaged" \
  grep -q "Zelvora.conf\" is larger than 16 MiB: the high scores in its first 16 MiB are used" "$e2e_tmp/program.log"
check "and is left as it is" test "$(stat -c %s "$store/Zelvora.conf")" -eq $(((17 << 20) + 13))

rm -rf "$store"
mkdir -p "$store/Zelvora.conf"
start_with_trouble "the settings file a folder" Return

rm -rf "$store"
echo "in the way" >"$store"
start_with_trouble "the settings folder a file" Return

rm -rf "$store"
mkdir -p "$store"
mkfifo "$store/zelvora-view.conf"
start_with_trouble "the view settings file a named pipe" Return
check "the zoom box says the zoom is not kept" grep -q "zelvora-view.conf.*the zoom starts at 100 % and is not kept" "$e2e_tmp/program.log"
rm -f "$store/zelvora-view.conf"

mkfifo "$e2e_tmp/trace"
ZELVORA_TRACE="$e2e_tmp/trace" start_program "$dir"
check "a named pipe as the trace file: the splash window comes up" test -n "$(wait_window "About Zelvora...")"
check "and the program says it runs without a trace" grep -q "runs without a trace" "$e2e_tmp/program.log"
kill "$program_pid" 2>/dev/null || true
wait_for 5 process_ended "$program_pid"

e2e_finish
