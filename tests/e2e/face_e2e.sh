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
face=$(wait_window "Zelvora Simulator")
check "PLAY shows the face" test -n "$face"
[[ -n "$face" ]] || { e2e_finish; exit 1; }
wait_for 5 window_at "$face" 360 292 559 440
read -r fx fy fw fh < <(window_geometry "$face")
check "PLAY centres the face ($fx,$fy ${fw}x$fh)" test "$fx" -eq 360 -a "$fy" -eq 292 -a "$fw" -eq 559 -a "$fh" -eq 440
check "PLAY hides the splash window" wait_until 5 window_gone "About Zelvora..."
# The helicopter over building 1 and the man at window 4 are lit in the
# all-segments test and out on the clock that follows it.
heli() { echo "$1" $((fx + 177)) $((fy + 101)) 37 20; }
man() { echo "$1" $((fx + 311)) $((fy + 166)) 13 16; }
lit="$e2e_tmp/lit.png" clock="$e2e_tmp/clock.png"
wait_for 5 screen_shows "$lit" region_below $(heli "$lit") "$lit_level"
heli_lit=$(region_mean $(heli "$lit")); man_lit=$(region_mean $(man "$lit"))
check "the all-segments test lights the helicopter ($heli_lit)" test "$heli_lit" -lt "$lit_level"
clock_shown() { (($(region_mean $(heli "$clock")) > heli_lit && $(region_mean $(man "$clock")) > man_lit)); }
wait_for 6 screen_shows "$clock" clock_shown
heli_clock=$(region_mean $(heli "$clock")); man_clock=$(region_mean $(man "$clock"))
check "the clock puts the helicopter out ($heli_lit < $heli_clock)" test "$heli_lit" -lt "$heli_clock"
check "the clock puts the men out ($man_lit < $man_clock)" test "$man_lit" -lt "$man_clock"

# A drag by the LCD area: the grabbed point stays under the pointer.
drag_face "$face" "$fx" "$fy" "$fw" "$fh" 200 150 10 6
read -r gx gy _ _ < <(window_geometry "$face")
check "a drag moves the face with the pointer ($gx,$gy)" test "$gx" -eq $((fx + 50)) -a "$gy" -eq $((fy + 30))
fx=$gx; fy=$gy

# GAME A: the Start cue reaches the sound server.
parec --device=e2e_sink.monitor --format=s16le --rate=44100 --channels=1 --raw >"$e2e_tmp/start.raw" 2>/dev/null &
rec=$!
recording() { [[ -n "$(pactl list short source-outputs 2>/dev/null)" ]]; }
check "the monitor recording starts" wait_until 5 recording
peak() { od -An -v -td2 -w2 "$e2e_tmp/start.raw" | awk 'BEGIN{m=0} {v=$1<0?-$1:$1; if(v>m)m=v} END{print m}'; }
start_heard() { (($(peak) > 1000)); }
xdotool mousemove $((fx + 443 + 23)) $((fy + 84 + 11)) click 1
wait_for 5 start_heard
kill "$rec"; wait "$rec" 2>/dev/null || true  # parec ends by the signal: its status says nothing
check "GAME A sounds the Start cue (peak $(peak))" start_heard
# The desktop's mixer names the stream after the program, with its icon and role.
stream=$(pactl list sink-inputs 2>/dev/null)
for property in 'application.name = "Zelvora Simulator"' 'media.name = "Zelvora Simulator"' \
                'media.role = "game"' 'application.icon_name = "com.example.quenmoth.zelvora"'; do
  check "the stream says $property" grep -qF "$property" <<<"$stream"
done
# The helicopter at place 5 (over the landing spot), 4 and 1.
heli_at() { echo "$1" $((fx + $2)) $((fy + 101)) 37 20; }
game="$e2e_tmp/game.png" moved="$e2e_tmp/moved.png"
check "the game shows the helicopter over the landing spot" \
  wait_until 5 screen_shows "$game" region_darker $(heli_at "$game" 340) $((fx + 177)) $((fy + 101))

# The arrow key moves the helicopter one place.
xdotool key --window "$face" Left
check "the left arrow moves the helicopter" \
  wait_until 5 screen_shows "$moved" region_darker $(heli_at "$moved" 300) $((fx + 340)) $((fy + 101))

# A right click on the face opens the pop-up menu; Esc closes it.
program_windows() { xdotool search --onlyvisible --class "zelvora" 2>/dev/null | wc -l; }
menu_open() { (($(program_windows) >= 2)); }
xdotool mousemove $((fx + 30)) $((fy + 400)) click 3
check "a right click opens the pop-up menu" wait_until 5 menu_open
xdotool key Escape
check "Esc closes the pop-up menu" wait_until 5 eval '! menu_open'

# F1 shows the About window at the top-left corner.
xdotool mousemove $((fx + 30)) $((fy + 400)) click 1
key_to "$face" F1  # the About window takes the focus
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
wait_for 3 window_has_focus "$face"
# The window goes between the key's press and its release; whether the key
# worked is the check below.
key_to "$face" Escape || true
check "Esc ends the program" wait_until 5 process_ended "$program_pid"

e2e_finish
