#!/usr/bin/env bash
# The real program in a real X server with real input: a game of A played
# by mouse and keys and ended by flying off the screen is kept as a replay,
# which the runner verifies; `zelvora --replay` plays it in a window of its
# own that answers + and Esc, and refuses it once a key is taken out. A game
# in progress when SIGTERM comes is kept too, and the program ends as after Exit.
source "$(dirname "$0")/e2e_lib.sh"
bin=$1

start_x
start_sound
dir=$(make_run_dir "$bin")
start_program "$dir"
replays="$XDG_DATA_HOME/zelvora/replays"

splash=$(wait_window "About Zelvora...")
check "the splash window comes up" test -n "$splash"
[[ -n "$splash" ]] || { e2e_finish; exit 1; }
read -r sx sy _ _ < <(window_geometry "$splash")
xdotool mousemove $((sx + 96 + 32)) $((sy + 268 + 12)) click 1
face=$(wait_window "Zelvora Simulator")
check "PLAY shows the face" test -n "$face"
[[ -n "$face" ]] || { e2e_finish; exit 1; }
wait_for 5 window_at "$face" 360 292 559 440
read -r fx fy _ _ < <(window_geometry "$face")
check "the clock runs" wait_until 5 window_gone "About Zelvora..."

# GAME A, then the helicopter off the left edge, one key at a time. The game
# lasts over ten seconds first: a shorter one that scored nothing is not kept.
xdotool mousemove $((fx + 443 + 23)) $((fy + 84 + 11)) mousedown 1
xdotool mouseup 1
wait_for 3 window_has_focus "$face"
sleep 11
for step in 1 2 3 4 5 6; do xdotool key --window "$face" Left; done
replay_kept() { compgen -G "$replays/*_A_0.scenario" >/dev/null; }
check "the game is kept as a replay" wait_until 10 replay_kept
kept=$(compgen -G "$replays/*_A_0.scenario" | head -n1)
key_to "$face" Escape || true
check "Esc ends the program" wait_until 5 process_ended "$program_pid"
[[ -n "$kept" ]] || { e2e_finish; exit 1; }

check "the runner verifies the replay" "$bin/zelvora-scenario" "$kept"
check "the replay holds the keys" grep -q "^key down left" "$kept"

# Taken out, a key makes the replay fail at a check, and the program refuses it.
tampered="$e2e_tmp/tampered.scenario"
awk '/^key down left/ && !done { done = 1; next } { print }' "$kept" >"$tampered"
no_key_held
(cd "$dir" && exec ./zelvora --replay "$tampered" >"$e2e_tmp/refused.out" 2>"$e2e_tmp/refused.err") &
refused_pid=$!
e2e_pids+=("$refused_pid")
# The refusal comes in a box; Return answers it (asked again until the
# program ends, as a key can come before the box takes it).
answer_box() {  # PID
  local box
  box=$(window_ids "Zelvora Simulator" | head -n1)
  [[ -z "$box" ]] || key_to "$box" Return || true
  process_ended "$1"
}
check "the refusal is answered in a box and ends the program" wait_until 20 answer_box "$refused_pid"
kill "$refused_pid" 2>/dev/null || true
refused_status=0
wait "$refused_pid" || refused_status=$?
check "with status 1 ($refused_status)" test "$refused_status" -eq 1
check "the refusal names the failing check" grep -q "expected .* got" "$e2e_tmp/refused.err"

# Played: its own window, speed in the title, Esc ends it.
no_key_held
(cd "$dir" && exec ./zelvora --replay "$kept" >"$e2e_tmp/replay.log" 2>&1) &
replay_pid=$!
e2e_pids+=("$replay_pid")
name=$(basename "$kept" .scenario)
# (Titles are matched as patterns: the brackets are escaped.)
player=$(wait_window "Replay: $name \\(1x\\) - Zelvora Simulator")
check "the replay plays in its window" test -n "$player"
if [[ -n "$player" ]]; then
  read -r px py _ _ < <(window_geometry "$player")
  xdotool mousemove $((px + 20)) $((py + 420)) click 1
  wait_for 3 window_has_focus "$player"
  xdotool key --window "$player" plus plus
  check "+ twice plays it at 4x" wait_until 5 window_shown "Replay: $name \\(4x\\) - Zelvora Simulator"
  key_to "$player" Escape || true
fi
check "Esc ends the replay and the program" wait_until 5 process_ended "$replay_pid"
end_if_running "$replay_pid"
replay_status=0
wait "$replay_pid" || replay_status=$?
check "the program ends with status 0 ($replay_status)" test "$replay_status" -eq 0

# SIGTERM during a game: the game is kept, the program ends as after Exit.
rm -f "$replays"/*.scenario
start_program "$dir"
splash=$(wait_window "About Zelvora...")
check "the program starts again" test -n "$splash"
[[ -n "$splash" ]] || { e2e_finish; exit 1; }
read -r sx sy _ _ < <(window_geometry "$splash")
xdotool mousemove $((sx + 96 + 32)) $((sy + 268 + 12)) click 1
face=$(wait_window "Zelvora Simulator")
check "PLAY shows the face again" test -n "$face"
[[ -n "$face" ]] || { e2e_finish; exit 1; }
wait_for 5 window_at "$face" 360 292 559 440
read -r fx fy _ _ < <(window_geometry "$face")
check "the clock runs again" wait_until 5 window_gone "About Zelvora..."
xdotool mousemove $((fx + 443 + 23)) $((fy + 84 + 11)) mousedown 1
xdotool mouseup 1
sleep 11  # the game's length: long enough to be kept
check "the game still runs" test -z "$(compgen -G "$replays/*.scenario")"
kill -TERM "$program_pid"
check "SIGTERM ends the program" wait_until 10 process_ended "$program_pid"
end_if_running "$program_pid"
term_status=0
wait "$program_pid" || term_status=$?
check "with status 0, as after Exit ($term_status)" test "$term_status" -eq 0
signalled=$(compgen -G "$replays/*_A_*.scenario" | head -n1 || true)
check "the game in progress is kept as a replay" test -n "$signalled"
if [[ -n "$signalled" ]]; then
  check "the runner verifies it" "$bin/zelvora-scenario" "$signalled"
  check "it ends with the game still running" grep -q "^expect InGame true" "$signalled"
fi
check "no temporary file stays" test -z "$(compgen -G "$replays/.*.part")"
e2e_finish
