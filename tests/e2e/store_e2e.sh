#!/usr/bin/env bash
# A high-score file in trouble at start: the box that tells of it never ends
# the program; OK leads on to the splash window, and a damaged file can be
# repaired from the box.
source "$(dirname "$0")/e2e_lib.sh"
bin=$1

start_x
start_sound
dir=$(make_run_dir "$bin")
store="$e2e_tmp/config/Quenmoth"

# BUTTON: the key that answers the box (Return: OK, r: repair).
start_with_trouble() {  # LABEL BUTTON
  local label=$1 button=$2
  start_program "$dir"
  check "$label: a box tells of it" test -n "$(wait_window "Zelvora Simulator")"
  # The box is answered until it is gone (a box still being mapped may miss a key).
  answer_box() {
    local id
    for id in $(window_ids "Zelvora Simulator"); do xdotool key --window "$id" "$button" 2>/dev/null || true; done
    window_gone "Zelvora Simulator" || process_ended "$program_pid"
  }
  wait_for 10 answer_box
  check "$label: the splash window comes up after the box" test -n "$(wait_window "About Zelvora..." 5)"
  check "$label: the program runs on" kill -0 "$program_pid"
  kill "$program_pid" 2>/dev/null || true
  wait_for 5 process_ended "$program_pid"
}

mkdir -p "$store"
printf 'HiScoreA=40\nbad\n' >"$store/Zelvora.conf"
start_with_trouble "a damaged line, OK" Return
check "OK leaves the damaged file as it is" grep -qx bad "$store/Zelvora.conf"

start_with_trouble "a damaged line, Repair" alt+r
check "Repair drops the damaged line and keeps the record" test "$(cat "$store/Zelvora.conf")" = "HiScoreA=40"

rm -rf "$store"
mkdir -p "$store/Zelvora.conf"
start_with_trouble "the settings file a folder" Return

rm -rf "$store"
echo "in the way" >"$store"
start_with_trouble "the settings folder a file" Return

e2e_finish
