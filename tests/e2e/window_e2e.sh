#!/usr/bin/env bash
# The face's window on a 1920 x 1080 X server, first with no window manager,
# then under openbox with a compositor, with real input: the splash closed
# before PLAY, drags past every edge and corner after which the face is
# still mapped and can be dragged back, the desktop seen through the card's
# corners, zoom stopping at the largest size that fits, full screen and back,
# and a failed open told in a box.
source "$(dirname "$0")/e2e_lib.sh"
bin=$1

start_x 1920x1080x24
start_sound
dir=$(make_run_dir "$bin")

# A stand-in for the desktop's opener that talks, notes what it is asked to
# open and ends with the status in the file "status".
opener="$e2e_tmp/opener"
mkdir -p "$opener"
cat >"$opener/xdg-open" <<OPEN
#!/bin/sh
echo "\$1" >>"$opener/asked"
echo "xdg-open: words of the opener" >&2
exit \$(cat "$opener/status")
OPEN
chmod +x "$opener/xdg-open"
export PATH="$opener:$PATH"

sw=1920 sh=1080 grip=64

window_mapped() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }  # ID
clamp() { local v=$1; ((v < $2)) && v=$2; ((v > $3)) && v=$3; echo "$v"; }  # VALUE LOW HIGH
# The pixel's colour at X,Y of a screenshot, as "R,G,B".
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }
# The screenshot shows at X,Y what the desktop shows beside the face (left of it at DX,Y).
like_desktop() { [[ "$(pixel "$1" "$2" "$3")" == "$(pixel "$1" "$4" "$3")" ]]; }  # FILE X Y DX

# The desktop shows through the card's rounded corner, not through the card.
corner_shows_desktop() {  # WHO
  local shot="$e2e_tmp/corner.png"
  read -r fx fy fw fh < <(window_geometry "$face")
  wait_for 5 screen_shows "$shot" like_desktop "$shot" $((fx + 1)) $((fy + 1)) $((fx - 5))
  check "$1: the desktop shows through the card's corner ($(pixel "$shot" $((fx + 1)) $((fy + 1))))" \
    like_desktop "$shot" $((fx + 1)) $((fy + 1)) $((fx - 5))
  check "$1: ... not through the card ($(pixel "$shot" $((fx + 30)) $((fy + 30))))" \
    eval "! like_desktop $shot $((fx + 30)) $((fy + 30)) $((fx - 5))"
}

splash_up() {  # -> splash, sx, sy
  splash=$(wait_window "About Zelvora...")
  [[ -n "$splash" ]] || { fail "the splash window comes up"; e2e_finish; exit 1; }
  read -r sx sy _ _ < <(window_geometry "$splash")
}

play() {  # W H -> face, fx, fy, fw, fh
  splash_up
  xdotool mousemove $((sx + 96 + 32)) $((sy + 268 + 12)) click 1
  face=$(wait_window "Zelvora Simulator")
  [[ -n "$face" ]] || { fail "PLAY shows the face"; e2e_finish; exit 1; }
  wait_for 5 window_at "$face" $(((sw - $1) / 2)) $(((sh - $2) / 2)) "$1" "$2"
  read -r fx fy fw fh < <(window_geometry "$face")
}

quit_program() {
  xdotool mousemove $((fx + fw / 2)) $((fy + 20)) click 1
  wait_for 3 window_has_focus "$face"
  key_to "$face" Escape || true
  check "Esc ends the program" wait_until 5 process_ended "$program_pid"
}

# Drags the face by its point GX,GY so that the pointer goes to TX,TY (the
# screen stops it at its edges) in six steps; each step waits for the window
# to reach the place that keeps a grip of the face on the screen.
drag_to() {  # GX GY TX TY
  local gx=$1 gy=$2 tx=$3 ty=$4 step px py ex ey
  read -r fx fy fw fh < <(window_geometry "$face")
  local ox=$((fx + gx)) oy=$((fy + gy))
  xdotool mousemove "$ox" "$oy" mousedown 1
  for step in 1 2 3 4 5 6; do
    px=$(clamp $((ox + (tx - ox) * step / 6)) 0 $((sw - 1)))
    py=$(clamp $((oy + (ty - oy) * step / 6)) 0 $((sh - 1)))
    xdotool mousemove "$px" "$py"
    ex=$(clamp $((px - gx)) $((grip - fw)) $((sw - grip)))
    ey=$(clamp $((py - gy)) $((grip - fh)) $((sh - grip)))
    wait_until 3 window_at "$face" "$ex" "$ey" "$fw" "$fh" || break
  done
  xdotool mouseup 1
  read -r fx fy fw fh < <(window_geometry "$face")
}

# Past every edge and corner, and back by the grip left on the screen.
drags_past_every_edge() {  # WHO
  local dx dy gx gy tx ty vx vy
  for dy in -1 0 1; do
    for dx in -1 0 1; do
      ((dx == 0 && dy == 0)) && continue
      # Grabbed near the far side, so that the pointer's way to the edge
      # carries the face past it.
      gx=$((dx > 0 ? 20 : dx < 0 ? 539 : 280)); gy=$((dy > 0 ? 20 : dy < 0 ? 425 : 220))
      tx=$((dx > 0 ? sw + 400 : dx < 0 ? -400 : fx + gx)); ty=$((dy > 0 ? sh + 400 : dy < 0 ? -400 : fy + gy))
      drag_to "$gx" "$gy" "$tx" "$ty"
      local kept=1
      ((fx >= grip - fw && fx <= sw - grip && fy >= grip - fh && fy <= sh - grip)) || kept=0
      check "$1: dragged past $dx,$dy, a grip stays on the screen ($fx,$fy)" test $kept -eq 1
      check "$1: ... and the face is mapped" window_mapped "$face"
      # The middle of what is left on the screen, in the face's own pixels.
      vx=$((($(clamp "$fx" 0 "$sw") + $(clamp $((fx + fw)) 0 "$sw")) / 2 - fx))
      vy=$((($(clamp "$fy" 0 "$sh") + $(clamp $((fy + fh)) 0 "$sh")) / 2 - fy))
      drag_to "$vx" "$vy" $((sw / 2)) $((sh / 2))
      check "$1: ... and it is dragged back by that grip ($fx,$fy)" \
        test "$fx" -eq $((sw / 2 - vx)) -a "$fy" -eq $((sh / 2 - vy))
    done
  done
}

# --- Without a window manager.
start_program "$dir"
splash_up
xdotool windowfocus --sync "$splash" 2>/dev/null || true
xdotool key Escape
check "without a window manager, Esc on the splash ends the program" wait_until 5 process_ended "$program_pid"

start_program "$dir"
play 559 440
check "PLAY centres the face ($fx,$fy)" test "$fx" -eq 680 -a "$fy" -eq 320
corner_shows_desktop "no window manager"
drags_past_every_edge "no window manager"

# Zoom: 250 % (1398 x 1100) is taller than the screen, so Ctrl+Plus stops at 200 %.
drag_to 280 220 $((sw / 2)) $((sh / 2))
cx=$((fx + fw / 2)) cy=$((fy + fh / 2))
xdotool mousemove $((fx + 280)) $((fy + 20)) click 1
wait_for 3 window_has_focus "$face"
for size in "839 660" "1118 880"; do
  xdotool key --window "$face" ctrl+plus
  wait_for 5 window_sized "$face" $size
done
xdotool key --window "$face" ctrl+plus ctrl+plus ctrl+minus
check "Ctrl+Plus stops at 200 %, the largest that fits: one Ctrl+Minus later 150 %" wait_until 5 window_sized "$face" 839 660
read -r fx fy fw fh < <(window_geometry "$face")
check "the zoomed face keeps its centre ($cx,$cy -> $((fx + fw / 2)),$((fy + fh / 2)))" \
  test $((fx + fw / 2 - cx)) -ge -1 -a $((fx + fw / 2 - cx)) -le 1 -a $((fy + fh / 2 - cy)) -ge -1 -a $((fy + fh / 2 - cy)) -le 1
xdotool key --window "$face" ctrl+0
wait_for 5 window_sized "$face" 559 440

# Near the bottom-right corner, 150 % and 200 % are pushed back onto the
# screen; zooming back out puts the face where it was before.
drag_to 280 220 $((1500 + 280)) $((600 + 220))
read -r ax ay _ _ < <(window_geometry "$face")
xdotool key --window "$face" ctrl+plus
wait_for 5 window_sized "$face" 839 660
xdotool key --window "$face" ctrl+plus
wait_for 5 window_sized "$face" 1118 880
check "200 % near the corner is pushed back onto the screen" wait_until 5 window_at "$face" $((sw - 1118)) $((sh - 880)) 1118 880
xdotool key --window "$face" ctrl+minus
wait_for 5 window_sized "$face" 839 660
xdotool key --window "$face" ctrl+minus
check "zooming back out returns the face to where it was ($ax,$ay)" wait_until 5 window_at "$face" "$ax" "$ay" 559 440
drag_to 280 220 $((sw / 2)) $((sh / 2))
read -r fx fy fw fh < <(window_geometry "$face")

# F11: the whole screen, the face as large as fits between black bars; F11 again returns.
xdotool key --window "$face" F11
check "F11 fills the screen" wait_until 5 window_at "$face" 0 0 "$sw" "$sh"
full="$e2e_tmp/full.png"
bars_black() { [[ "$(pixel "$full" 10 540)" == "0,0,0" && "$(pixel "$full" 1910 540)" == "0,0,0" ]]; }
face_drawn() { (($(region_mean "$full" 860 10 200 40) > 20)); }
wait_for 5 screen_shows "$full" eval 'bars_black && face_drawn'
check "... with black bars beside the face" bars_black
check "... and the face in the middle" face_drawn
xdotool key --window "$face" F11
check "F11 again returns the face to its place" wait_until 5 window_at "$face" "$fx" "$fy" 559 440

# F2 with an opener that works: its words stay off the terminal.
echo 0 >"$opener/status"
xdotool key --window "$face" F2
wait_for 5 file_filled "$opener/asked"
check "F2 hands the read-me to the opener" grep -qx "file://$dir/readme.txt" "$opener/asked"
# F2 with an opener that finds no program: a box, and the reason on stderr.
echo 3 >"$opener/status"
key_to "$face" F2  # the box takes the focus
boxes() { xdotool search --onlyvisible --name '^Zelvora Simulator$' 2>/dev/null | wc -l; }
box_shown() { (($(boxes) >= 2)); }
check "a failed open shows a box" wait_until 5 box_shown
check "... whose message names the real path and what is missing" \
  grep -q "Cannot open \"$dir/readme.txt\": no program for plain text document files is installed" "$e2e_tmp/program.log"
check "the opener's words reach the terminal only when it failed (once)" \
  test "$(grep -c 'words of the opener' "$e2e_tmp/program.log")" -eq 1
box=$(xdotool search --onlyvisible --name '^Zelvora Simulator$' | grep -vx "$face" | head -n1)
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
check "the box closes, the program goes on" wait_until 5 eval '! box_shown'
quit_program

# --- Under openbox, with a compositor.
openbox --sm-disable >"$e2e_tmp/openbox.log" 2>&1 &
e2e_pids+=($!)
window_manager_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_until 10 window_manager_up || fail "openbox starts"
xcompmgr >"$e2e_tmp/xcompmgr.log" 2>&1 &
e2e_pids+=($!)
compositor_up() { xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 && xdpyinfo 2>/dev/null | grep -q Composite; }
wait_until 5 compositor_up || true

start_program "$dir"
splash_up
xdotool windowactivate --sync "$splash" 2>/dev/null || true
xdotool key alt+F4
check "under openbox, Alt+F4 (the window manager's close) on the splash ends the program" \
  wait_until 5 process_ended "$program_pid"
end_if_running "$program_pid"
status=0; wait "$program_pid" || status=$?
check "... with status 0 ($status)" test "$status" -eq 0

start_program "$dir" --zoom 300
play 1118 880
check "--zoom 300 on a 1080-pixel screen shows 200 % (${fw}x$fh)" test "$fw" -eq 1118 -a "$fh" -eq 880
check "... and says so on stderr" grep -q -- "--zoom 300: .* shown at 200 %" "$e2e_tmp/program.log"
xdotool mousemove $((fx + 560)) $((fy + 30)) click 1
xdotool key --window "$face" ctrl+0
wait_for 5 window_sized "$face" 559 440
corner_shows_desktop "openbox and a compositor"
drags_past_every_edge "openbox"

# Full screen under the window manager.
xdotool mousemove $((fx + 280)) $((fy + 20)) click 1
wait_for 3 window_has_focus "$face"
xdotool key --window "$face" F11
check "openbox: F11 fills the screen" wait_until 5 window_at "$face" 0 0 "$sw" "$sh"
xdotool key --window "$face" F11
check "openbox: F11 again returns the face to its place" wait_until 5 window_at "$face" "$fx" "$fy" 559 440

# "Always on top", the menu's last item, asks the window manager to keep the
# face above the others, this run and the next.
on_top() { xprop -id "$face" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_ABOVE; }
program_windows() { xdotool search --onlyvisible --class zelvora 2>/dev/null | wc -l; }
menu_open() { (($(program_windows) >= 2)); }
xdotool mousemove $((fx + 30)) $((fy + 400)) click 3
wait_for 5 menu_open
xdotool key Up Return
face=$(wait_window "Zelvora Simulator")
check "openbox: \"Always on top\" keeps the face above other windows" wait_until 5 on_top
quit_program
start_program "$dir"
play 559 440
check "openbox: ... also in the next run" wait_until 5 on_top
quit_program

e2e_finish
