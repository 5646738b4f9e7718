# Shared set-up of the end-to-end tests: a private X server, a private sound
# server with a null output, and a private configuration folder. Sourced.
set -euo pipefail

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

start_x() {
  local fd_file="$e2e_tmp/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fd_file" 2>"$e2e_tmp/xvfb.log" &
  e2e_pids+=($!)
  for _ in $(seq 100); do [[ -s "$fd_file" ]] && break; sleep 0.05; done
  export DISPLAY=":$(head -n1 "$fd_file")"
}

start_sound() {
  export XDG_RUNTIME_DIR="$e2e_tmp/run"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse.sock"
  HOME="$e2e_tmp" pulseaudio -n --daemonize=no --exit-idle-time=-1 --system=false --disallow-exit \
    -L "module-native-protocol-unix socket=$XDG_RUNTIME_DIR/pulse.sock auth-anonymous=1" \
    -L "module-null-sink sink_name=e2e_sink" -L "module-always-sink" >"$e2e_tmp/pulse.log" 2>&1 &
  e2e_pids+=($!)
  for _ in $(seq 100); do pactl info >/dev/null 2>&1 && return 0; sleep 0.05; done
  echo "the sound server did not start"; cat "$e2e_tmp/pulse.log"; return 1
}

# A copy of the program's folder, so that a test may break its files.
make_run_dir() {
  local bin=$1 dir="$e2e_tmp/program"
  mkdir -p "$dir"
  cp -r "$bin/zelvora" "$bin/assets" "$bin/SOUND" "$bin/readme.txt" "$dir/"
  echo "$dir"
}

start_program() {
  local dir=$1
  export XDG_CONFIG_HOME="$e2e_tmp/config"
  (cd "$dir" && exec ./zelvora >"$e2e_tmp/program.log" 2>&1) &
  program_pid=$!
  e2e_pids+=("$program_pid")
}

wait_window() {  # NAME -> window id
  local id
  id=$(timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | head -n1) || true
  echo "$id"
}

window_geometry() {  # ID -> "X Y W H"
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}'
}

screenshot() { import -window root "$1" 2>/dev/null; }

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
