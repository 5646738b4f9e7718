#!/usr/bin/env bash
# The real program in a real X server with real input: PLAY, the
# all-segments test and the clock, a drag by the face, a game with its Start
# cue recorded at the sound server, the pop-up menu and Exit.
source "$(dirname "$0")/e2e_lib.sh"
bin=$1

start_x
start_sound
dir=$(make_run_dir "$bin")
start_program "$dir"

splash=$(wait_window "About Zelvora...")
check "the splash window comes up" test -n "$splash"
[[ -n "$splash" ]] || { e2e_finish; exit 1; }
read -r sx sy sw sh < <(window_geometry "$splash")
check "the splash window is centred" test "$sx" -eq $(((1280 - sw) / 2)) -a "$sy" -eq $(((1024 - sh) / 2))
# Before PLAY the splash window is all there is on the screen: the face,
# placed off the screen, is not mapped at all.
shown=$(xdotool search --onlyvisible --class zelvora 2>/dev/null | sort -u)
check "before PLAY only the splash window is mapped ($(echo $shown))" test "$shown" = "$splash"

# PLAY, a real click on its button.
xdotool mousemove $((sx + 96 + 32)) $((sy + 268 + 12)) click 1
sleep 0.6
face=$(wait_window "Zelvora Simulator")
read -r fx fy fw fh < <(window_geometry "$face")
check "PLAY centres the face" test "$fx" -eq 360 -a "$fy" -eq 292 -a "$fw" -eq 559 -a "$fh" -eq 440
check "PLAY hides the splash window" test -z "$(xdotool search --onlyvisible --name '^About Zelvora...$' 2>/dev/null)"
screenshot "$e2e_tmp/lit.png"
sleep 2.4
screenshot "$e2e_tmp/clock.png"
# The helicopter over building 1 and the man at window 4 are lit in the test, out on the clock.
heli_lit=$(region_mean "$e2e_tmp/lit.png" $((fx + 177)) $((fy + 101)) 37 20)
heli_clock=$(region_mean "$e2e_tmp/clock.png" $((fx + 177)) $((fy + 101)) 37 20)
check "the all-segments test lights the helicopter ($heli_lit < $heli_clock)" test "$heli_lit" -lt "$heli_clock"
man_lit=$(region_mean "$e2e_tmp/lit.png" $((fx + 311)) $((fy + 166)) 13 16)
man_clock=$(region_mean "$e2e_tmp/clock.png" $((fx + 311)) $((fy + 166)) 13 16)
check "the clock puts the men out ($man_lit < $man_clock)" test "$man_lit" -lt "$man_clock"

# A drag by the LCD area: the grabbed point stays under the pointer.
xdotool mousemove $((fx + 200)) $((fy + 150)) mousedown 1
for step in 1 2 3 4 5; do xdotool mousemove $((fx + 200 + step * 10)) $((fy + 150 + step * 6)); sleep 0.05; done
xdotool mouseup 1
sleep 0.3
read -r gx gy _ _ < <(window_geometry "$face")
check "a drag moves the face with the pointer ($gx,$gy)" test "$gx" -eq $((fx + 50)) -a "$gy" -eq $((fy + 30))
fx=$gx; fy=$gy

# GAME A: the Start cue reaches the sound server.
parec --device=e2e_sink.monitor --format=s16le --rate=44100 --channels=1 --raw >"$e2e_tmp/start.raw" 2>/dev/null &
rec=$!
sleep 0.3
xdotool mousemove $((fx + 443 + 23)) $((fy + 84 + 11)) click 1
sleep 1.0
kill "$rec" 2>/dev/null; wait "$rec" 2>/dev/null || true
peak=$(od -An -v -td2 -w2 "$e2e_tmp/start.raw" | awk 'BEGIN{m=0} {v=$1<0?-$1:$1; if(v>m)m=v} END{print m}')
check "GAME A sounds the Start cue (peak $peak)" test "${peak:-0}" -gt 1000
screenshot "$e2e_tmp/game.png"
heli5=$(region_mean "$e2e_tmp/game.png" $((fx + 340)) $((fy + 101)) 37 20)
heli1=$(region_mean "$e2e_tmp/game.png" $((fx + 177)) $((fy + 101)) 37 20)
check "the game shows the helicopter over the landing spot ($heli5 < $heli1)" test "$heli5" -lt "$heli1"

# The arrow key moves the helicopter one place.
xdotool key --window "$face" Left
sleep 0.3
screenshot "$e2e_tmp/moved.png"
heli4=$(region_mean "$e2e_tmp/moved.png" $((fx + 300)) $((fy + 101)) 37 20)
heli5=$(region_mean "$e2e_tmp/moved.png" $((fx + 340)) $((fy + 101)) 37 20)
check "the left arrow moves the helicopter ($heli4 < $heli5)" test "$heli4" -lt "$heli5"

# A right click on the face opens the pop-up menu; Esc closes it.
xdotool mousemove $((fx + 30)) $((fy + 400)) click 3
sleep 0.5
menu=$(xdotool search --onlyvisible --class "zelvora" 2>/dev/null | wc -l)
check "a right click opens the pop-up menu ($menu windows)" test "$menu" -ge 2
xdotool key Escape
sleep 0.3

# F1 shows the About window at the top-left corner.
xdotool mousemove $((fx + 30)) $((fy + 400)) click 1
xdotool key --window "$face" F1
about=$(wait_window "About the author...")
check "F1 shows the About window" test -n "$about"
if [[ -n "$about" ]]; then
  read -r ax ay _ _ < <(window_geometry "$about")
  check "the About window sits at the top-left corner ($ax,$ay)" test "$ax" -le 10 -a "$ay" -le 40
fi

# Esc on the face ends the program at once, in the middle of a game. Keys
# go to the window that has the focus, so the click on the face must have
# taken it from the About window first.
xdotool mousemove $((fx + 30)) $((fy + 400)) click 1
for _ in $(seq 30); do [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$face" ]] && break; sleep 0.1; done
# The window goes between the key's press and its release, so xdotool may complain.
xdotool key --window "$face" Escape 2>/dev/null || true
for _ in $(seq 50); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
check "Esc ends the program" bash -c "! kill -0 $program_pid 2>/dev/null"

e2e_finish
