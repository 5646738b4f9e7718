#!/usr/bin/env bash
# The real program played with the keyboard alone, in a real X server whose
# keyboard repeats held keys: PLAY, GAME A and TIME by their keys, many holds
# of an arrow key (half of them with a CPU hog on both cores), each of which
# must move the helicopter exactly one place, pause and resume, and the
# pause when the program loses the focus (chosen in the view settings).
# The helicopter's place and the keys' releases are read from the program's
# trace. HOLDS sets the number of holds (default 16).
source "$(dirname "$0")/e2e_lib.sh"
bin=$1
holds=${HOLDS:-16}

start_x
start_sound
dir=$(make_run_dir "$bin")
trace="$e2e_tmp/trace"
export ZELVORA_TRACE=$trace
mkdir -p "$e2e_tmp/config/Quenmoth"
echo "control.pause-on-focus-loss=1" >"$e2e_tmp/config/Quenmoth/zelvora-view.conf"
start_program "$dir"

count() { awk -v e="$1" -v a="$2" -v b="${3:-}" '$2 == e && $3 == a && (b == "" || $4 == b)' "$trace" | wc -l; }  # EVENT A [B]
more_than() { (($(count "$1" "$2") > $3)); }                   # EVENT A N

splash=$(wait_window "About Zelvora...")
check "the splash window comes up" test -n "$splash"
[[ -n "$splash" ]] || { e2e_finish; exit 1; }
key_to "$splash" Return || true  # whether it played is the check below
face=$(wait_window "Zelvora Simulator")
check "Return on the splash shows the face" test -n "$face"
[[ -n "$face" ]] || { e2e_finish; exit 1; }
wait_for 3 window_has_focus "$face"

hog_pids=()
hog_on() { for _ in 1 2; do (while :; do :; done) & hog_pids+=($!); done; }
hog_off() { for pid in "${hog_pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done; hog_pids=(); }
trap 'hog_off; e2e_cleanup' EXIT

# Each hold: GAME A by its key puts the helicopter at 5; the left arrow held
# until the keyboard has repeated it 1 to 4 times (the first repeat comes
# after 0.66 s, then 25 a second) must take it to 4 and no further. Every
# hold lasts past the repeat delay: the trace shows its repeats before it
# is let go. The first man comes 2.25 s after the GAME press; a rescue there
# does not move the helicopter either.
repeated() { (($(count key 37 1) >= $1)); }  # N: the held key's repeats so far
bad=0 repeats_before=$(count key 37 1)
for ((i = 0; i < holds; i++)); do
  ((i == holds / 2)) && hog_on
  games=$(count heli 5) fours=$(count heli 4) ups=$(count key-up 37)
  lines=$(wc -l <"$trace")
  xdotool key a
  wait_until 5 more_than heli 5 "$games" || { fail "GAME A's key starts a game (hold $i)"; break; }
  wanted=$(($(count key 37 1) + 1 + i % 4))
  xdotool keydown Left
  wait_until 5 repeated "$wanted" || fail "the held key repeats (hold $i)"
  xdotool keyup Left
  hold="$((1 + i % 4)) repeats"
  wait_until 5 more_than key-up 37 "$ups" || { fail "the release of the held key arrives (hold $i)"; break; }
  moves=$(tail -n +$((lines + 1)) "$trace" | awk '$2 == "heli" && $3 != 5' | wc -l)
  if (($(count heli 4) != fours + 1 || moves != 1)); then
    bad=$((bad + 1))
    echo "hold $i of ${hold}: $(tail -n +$((lines + 1)) "$trace" | awk '$2 == "heli" || $2 == "key-up" {printf "%s %s; ", $2, $3}')"
  fi
done
hog_off
check "each of $holds holds moved the helicopter exactly one place ($bad did not)" test "$bad" -eq 0
repeats=$(($(count key 37 1) - repeats_before))
check "the held keys repeated ($repeats repeats)" test "$repeats" -gt 0

# TIME by its key ends the game: the clock's ticks come again.
ticks() { grep -c ' tick ' "$trace" || true; }
xdotool key t
# Pause: no timer fires until it resumes; resuming goes on. The pause holds
# from its record in the trace; a span of wall time then shows that nothing
# fires (an absence has no event to wait for).
pauses() { count paused 1; }
paused_more() { (($(pauses) > $1)); }
p_before=$(pauses)
xdotool key p
check "P pauses" wait_until 3 paused_more "$p_before"
before=$(ticks)
observe_for 1.2
check "while paused no timer fires ($(($(ticks) - before)) ticks)" test "$(ticks)" -eq "$before"
xdotool key p
check "after the pause the clock ticks again" wait_until 3 eval '(($(ticks) > before))'

# Chosen: the focus goes elsewhere, and the device stands until resumed.
p_before=$(pauses)
xdotool windowfocus "$(xwininfo -root | awk '/Window id/ {print $4}')"
check "the focus lost pauses" wait_until 3 paused_more "$p_before"
before=$(ticks)
observe_for 1.2
check "the focus lost, the device is paused ($(($(ticks) - before)) ticks)" test "$(ticks)" -eq "$before"
xdotool windowfocus "$face"
wait_for 3 window_has_focus "$face"
xdotool key p
check "P resumes it" wait_until 3 eval '(($(ticks) > before))'

xdotool key Escape
check "Esc ends the program" wait_until 5 process_ended "$program_pid"
e2e_finish
