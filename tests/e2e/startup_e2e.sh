#!/usr/bin/env bash
# Start-up with bad files: a missing sound folder gives one error box and a
# working face; a broken picture stops start-up with a message naming it,
# before the splash when the file's header shows it, else just after. And
# with plain ALSA as the only sound system: no box, and the game plays; with
# no sound system at all, the box before the splash; with one that cannot be
# opened, the box after it and nothing of ALSA's own on standard error; with
# no display, one line and status 1.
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
    key_to "$id" Return || true  # a box already gone needs no answer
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

# PLAY on the splash, then GAME A on the face, with its Start cue: the game
# must start whatever becomes of the cue.
play_game_a() {  # SPLASH WHAT
  local splash=$1 what=$2 sx sy fx fy face game="$e2e_tmp/game.png"
  read -r sx sy _ _ < <(window_geometry "$splash")
  xdotool mousemove $((sx + 128)) $((sy + 280)) click 1
  face=$(wait_window "Zelvora Simulator")
  check "$what PLAY brings up the face" test -n "$face"
  [[ -n "$face" ]] || return 0
  read -r fx fy _ _ < <(window_geometry "$face")
  xdotool mousemove $((fx + 443 + 23)) $((fy + 84 + 11)) click 1
  check "$what GAME A starts a game" wait_until 5 screen_shows "$game" \
    region_darker "$game" $((fx + 340)) $((fy + 101)) 37 20 $((fx + 177)) $((fy + 101))
}

# ALSA alone, its default device ALSA's null device: no box before the
# splash, and a game runs with its cues on that device.
dir=$(make_run_dir "$bin")
alsa_home="$e2e_tmp/alsa-home"
mkdir -p "$alsa_home"
printf 'pcm.!default {\n  type null\n}\n' >"$alsa_home/.asoundrc"
export SDL_AUDIODRIVER=alsa
HOME="$alsa_home" start_program "$dir"
unset SDL_AUDIODRIVER
splash=$(wait_window "About Zelvora...")
check "with ALSA alone the splash window comes up" test -n "$splash"
check "with ALSA alone no error box came first" window_gone "Zelvora Simulator"
[[ -n "$splash" ]] && play_game_a "$splash" "with ALSA alone"
check "with ALSA alone the program runs on" kill "$program_pid"
wait_for 5 process_ended "$program_pid"
check "with ALSA alone nothing was said about the sound" \
  bash -c "! grep -qiE 'sound device|without sound|went away' '$e2e_tmp/program.log'"

# No sound system at all (PulseAudio asked for, and no server): the box comes
# before the splash, found without SDL's audio.
dir=$(make_run_dir "$bin")
SDL_AUDIODRIVER=pulseaudio PULSE_SERVER=unix:/nonexistent start_program "$dir"
check "with no sound system the sound box comes" test -n "$(wait_window "Zelvora Simulator")"
check "with no sound system the splash waits for the box" window_gone "About Zelvora..."
check "the program runs on" kill "$program_pid"
check "a termination signal ends it while that box is up" wait_until 5 process_ended "$program_pid"

# A sound system that seems there but cannot be opened: ALSA's default a
# card that is not there, which the user's configuration names. The splash
# comes first; the same box follows once the device was tried, and ALSA's
# own complaints stay off standard error.
dir=$(make_run_dir "$bin")
nocard_home="$e2e_tmp/nocard-home"
mkdir -p "$nocard_home"
printf 'pcm.!default {\n  type plug\n  slave.pcm "hw:Nonexistent"\n}\n' >"$nocard_home/.asoundrc"
export SDL_AUDIODRIVER=alsa
PULSE_SERVER=unix:/nonexistent HOME="$nocard_home" start_program "$dir"
unset SDL_AUDIODRIVER
check "with no sound card the splash comes up" test -n "$(wait_window "About Zelvora...")"
check "then the sound box" test -n "$(wait_window "Zelvora Simulator")"
check "the box says there is no sound device" grep -q "No sound device" "$e2e_tmp/program.log"
check "the program runs on" kill "$program_pid"
wait_for 5 process_ended "$program_pid"
check "ALSA's own messages stay off standard error" bash -c "! grep -q 'ALSA lib' '$e2e_tmp/program.log'"

# The SDL module missing (a broken install): the splash comes up, then the
# sound box saying why, and the game plays on silent.
dir=$(make_run_dir "$bin")
rm "$dir/zelvora-sdl.so"
start_program "$dir"
splash=$(wait_window "About Zelvora...")
check "without the SDL module the splash comes up" test -n "$splash"
box=$(wait_window "Zelvora Simulator")
check "then the sound box" test -n "$box"
check "the box says the sound module cannot be loaded" \
  grep -q "No sound device: the program's sound module cannot be loaded (there is no zelvora-sdl.so in" "$e2e_tmp/program.log"
answer_sound_box() {
  local id
  for id in $(window_ids "Zelvora Simulator"); do key_to "$id" Return || true; done
  window_gone "Zelvora Simulator"
}
check "the box goes with Return" wait_until 5 answer_sound_box
[[ -n "$splash" ]] && play_game_a "$splash" "without the SDL module"
check "the controllers are told to be unusable" grep -q "game controllers cannot be used: there is no zelvora-sdl.so" "$e2e_tmp/program.log"
check "without the SDL module the program runs on" kill "$program_pid"
wait_for 5 process_ended "$program_pid"

# A display that is not there: one line saying so, and exit status 1 (not
# an abort with a hint to reinstall).
dir=$(make_run_dir "$bin")
status=0
(cd "$dir" && DISPLAY=:4242 exec env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ./zelvora >"$e2e_tmp/nodisplay.log" 2>&1) || status=$?
check "with no display the program ends with status 1 ($status)" test "$status" -eq 1
check "with one line ($(wc -l <"$e2e_tmp/nodisplay.log"))" test "$(wc -l <"$e2e_tmp/nodisplay.log")" -eq 1
check "naming the display" grep -q 'display ":4242"' "$e2e_tmp/nodisplay.log"
check "without Qt's hint to reinstall" bash -c "! grep -qi reinstall '$e2e_tmp/nodisplay.log'"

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

# Damage that only decoding finds (a bad table in a later scan of a
# progressive JPEG): the splash comes up, then the message, and the program ends.
dir=$(make_run_dir "$bin")
pic="$dir/assets/face/Puls_Time.jpg"
convert "$pic" -interlace JPEG "$pic"
first_scan=$(LC_ALL=C grep -obUaP '\xff\xda' "$pic" | head -n1 | cut -d: -f1)
later_table=$(LC_ALL=C grep -obUaP '\xff\xc4' "$pic" | awk -F: -v after="$first_scan" '$1 > after { print $1; exit }')
# The table's counts of codes per length, 16 bytes after its length and class: all 255.
printf '\xff%.0s' {1..16} | dd of="$pic" bs=1 seek=$((later_table + 5)) conv=notrunc status=none
start_program "$dir"
check "the splash window comes up first" test -n "$(wait_window "About Zelvora...")"
box=$(wait_window "Zelvora Simulator")
check "then an error box" test -n "$box"
# Return to the box until the program ends (a box may be remade as it comes up).
answer_until_ended() {
  local id
  for id in $(window_ids "Zelvora Simulator"); do key_to "$id" Return || true; done
  process_ended "$program_pid"
}
check "the program ends after the message" wait_until 5 answer_until_ended
end_if_running "$program_pid"
status=0
wait "$program_pid" || status=$?
check "with exit status 1 ($status)" test "$status" -eq 1
check "the message names the file" grep -q "Puls_Time.jpg" "$e2e_tmp/program.log"

e2e_finish
