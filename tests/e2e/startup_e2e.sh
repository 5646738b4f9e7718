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
# Every error box is answered with Return until the splash window comes up;
# each box seen on the way is counted. Return goes to the box itself only:
# on the splash window it would press PLAY.
boxes_seen=()
answer_boxes() {
  window_shown "About Zelvora..." && return 0
  local id
  for id in $(window_ids "Zelvora Simulator"); do
    [[ " ${boxes_seen[*]} " == *" $id "* ]] && continue
    boxes_seen+=("$id")
    xdotool key --window "$id" Return 2>/dev/null || true  # a box already gone needs no answer
  done
  return 1
}
wait_for 15 answer_boxes  # the checks below say what went wrong
splash=$(window_ids "About Zelvora..." | head -n1)
check "after the error box the splash window comes up" test -n "$splash"
check "only one error box was shown (${#boxes_seen[@]})" test "${#boxes_seen[@]}" -eq 1
if [[ -n "$splash" ]]; then
  read -r sx sy _ _ < <(window_geometry "$splash")
  xdotool mousemove $((sx + 128)) $((sy + 280)) click 1
  check "PLAY still hides the splash window" wait_until 5 window_gone "About Zelvora..."
  check "PLAY still brings up the face" wait_until 5 window_shown "Zelvora Simulator"
fi
check "the program runs on after PLAY" kill "$program_pid"
wait_for 5 process_ended "$program_pid"

# A broken picture: start-up stops with a message naming the file, never a blank window.
dir=$(make_run_dir "$bin")
echo "not a picture" >"$dir/assets/face/Im_Heli1.bmp"
start_program "$dir"
box=$(wait_window "Zelvora Simulator")
check "a broken picture shows an error box" test -n "$box"
xdotool mousemove 640 512 key Return
check "the program ends after the message" wait_until 5 process_ended "$program_pid"
check "the message names the file" grep -q "Im_Heli1.bmp" "$e2e_tmp/program.log"
check "no splash window came up" window_gone "About Zelvora..."

e2e_finish
