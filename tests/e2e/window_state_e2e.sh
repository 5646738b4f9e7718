#!/usr/bin/env bash
# Full screen and "Always on top" through the window manager, on a 1920 x
# 1080 X server under openbox, with real input: F11 asks for the full-screen
# state and returns the face to its place; "Always on top" changes the state
# of the one window; both toggled in every order, twenty rounds, leave the
# face in the same place and size on the same X window. Then a program
# stopped (SIGSTOP) in the middle of a game for 5 s goes on where it stood.
source "$(dirname "$0")/e2e_lib.sh"
bin=$1

start_x 1920x1080x24
start_sound
dir=$(make_run_dir "$bin")
sw=1920 sh=1080

openbox --sm-disable >"$e2e_tmp/openbox.log" 2>&1 &
e2e_pids+=($!)
window_manager_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_until 10 window_manager_up || fail "openbox starts"

# A window that is gone has no state: an answer, not an error.
net_state() { xprop -id "$face" _NET_WM_STATE 2>/dev/null || true; }
geometry_now() { window_geometry "$face" 2>/dev/null || echo "gone"; }
full_state() { net_state | grep -q _NET_WM_STATE_FULLSCREEN; }
above_state() { net_state | grep -q _NET_WM_STATE_ABOVE; }
state_is() {  # FULL ABOVE (1 or 0 each)
  local f=0 a=0
  full_state && f=1
  above_state && a=1
  [[ "$f$a" == "$1$2" ]]
}
program_windows() { xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | wc -l; }
menu_open() { (($(program_windows) >= 2)); }

start_program "$dir"
splash=$(wait_window "About Zelvora...")
[[ -n "$splash" ]] || { fail "the splash window comes up"; e2e_finish; exit 1; }
read -r sx sy _ _ < <(window_geometry "$splash")
xdotool mousemove $((sx + 96 + 32)) $((sy + 268 + 12)) click 1
face=$(wait_window "Zelvora Simulator")
[[ -n "$face" ]] || { fail "PLAY shows the face"; e2e_finish; exit 1; }
wait_for 5 window_at "$face" 680 320 559 440
# Away from the middle, so that a return to the middle would show.
drag_face "$face" 680 320 559 440 280 20 -60 -40
read -r fx fy fw fh < <(window_geometry "$face")
check "the face is dragged to $fx,$fy" test "$fx" -eq 380 -a "$fy" -eq 120
xdotool mousemove $((fx + 280)) $((fy + 20)) click 1
wait_for 3 window_has_focus "$face"

# The face's case at face point 30,400, wherever and however large the face is shown.
case_point() {
  local x y w h z ox oy
  read -r x y w h < <(window_geometry "$face")
  if ((w == 559)); then echo $((x + 30)) $((y + 400)); return; fi
  # Full screen: the face as large as fits, centred (in thousandths).
  z=$((w * 1000 / 559)); ((h * 1000 / 440 < z)) && z=$((h * 1000 / 440))
  ox=$(((w - 559 * z / 1000) / 2)); oy=$(((h - 440 * z / 1000) / 2))
  echo $((x + ox + 30 * z / 1000)) $((y + oy + 400 * z / 1000))
}
toggle_on_top() {
  local px py
  read -r px py < <(case_point)
  xdotool mousemove "$px" "$py" click 3
  wait_until 5 menu_open || return 1
  xdotool key Up Return
  wait_until 5 eval '! menu_open'
}
toggle_full() { xdotool key --window "$face" F11 2>/dev/null || problems+=("F11 found no window $face"); }

problems=()
full=0 above=0
step() {  # T or F, then the round
  if [[ $1 == T ]]; then toggle_on_top || problems+=("round $2: the menu did not open"); above=$((1 - above))
  else toggle_full; full=$((1 - full)); fi
  wait_until 5 state_is "$full" "$above" || problems+=("round $2 after $1: state $(net_state)")
  if ((full)); then
    wait_until 5 window_at "$face" 0 0 "$sw" "$sh" || problems+=("round $2: full screen is $(geometry_now)")
  else
    wait_until 5 window_at "$face" "$fx" "$fy" 559 440 || problems+=("round $2: the face is at $(geometry_now)")
  fi
}
for round in $(seq 1 20); do
  case $((round % 3)) in
    0) order="T F F" ;;
    1) order="F T F" ;;
    2) order="F F T" ;;
  esac
  for s in $order; do step "$s" "$round"; done
  # A window that no longer answers makes every later step wait its time out.
  ((${#problems[@]} <= 6)) || break
  if ((round == 1)); then
    # Once, in full screen: the face centred on black.
    toggle_full
    wait_for 5 window_at "$face" 0 0 "$sw" "$sh"
    shot="$e2e_tmp/full.png"
    bars_black() { [[ $(region_mean "$shot" 0 0 100 1080) -eq 0 && $(region_mean "$shot" 1820 0 100 1080) -eq 0 ]]; }
    face_drawn() { (($(region_mean "$shot" 860 10 200 40) > 20)); }
    wait_for 5 screen_shows "$shot" eval 'bars_black && face_drawn'
    check "F11: the full-screen state, the face centred on black" eval 'full_state && bars_black && face_drawn'
    toggle_full
    wait_for 5 window_at "$face" "$fx" "$fy" 559 440
  fi
  [[ "$(window_ids "Zelvora Simulator")" == "$face" ]] || problems+=("round $round: the face is window $(window_ids "Zelvora Simulator" | tr '\n' ' '), not $face")
done
for p in "${problems[@]}"; do echo "  $p"; done
check "20 rounds of F11 and \"Always on top\" in every order: same place and size, one X window, the asked state" \
  test "${#problems[@]}" -eq 0
check "... and the last state asked is the window's ($(net_state))" state_is 0 "$above"

# A stop of 5 s in the middle of a game: the game resumes where it stood.
quit_program() {
  read -r fx fy fw fh < <(window_geometry "$face")
  xdotool mousemove $((fx + fw / 2)) $((fy + 20)) click 1
  wait_for 3 window_has_focus "$face"
  key_to "$face" Escape || true
  check "Esc ends the program" wait_until 5 process_ended "$program_pid"
}
quit_program
export ZELVORA_TRACE="$e2e_tmp/trace"
start_program "$dir"
splash=$(wait_window "About Zelvora...")
[[ -n "$splash" ]] || { fail "the splash window comes up again"; e2e_finish; exit 1; }
read -r sx sy _ _ < <(window_geometry "$splash")
xdotool mousemove $((sx + 96 + 32)) $((sy + 268 + 12)) click 1
face=$(wait_window "Zelvora Simulator")
[[ -n "$face" ]] || { fail "PLAY shows the face again"; e2e_finish; exit 1; }
read -r fx fy fw fh < <(window_geometry "$face")
xdotool mousemove $((fx + 280)) $((fy + 20)) click 1
wait_for 3 window_has_focus "$face"
clock_running() { grep -q '^[0-9]* tick [3-9][0-9][0-9][0-9] ' "$ZELVORA_TRACE"; }
wait_for 5 clock_running
xdotool key --window "$face" a
game_on() { grep -q '^[0-9]* heli 5' "$ZELVORA_TRACE"; }
wait_for 5 game_on
kill -STOP "$program_pid"
stopped_at=$(now_ms)
until (($(now_ms) - stopped_at >= 5000)); do sleep 0.1; done  # the stop under test, not a wait for the program
kill -CONT "$program_pid"
resumed() { grep -q '^[0-9]* long-stop ' "$ZELVORA_TRACE"; }
check "a stop of 5 s is taken as a pause" wait_until 5 resumed
gap=$(awk '$2 == "long-stop" {print $3}' "$ZELVORA_TRACE" | head -n1)
# Counted from the tick that was due, which came some time into the stop.
check "... of the time the program stood past the due tick ($gap ms)" test "${gap:-0}" -gt 1000 -a "${gap:-0}" -le 5500
cleared=$(grep -c ' tick ' "$ZELVORA_TRACE")
wait_for 2 eval '(($(grep -c " tick " "$ZELVORA_TRACE") > cleared + 2))'
check "... its ticks come again after the stop" eval '(($(grep -c " tick " "$ZELVORA_TRACE") > cleared + 2))'
quit_program

e2e_finish
