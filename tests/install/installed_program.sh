# Shared by the install tests: the installed program, started the way a
# launcher starts it. Sourced after tests/e2e/e2e_lib.sh.

# The command line works without any display.
contains() { [[ "$1" == *"$2"* ]]; }

# A shown window by its exact title. Windows come and go meanwhile, which can
# make a single search fail, so it is asked again until the time is up.
find_window() {  # TITLE -> window id
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1) || true
    [[ -n "$id" ]] && break
    sleep 0.1
  done
  echo "$id"
}

check_command_line() {  # PROGRAM
  local program=$1 out status
  status=0; out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version 2>&1) || status=$?
  check "--version prints the version ($status: $out)" test "$status" -eq 0 -a "$out" = "Zelvora Simulator $ZELVORA_EXPECTED_VERSION"
  status=0; out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --help 2>&1) || status=$?
  check "--help ends with status 0 ($status)" test "$status" -eq 0
  check "--help lists --version" contains "$out" "--version"
  status=0; out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --no-such-option 2>&1) || status=$?
  check "an unknown option ends with status 2 ($status)" test "$status" -eq 2
  check "an unknown option is named in the message ($out)" contains "$out" "no-such-option"
}

# Starts PROGRAM from an empty folder under the window manager already
# running, with a private sound server and a stand-in for the desktop's open
# action that notes what it is asked to open. Checks what a user sees before
# and after PLAY, F2's read-me, the sound stream's name, and a clean exit.
check_installed_start() {  # PROGRAM EXPECTED_README
  local program=$1 readme=$2
  local home="$e2e_tmp/home" opener="$e2e_tmp/opener"
  mkdir -p "$home" "$opener"
  cat >"$opener/xdg-open" <<OPEN
#!/bin/sh
echo "\$1" >>"$e2e_tmp/opened"
OPEN
  chmod +x "$opener/xdg-open"
  export XDG_CONFIG_HOME="$e2e_tmp/config"
  (cd "$home" && exec env PATH="$opener:$PATH" "$program" >"$e2e_tmp/program.out" 2>"$e2e_tmp/program.log") &
  program_pid=$!
  e2e_pids+=("$program_pid")

  local splash
  splash=$(find_window "About Zelvora...")
  check "the splash window comes up" test -n "$splash"
  [[ -n "$splash" ]] || return 0
  sleep 0.5
  local shown clients
  shown=$(xdotool search --onlyvisible --class zelvora 2>/dev/null | sort -u)
  check "before PLAY only the splash window is on the screen ($(echo $shown))" test "$shown" = "$splash"
  if [[ -n "${e2e_window_manager:-}" ]]; then
    clients=$(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*' | wc -l)
    check "the window manager lists one window, the splash ($clients)" test "$clients" -eq 1
  fi
  check "the splash window carries the program's icon" bash -c "xprop -id $splash _NET_WM_ICON | grep -q 'Icon (32 x 32)'"

  local inputs
  inputs=$(pactl list sink-inputs 2>/dev/null)
  check "the sound stream is named after the program" grep -q 'application.name = "Zelvora Simulator"' <<<"$inputs"
  check "the sound stream has the game role" grep -q 'media.role = "game"' <<<"$inputs"
  check "the sound stream has the program's icon" grep -q "application.icon_name = \"$ZELVORA_EXPECTED_APP_ID\"" <<<"$inputs"

  xdotool windowfocus --sync "$splash" 2>/dev/null || true
  xdotool key Return
  local face
  face=$(find_window "Zelvora Simulator")
  check "Return on the splash window presses PLAY" test -n "$face"
  [[ -n "$face" ]] || return 0
  read -r fx fy fw fh < <(window_geometry "$face")
  check "PLAY shows the face at the centre ($fx,$fy ${fw}x$fh)" test "$fx" -eq 360 -a "$fy" -eq 292 -a "$fw" -eq 559
  # Keys go to the window with the focus: the face, once the click has given it.
  xdotool mousemove $((fx + 30)) $((fy + 400)) click 1
  for _ in $(seq 30); do [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$face" ]] && break; sleep 0.1; done
  xdotool key --window "$face" F2
  for _ in $(seq 30); do [[ -s "$e2e_tmp/opened" ]] && break; sleep 0.1; done
  check "F2 opens the installed read-me ($(cat "$e2e_tmp/opened" 2>/dev/null))" \
    grep -qx "file://$readme" "$e2e_tmp/opened"
  xdotool key --window "$face" Escape 2>/dev/null || true
  for _ in $(seq 50); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
  check "Esc ends the program" bash -c "! kill -0 $program_pid 2>/dev/null"
  check "nothing was written on standard error" test ! -s "$e2e_tmp/program.log"
  [[ -s "$e2e_tmp/program.log" ]] && { echo "--- standard error"; cat "$e2e_tmp/program.log"; }
  return 0
}

start_window_manager() {
  openbox --sm-disable >"$e2e_tmp/openbox.log" 2>&1 &
  e2e_pids+=($!)
  e2e_window_manager=openbox
  for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0; sleep 0.05; done
  echo "openbox did not start"; cat "$e2e_tmp/openbox.log"; return 1
}
