#!/usr/bin/env bash
# The real program on a 3840 x 2160 X server at 200 % desktop scaling, with
# real input: the face drawn from the 2x pictures (no 2 x 2 blocks), PLAY
# centring and a drag in the device's own pixels, Ctrl+Plus zooming around
# the window's centre, and the zoom kept after a restart.
source "$(dirname "$0")/e2e_lib.sh"
bin=$1

start_x 3840x2160x24
export QT_SCALE_FACTOR=2
start_sound
dir=$(make_run_dir "$bin")

# Starts the program, clicks PLAY and waits for the face at the size W x H;
# sets face, fx, fy, fw, fh.
start_and_play() {  # W H
  start_program "$dir"
  local splash sx sy
  splash=$(wait_window "About Zelvora...")
  [[ -n "$splash" ]] || { fail "the splash window comes up"; e2e_finish; exit 1; }
  read -r sx sy _ _ < <(window_geometry "$splash")
  xdotool mousemove $((sx + (96 + 32) * 2)) $((sy + (268 + 12) * 2)) click 1
  face=$(wait_window "Zelvora Simulator")
  [[ -n "$face" ]] || { fail "PLAY shows the face"; e2e_finish; exit 1; }
  wait_for 5 window_sized "$face" "$1" "$2"
  read -r fx fy fw fh < <(window_geometry "$face")
}

quit_program() {
  xdotool mousemove $((fx + 60)) $((fy + 800)) click 1
  wait_for 3 window_has_focus "$face"
  # The window goes between the key's press and its release; whether the key
  # worked is the check below.
  key_to "$face" Escape || true
  check "Esc ends the program" wait_until 5 process_ended "$program_pid"
}

# The segment ink (pure black) of a region against the same ink reduced to
# half and doubled again: no differing pixel means every stroke is made of
# 2 x 2 blocks, as a pixel-doubled 1x picture is.
unlike_doubled() {  # FILE X Y W H
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -fill white +opaque black "$e2e_tmp/region.png"
  convert "$e2e_tmp/region.png" -sample 50% -sample 200% "$e2e_tmp/doubled.png"
  convert "$e2e_tmp/region.png" "$e2e_tmp/doubled.png" -compose difference -composite -colorspace Gray \
    -threshold 0 -format '%[fx:int(mean*w*h+0.5)]' info:
}

start_and_play 1118 880
# The device centres in its own pixels: within a pixel of the middle.
near() { test $(($1 - $2)) -ge -2 -a $(($1 - $2)) -le 2; }
check "PLAY shows the face at twice its size (${fw}x$fh)" test "$fw" -eq 1118 -a "$fh" -eq 880
check "PLAY centres the face ($fx,$fy)" near "$fx" $(((3840 - 1118) / 2))
# The helicopter over building 1 and the first digit, lit by the all-segments test.
wait_for 5 screen_shows "$e2e_tmp/lit.png" region_below "$e2e_tmp/lit.png" $((fx + 177 * 2)) $((fy + 101 * 2)) 74 40 "$lit_level"
heli=$(unlike_doubled "$e2e_tmp/lit.png" $((fx + 177 * 2)) $((fy + 101 * 2)) 74 40)
digit=$(unlike_doubled "$e2e_tmp/lit.png" $((fx + 184 * 2)) $((fy + 68 * 2)) 30 44)
check "the helicopter is drawn for the density ($heli pixels unlike a doubled picture)" test "${heli:-0}" -gt 0
check "the digits are drawn for the density ($digit pixels unlike a doubled picture)" test "${digit:-0}" -gt 0
heli_mean=$(region_mean "$e2e_tmp/lit.png" $((fx + 177 * 2)) $((fy + 101 * 2)) 74 40)
check "the helicopter is in its place, lit ($heli_mean)" test "$heli_mean" -lt "$lit_level"

# A drag by the LCD area: the window follows the pointer.
drag_face "$face" "$fx" "$fy" "$fw" "$fh" 400 300 20 12
read -r gx gy _ _ < <(window_geometry "$face")
check "a drag moves the face with the pointer ($gx,$gy)" test "$gx" -eq $((fx + 100)) -a "$gy" -eq $((fy + 60))
fx=$gx; fy=$gy

# Ctrl+Plus: 150 %, around the same centre.
xdotool mousemove $((fx + 60)) $((fy + 800)) click 1
xdotool key --window "$face" ctrl+plus
wait_for 5 window_sized "$face" 1678 1320
read -r zx zy zw zh < <(window_geometry "$face")
check "Ctrl+Plus zooms to 150 % (${zw}x$zh)" test "$zw" -eq 1678 -a "$zh" -eq 1320
cx=$((fx + fw / 2)); cy=$((fy + fh / 2)); zcx=$((zx + zw / 2)); zcy=$((zy + zh / 2))
check "the centre stays put ($cx,$cy -> $zcx,$zcy)" bash -c "test $((zcx - cx)) -ge -2 -a $((zcx - cx)) -le 2 -a $((zcy - cy)) -ge -2 -a $((zcy - cy)) -le 2"
fx=$zx; fy=$zy
quit_program

start_and_play 1678 1320
check "the zoom is kept after a restart (${fw}x$fh)" test "$fw" -eq 1678 -a "$fh" -eq 1320
check "PLAY centres the zoomed face ($fx,$fy)" near "$fx" $(((3840 - 1678) / 2))
check "... vertically too" near "$fy" $(((2160 - 1320) / 2))
check "the zoom has a file of its own" grep -qx "zoom=150" "$XDG_CONFIG_HOME/Quenmoth/zelvora-view.conf"
quit_program

e2e_finish
