#!/usr/bin/env bash
# Runs commands, one after the other, against one private PulseAudio server
# whose only output is a null sink, so real audio can be played and recorded
# without a sound card and without touching anyone's own sound server. The
# server is always ended and its folder removed, whatever the commands do.
#
# Usage: run_with_private_pulse.sh COMMAND [ARGS...] [--then COMMAND [ARGS...]]...
# Each command sees PULSE_SERVER pointing at the private server and
# ZELVORA_NULL_SINK naming the null sink (its monitor is "$ZELVORA_NULL_SINK.monitor").
# ZELVORA_PULSE_RESTART is a command that starts the same server again, in
# the background, for a test of a server that comes back after its loss.
# The first that fails ends the run with its status; a command that takes the
# server down (to test its loss) belongs last.
# ZELVORA_PULSE_COMMAND_TIMEOUT (seconds, default 120) bounds each command.
set -u

if [ $# -lt 1 ]; then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi
for tool in pulseaudio pactl; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is not installed (Debian packages pulseaudio and pulseaudio-utils)" >&2
    exit 1
  fi
done

dir=$(mktemp -d "${TMPDIR:-/tmp}/zelvora-pulse.XXXXXX") || exit 1
server_pid=""

stop_server() {
  server_pid=$(cat "$dir/server.pid" 2>/dev/null)
  if [ -n "$server_pid" ] && kill -0 "$server_pid" 2>/dev/null; then
    kill -TERM "$server_pid" 2>/dev/null
    for _ in $(seq 50); do
      kill -0 "$server_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
  fi
  server_pid=""
}
cleanup() {
  stop_server
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

mkdir -p "$dir/runtime" "$dir/home/.config"
chmod 700 "$dir/runtime"
export XDG_RUNTIME_DIR="$dir/runtime"
export HOME="$dir/home"
export XDG_CONFIG_HOME="$dir/home/.config"
unset PULSE_SERVER PULSE_SINK PULSE_SOURCE
socket="$dir/runtime/native"
sink=zelvora_null

server_command=(pulseaudio -n --daemonize=no --exit-idle-time=-1 --system=false
  --use-pid-file=no --realtime=no --high-priority=no
  --log-target="file:$dir/server.log"
  -L "module-native-protocol-unix socket=$socket auth-anonymous=1"
  -L "module-null-sink sink_name=$sink")
# --pdeathsig: should this script itself be killed outright, the server goes too.
setpriv --pdeathsig KILL -- "${server_command[@]}" </dev/null >/dev/null 2>&1 &
server_pid=$!
echo "$server_pid" >"$dir/server.pid"
# A server started again lives on after the command that starts it; its pid
# goes to the same file, so that the end of this script ends it too.
{
  printf '%q ' "${server_command[@]}"
  echo '</dev/null >/dev/null 2>&1 &'
  echo "echo \$! >$(printf %q "$dir/server.pid")"
} >"$dir/restart-server.sh"

ready=no
for _ in $(seq 100); do
  if ! kill -0 "$server_pid" 2>/dev/null; then
    break
  fi
  if [ -S "$socket" ] && pactl -s "unix:$socket" info >/dev/null 2>&1; then
    ready=yes
    break
  fi
  sleep 0.1
done
if [ "$ready" != yes ]; then
  echo "the private PulseAudio server did not start; its log:" >&2
  cat "$dir/server.log" >&2 2>/dev/null
  exit 1
fi

export PULSE_SERVER="unix:$socket"
export ZELVORA_NULL_SINK="$sink"
export ZELVORA_PULSE_SERVER_PID="$server_pid"
export ZELVORA_PULSE_RESTART="bash $dir/restart-server.sh"
run_one() {
  # Should this script be killed outright, timeout is told to end the command too.
  setpriv --pdeathsig TERM -- timeout --kill-after=5 "${ZELVORA_PULSE_COMMAND_TIMEOUT:-120}" "$@"
  local status=$?
  if [ "$status" -eq 124 ]; then
    echo "the command did not finish within ${ZELVORA_PULSE_COMMAND_TIMEOUT:-120} s" >&2
  fi
  return "$status"
}
command=()
for arg in "$@" --then; do
  if [ "$arg" = --then ]; then
    run_one "${command[@]}" || exit $?
    command=()
  else
    command+=("$arg")
  fi
done
exit 0
