# Shared by the install tests: the installed program, started the way a
# launcher starts it. Sourced after tests/e2e/e2e_lib.sh.

# The command line works without any display.
contains() { [[ "$1" == *"$2"* ]]; }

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
  export XDG_DATA_HOME="$e2e_tmp/data"
  (cd "$home" && exec env PATH="$opener:$PATH" "$program" >"$e2e_tmp/program.out" 2>"$e2e_tmp/program.log") &
  program_pid=$!
  e2e_pids+=("$program_pid")

  local splash
  splash=$(wait_window "About Zelvora...")
  check "the splash window comes up" test -n "$splash"
  [[ -n "$splash" ]] || return 0
  # With the splash window up and the sound stream listed, start-up has gone
  # through; the face must not be on the screen by then.
  local inputs
  stream_named() { inputs=$(pactl list sink-inputs 2>/dev/null); grep -q 'application.name = "Zelvora Simulator"' <<<"$inputs"; }
  check "the sound stream is named after the program" wait_until 10 stream_named
  local shown clients
  shown=$(xdotool search --onlyvisible --class zelvora 2>/dev/null | sort -u)
  check "before PLAY only the splash window is on the screen ($(echo $shown))" test "$shown" = "$splash"
  if [[ -n "${e2e_window_manager:-}" ]]; then
    clients=$(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*' | wc -l)
    check "the window manager lists one window, the splash ($clients)" test "$clients" -eq 1
  fi
  check "the splash window carries the program's icon" wait_until 5 bash -c "xprop -id $splash _NET_WM_ICON | grep -q 'Icon (32 x 32)'"

  check "the sound stream has the game role" grep -q 'media.role = "game"' <<<"$inputs"
  check "the sound stream has the program's icon" grep -q "application.icon_name = \"$ZELVORA_EXPECTED_APP_ID\"" <<<"$inputs"

  xdotool windowfocus --sync "$splash" 2>/dev/null || true
  xdotool key Return
  local face
  face=$(wait_window "Zelvora Simulator")
  check "Return on the splash window presses PLAY" test -n "$face"
  [[ -n "$face" ]] || return 0
  read -r fx fy fw fh < <(window_geometry "$face")
  check "PLAY shows the face at the centre ($fx,$fy ${fw}x$fh)" test "$fx" -eq 360 -a "$fy" -eq 292 -a "$fw" -eq 559
  # Keys go to the window with the focus: the face, once the click has given it.
  xdotool mousemove $((fx + 30)) $((fy + 400)) click 1
  wait_for 3 window_has_focus "$face"
  xdotool key --window "$face" F2
  wait_for 5 file_filled "$e2e_tmp/opened"
  check "F2 opens the installed read-me ($(cat "$e2e_tmp/opened" 2>/dev/null))" \
    grep -qx "file://$readme" "$e2e_tmp/opened"
  # The window goes between the key's press and its release, so xdotool may
  # complain; whether the key worked is the check below.
  xdotool key --window "$face" Escape 2>/dev/null || true
  check "Esc ends the program" wait_until 5 process_ended "$program_pid"
  check "nothing was written on standard error" test ! -s "$e2e_tmp/program.log"
  [[ -s "$e2e_tmp/program.log" ]] && { echo "--- standard error"; cat "$e2e_tmp/program.log"; }
  return 0
}

start_window_manager() {
  openbox --sm-disable >"$e2e_tmp/openbox.log" 2>&1 &
  e2e_pids+=($!)
  e2e_window_manager=openbox
  window_manager_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  wait_until 10 window_manager_up && return 0
  echo "openbox did not start"; cat "$e2e_tmp/openbox.log"; return 1
}
