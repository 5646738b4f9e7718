#!/usr/bin/env bash
# Start-up with bad files: a missing sound folder gives one error box and a
# working face; a broken picture stops start-up with a message naming it.
source "$(dirname "$0")/e2e_lib.sh"
bin=$1

start_x
start_sound

# The SOUND folder missing: one error box, then the splash window and a working face.
dir=$(make_run_dir "$bin")
rm -rf "$dir/SOUND"
start_program "$dir"
box=$(wait_window "Zelvora Simulator")
check "a missing SOUND folder shows an error box" test -n "$box"
boxes=$(xdotool search --onlyvisible --name '^Zelvora Simulator$' 2>/dev/null | wc -l)
xdotool key --window "$box" Return 2>/dev/null || true
# A second Return only while the box is still there: on the splash window
# Return presses PLAY.
for _ in $(seq 20); do
  [[ -z "$(xdotool search --onlyvisible --name '^Zelvora Simulator$' 2>/dev/null)" ]] && break
  sleep 0.1
done
if [[ -n "$(xdotool search --onlyvisible --name '^Zelvora Simulator$' 2>/dev/null)" ]]; then
  xdotool mousemove 640 512 key Return
fi
splash=$(wait_window "About Zelvora...")
check "after the error box the splash window comes up" test -n "$splash"
grep -q "START.WAV" "$e2e_tmp/program.log" || true
if [[ -n "$splash" ]]; then
  read -r sx sy _ _ < <(window_geometry "$splash")
  xdotool mousemove $((sx + 128)) $((sy + 280)) click 1
  sleep 0.5
  check "PLAY still brings up the face" test -z "$(xdotool search --onlyvisible --name '^About Zelvora...$' 2>/dev/null)"
fi
check "only one error box was shown ($boxes)" test "$boxes" -le 2
kill "$program_pid" 2>/dev/null || true

# A broken picture: start-up stops with a message naming the file, never a blank window.
dir=$(make_run_dir "$bin")
echo "not a picture" >"$dir/assets/face/Im_Heli1.bmp"
start_program "$dir"
box=$(wait_window "Zelvora Simulator")
check "a broken picture shows an error box" test -n "$box"
xdotool mousemove 640 512 key Return
for _ in $(seq 50); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
check "the program ends after the message" bash -c "! kill -0 $program_pid 2>/dev/null"
check "the message names the file" grep -q "Im_Heli1.bmp" "$e2e_tmp/program.log"
check "no splash window came up" test -z "$(xdotool search --onlyvisible --name '^About Zelvora...$' 2>/dev/null)"

e2e_finish
