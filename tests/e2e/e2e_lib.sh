# Shared set-up of the end-to-end tests: a private X server, a private sound
# server with a null output, and a private configuration folder. Sourced.
set -euo pipefail

# The end-to-end scripts' argument: the folder of the built program and of
# the tests' helper programs.
e2e_bin=${1:?"usage: $0 FOLDER_OF_THE_BUILT_PROGRAM"}
e2e_tmp=$(mktemp -d /tmp/zelvora-e2e.XXXXXX)
e2e_pids=()
e2e_failures=0

e2e_cleanup() {
  for pid in "${e2e_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${e2e_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$e2e_tmp"
}
trap e2e_cleanup EXIT

fail() { echo "FAIL: $*"; e2e_failures=$((e2e_failures + 1)); }
pass() { echo "ok: $*"; }
check() { local what=$1; shift; if "$@"; then pass "$what"; else fail "$what"; fi; }

# Waiting: every wait is on a condition, bounded by a time limit, never a
# fixed pause. The short pause between tries only spaces out the polling.
now_ms() { local t=${EPOCHREALTIME/./}; echo $((10#$t / 1000)); }
wait_until() {  # SECONDS CMD... -> true as soon as CMD succeeds, false once the time is up
  local end=$(($(now_ms) + $1 * 1000)); shift
  until "$@"; do
    (($(now_ms) < end)) || return 1
    sleep 0.05
  done
}
# A span in which something must NOT happen (no tick while paused): an
# absence has no event to wait for, so the span is wall time. Never used to
# wait for something to happen.
observe_for() { sleep "$1"; }  # SECONDS
# Waits like wait_until for a state that the checks after it look at:
# running out of time is theirs to report, not a failure of the script.
wait_for() { wait_until "$@" || return 0; }

# Conditions to wait on.
# TITLE -> the shown windows of that title; none is an answer, not an error.
window_ids() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; }
window_shown() { [[ -n "$(window_ids "$1")" ]]; }  # TITLE
window_gone() { [[ -z "$(window_ids "$1")" ]]; }  # TITLE
window_at() { [[ "$(window_geometry "$1")" == "$2 $3 $4 $5" ]]; }  # ID X Y W H
window_sized() { local g; g=$(window_geometry "$1"); [[ "${g#* * }" == "$2 $3" ]]; }  # ID W H
window_has_focus() { [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$1" ]]; }  # ID
process_ended() { ! kill -0 "$1" 2>/dev/null; }  # PID
# Before `wait PID` for its status: a program still running after the check
# that it ends has failed is killed (status 137), never waited on for ever.
end_if_running() { process_ended "$1" || kill -KILL "$1" 2>/dev/null || true; }  # PID
file_filled() { [[ -s "$1" ]]; }  # FILE
# The device's own time, in its milliseconds: the last tick in the program's
# trace ($trace). Waiting for the device to run a span of its own time is
# waiting for its ticks in the trace, never a fixed pause.
device_ms() { awk '$2 == "tick" {t = $3} END {print t + 0}' "$trace"; }
device_reached() { (($(device_ms) >= $1)); }  # MS
let_device_run() {  # MS; a failure when the device's ticks stop coming
  local until=$(($(device_ms) + $1))
  wait_until $((5 + $1 / 500)) device_reached "$until" || fail "the device runs $1 ms of its time"
}
# Takes a screenshot into FILE, then asks CMD about it.
screen_shows() { screenshot "$1"; shift; "$@"; }  # FILE CMD...
region_below() { (($(region_mean "$@") < $6)); }  # FILE X Y W H LEVEL
# Region A of FILE darker than region B: a segment lit where another is out.
region_darker() { (($(region_mean "$1" "$2" "$3" "$4" "$5") < $(region_mean "$1" "$6" "$7" "$4" "$5"))); }  # FILE AX AY W H BX BY

# The X server lives as long as the test: -noreset keeps it from resetting
# (and from refusing connections meanwhile) each time its last client, the
# program a test just ended, leaves. What the server holds therefore carries
# over from one program to the next, keys held down among it: see key_to.
start_x() {  # [WIDTHxHEIGHTxDEPTH]
  local fd_file="$e2e_tmp/display"
  Xvfb -displayfd 3 -noreset -screen 0 "${1:-1280x1024x24}" -nolisten tcp 3>"$fd_file" 2>"$e2e_tmp/xvfb.log" &
  e2e_pids+=($!)
  wait_until 10 file_filled "$fd_file" || { echo "Xvfb did not start"; cat "$e2e_tmp/xvfb.log"; return 1; }
  export DISPLAY=":$(head -n1 "$fd_file")"
}

sound_server_up() { pactl info >/dev/null 2>&1; }
start_sound() {
  export XDG_RUNTIME_DIR="$e2e_tmp/run"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse.sock"
  HOME="$e2e_tmp" pulseaudio -n --daemonize=no --exit-idle-time=-1 --system=false --disallow-exit \
    -L "module-native-protocol-unix socket=$XDG_RUNTIME_DIR/pulse.sock auth-anonymous=1" \
    -L "module-null-sink sink_name=e2e_sink" -L "module-always-sink" >"$e2e_tmp/pulse.log" 2>&1 &
  e2e_pids+=($!)
  wait_until 10 sound_server_up && return 0
  echo "the sound server did not start"; cat "$e2e_tmp/pulse.log"; return 1
}

# A copy of the program's folder, so that a test may break its files.
make_run_dir() {
  local bin=$1 dir="$e2e_tmp/program"
  mkdir -p "$dir"
  cp -r "$bin/zelvora" "$bin/zelvora-sdl.so" "$bin/assets" "$bin/SOUND" "$bin/readme.txt" "$dir/"
  echo "$dir"
}

start_program() {  # DIR [ARGUMENT...]
  local dir=$1; shift
  export XDG_CONFIG_HOME="$e2e_tmp/config"
  export XDG_DATA_HOME="$e2e_tmp/data"
  no_key_held
  (cd "$dir" && exec ./zelvora "$@" >"$e2e_tmp/program.log" 2>&1) &
  program_pid=$!
  e2e_pids+=("$program_pid")
  # Up once it has a window (or a box) of its own, or ended.
  wait_for 10 program_started "$program_pid"
}

program_started() { process_ended "$1" || [[ -n "$(xdotool search --pid "$1" 2>/dev/null)" ]]; }  # PID

# A key still held down as the program starts would be repeated into its
# first window (a box answered, the splash played), and a press of it would
# never reach the program: a fault of the steps before (see key_to), told,
# and the keys let go of for the steps after.
no_key_held() {
  local held
  held=$("$e2e_bin/zelvora_keys_held") || { fail "the X server tells which keys it holds down"; return 0; }
  [[ -z "$held" ]] && return 0
  fail "no key is held down as the program starts (keysyms held: $held)"
  xdotool keyup $held 2>/dev/null || true  # word splitting: one keysym a word
}

# Types KEYs into the window ID, for keys on which the window may go or give
# up the focus (a box answered, Esc that ends the program, Return that
# plays, F1 that opens a window). xdotool presses and releases a key through
# the X server's test input only while ID has the focus, and otherwise sends
# it to ID as an event: a press taken as input and a release sent as an
# event (refused when ID is gone) leave the key held down in the server,
# which repeats it into whatever window has the focus, the next program's
# too, and drops the next press of it as that of a key already down. So the
# keys are let go of through the test input as well: the server drops the
# release of a key that is not down. Status: xdotool's for ID.
key_to() {  # ID KEY...
  local status=0
  xdotool key --window "$1" "${@:2}" 2>/dev/null || status=$?
  xdotool keyup "${@:2}" 2>/dev/null || true
  return "$status"
}

# A shown window by its exact title, waited for. Windows come and go
# meanwhile, which can make a single search fail, so it is asked again until
# the time is up.
wait_window() {  # TITLE [SECONDS] -> window id, or nothing
  wait_for "${2:-10}" window_shown "$1"
  window_ids "$1" | head -n1
}

window_geometry() {  # ID -> "X Y W H"
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}'
}

screenshot() { import -window root "$1" 2>/dev/null; }

# A segment's region darker than this is lit: lit segments come out near
# 60, the background with a segment out near 100.
lit_level=80

# The mean grey level (0-255) of a region of a screenshot.
region_mean() {  # FILE X Y W H
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -colorspace Gray -format '%[fx:int(255*mean)]' info:
}

e2e_finish() {
  if [[ $e2e_failures -eq 0 ]]; then echo "e2e: all checks passed"; return 0; fi
  echo "e2e: $e2e_failures checks failed"
  echo "--- program output"; cat "$e2e_tmp/program.log" 2>/dev/null || true
  return 1
}

# Drags the face (window FACE at FX,FY, FW x FH) by its point GX,GY in five
# steps of DX,DY; each step waits for the window to follow the pointer.
drag_face() {
  local face=$1 fx=$2 fy=$3 fw=$4 fh=$5 gx=$6 gy=$7 dx=$8 dy=$9 step
  xdotool mousemove $((fx + gx)) $((fy + gy)) mousedown 1
  for step in 1 2 3 4 5; do
    xdotool mousemove $((fx + gx + step * dx)) $((fy + gy + step * dy))
    wait_until 3 window_at "$face" $((fx + step * dx)) $((fy + step * dy)) "$fw" "$fh" || break
  done
  xdotool mouseup 1
}
