#!/usr/bin/env bash
# The real program on Wayland: weston (its X11 back end, as a 1920 x 1080
# window on a private X server, which carries real input to it) with the
# program on Qt's Wayland platform. F11 asks the compositor for its full
# screen: the face fills the screen's height, centred on black, above the
# compositor's panel; F11 again shows the face where it was. The sound off
# shows its mark on the case.
source "$(dirname "$0")/e2e_lib.sh"
bin=$1

start_x 1920x1080x24
start_sound
dir=$(make_run_dir "$bin")

weston --backend=x11-backend.so --use-pixman --width=1920 --height=1080 --socket=wayland-e2e \
  --idle-time=0 >"$e2e_tmp/weston.log" 2>&1 &
e2e_pids+=($!)
compositor_up() { [[ -S "$XDG_RUNTIME_DIR/wayland-e2e" ]] && xwininfo -root -tree | grep -q "\"Weston Compositor"; }
wait_until 10 compositor_up || { fail "weston starts"; cat "$e2e_tmp/weston.log"; e2e_finish; exit 1; }
export WAYLAND_DISPLAY=wayland-e2e QT_QPA_PLATFORM=wayland

shot="$e2e_tmp/screen.png"
panel_level=$(screenshot "$shot"; region_mean "$shot" 860 2 200 10)

start_program "$dir"
# Return on the splash is PLAY; the compositor gives each new window the keys.
splash_up() { screenshot "$shot"; (($(differing_pixels "$shot") > 10000)); }
# The number of pixels in which two screenshots differ.
differing() { { compare -metric AE "$1" "$2" null: 2>&1 || true; } | awk '{printf "%d\n", $1}'; }
differing_pixels() { differing "$1" "$e2e_tmp/desktop.png"; }
cp "$shot" "$e2e_tmp/desktop.png"
check "the splash comes up" wait_until 10 splash_up
cp "$shot" "$e2e_tmp/splash.png"
xdotool key Return
face_up() { screenshot "$shot"; (($(differing "$shot" "$e2e_tmp/splash.png") > 100000)); }
check "Return plays: the face comes up" wait_until 10 face_up
# Settled once the all-segments test is over: two shots in a row alike but
# for the clock's blinking colon.
normal="$e2e_tmp/normal.png"
settled() {
  cp "$shot" "$normal"
  screenshot "$shot"
  (($(differing "$shot" "$normal") < 300))
}
wait_for 10 settled
screenshot "$normal"

bars_black() { (($(region_mean "$shot" 0 0 100 1080) == 0 && $(region_mean "$shot" 1820 0 100 1080) == 0)); }
face_covers_panel() { (($(region_mean "$shot" 860 2 200 10) > panel_level + 60)); }
full() { screenshot "$shot"; bars_black && face_covers_panel; }
xdotool key F11
check "F11: the face fills the screen's height, centred on black, over the panel" wait_until 5 full
xdotool key F11
# Back where it was: the screen as before but for the LCD's blinking colon and digits.
same_as_normal() { screenshot "$shot"; (($(differing "$shot" "$normal") < 3000)); }
check "F11 again: the face where it was, at its size" wait_until 5 same_as_normal
# The face before the mark, in both phases of the LCD's blinking colon, so
# that the colon never counts as a change.
before="$e2e_tmp/before.png" other="$e2e_tmp/before-other.png"
screenshot "$before"
colon_blinked() { screenshot "$other"; (($(differing "$other" "$before") > 0)); }
wait_for 3 colon_blinked
xdotool key m
# The changed pixels' bounding box, as W H X Y.
changed_box() { convert "$1" "$2" -compose difference -composite -threshold 1% -trim -format '%w %h %X %Y' info:; }
mark_shown() {
  screenshot "$shot"
  local base=$before
  (($(differing "$shot" "$other") < $(differing "$shot" "$before"))) && base=$other
  read -r mw mh mx my < <(changed_box "$base" "$shot")
  ((mw > 30 && mw < 80 && mh > 15 && mh < 45))
}
check "M: a small sound-off mark shows on the face" wait_until 5 mark_shown
echo "  the mark: ${mw}x$mh at $mx,$my"
xdotool key m
region() { convert "$1" -crop "${mw}x${mh}${mx}${my}" +repage rgb:- | md5sum; }
mark_gone() { screenshot "$shot"; [[ "$(region "$shot")" == "$(region "$before")" ]]; }
check "M again: it goes" wait_until 5 mark_gone
xdotool key Escape
check "Esc ends the program" wait_until 5 process_ended "$program_pid"
xdotool keyup Escape 2>/dev/null || true

e2e_finish
