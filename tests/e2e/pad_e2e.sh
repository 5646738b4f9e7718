#!/usr/bin/env bash
# The real program played with a game controller alone, from the splash to
# Exit: SDL's own virtual controller, attached through the program's test
# seam (ZELVORA_TEST_CONTROLLER), goes the whole SDL path. Start is PLAY,
# South GAME A, the D-pad and the stick move one place per push, Back opens
# the menu and East closes it, a pulled and plugged-in controller plays on,
# and Exit is chosen in the menu. Read from the program's trace.
source "$(dirname "$0")/e2e_lib.sh"
bin=$1

start_x
start_sound
dir=$(make_run_dir "$bin")
trace="$e2e_tmp/trace"
pipe="$e2e_tmp/controller"
mkfifo "$pipe"
export ZELVORA_TRACE=$trace ZELVORA_TEST_CONTROLLER=$pipe
start_program "$dir"
exec 7>"$pipe"
pad() { echo "$*" >&7; }

count() { awk -v e="$1" -v a="$2" '$2 == e && $3 == a' "$trace" | wc -l; }
more_than() { (($(count "$1" "$2") > $3)); }
heli_at() { [[ "$(awk '$2 == "heli" {p = $3} END {print p}' "$trace")" == "$1" ]]; }
program_windows() { xdotool search --onlyvisible --class "zelvora" 2>/dev/null | wc -l; }
menu_open() { (($(program_windows) >= 2)); }
# A button pressed and let go; waits until the program has taken both
# commands (each is traced as it reaches SDL).
commands_taken() { (($(grep -c ' pad-command ' "$trace" || true) >= $1)); }
press() {  # BUTTON
  local taken; taken=$(grep -c ' pad-command ' "$trace" || true)
  pad down "$1"; pad up "$1"
  wait_until 3 commands_taken $((taken + 2)) || fail "the program takes the controller's $1"
}

splash=$(wait_window "About Zelvora...")
check "the splash window comes up" test -n "$splash"
[[ -n "$splash" ]] || { e2e_finish; exit 1; }
# Input counts only while a window of the program is active; with no window
# manager here, the test gives the splash the focus as one would.
xdotool windowfocus "$splash"
wait_for 3 window_has_focus "$splash"
pad attach
press start
face=$(wait_window "Zelvora Simulator")
check "Start on the splash is PLAY" test -n "$face"
[[ -n "$face" ]] || { e2e_finish; exit 1; }
wait_for 3 window_has_focus "$face"

games=$(count heli 5)
press a
check "South starts Game A" wait_until 5 more_than heli 5 "$games"
pad down dpleft
check "the D-pad moves one place" wait_until 3 heli_at 4
let_device_run 500
pad up dpleft
check "held, it moves no further" heli_at 4
press dpleft
check "each push one place" wait_until 3 heli_at 3
pad axis leftx 32767
check "the stick pushed moves one place" wait_until 3 heli_at 4
let_device_run 600
# Back a little, within the stick's hysteresis, and out again: still one push.
pad axis leftx 20000
pad axis leftx 32767
let_device_run 300
pad axis leftx 0
let_device_run 300
check "a held stick moves once, and no further" heli_at 4

press back
check "Back opens the menu" wait_until 5 menu_open
press b
check "East closes it" wait_until 5 eval '! menu_open'

pad detach
pad attach
press dpright
check "a controller pulled and plugged in again plays on" wait_until 3 heli_at 5

# Exit is the third item that can be chosen, after About and the read-me.
press back
wait_for 5 menu_open
for button in dpdown dpdown dpdown; do press $button; done
# South chooses Exit as it goes down: the program may end before it takes the release.
pad down a
pad up a
check "Exit chosen with the controller ends the program" wait_until 5 process_ended "$program_pid"
exec 7>&-
e2e_finish
