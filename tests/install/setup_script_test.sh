#!/usr/bin/env bash
# scripts/setup.sh against stand-ins for apt-get, dpkg-query and sudo: what
# each command asks apt for, and that a plan removing any installed package
# is refused before anything is installed.
# Usage: setup_script_test.sh SOURCE_DIR
set -uo pipefail
setup="$1/scripts/setup.sh"
tmp=$(mktemp -d /tmp/zelvora-setup.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
failures=0
check() { local what=$1; shift; if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi; }

mkdir -p "$tmp/bin"
# Nothing is installed; apt's plan removes what STUB_REMOVES names.
cat >"$tmp/bin/dpkg-query" <<'STUB'
#!/bin/sh
exit 1
STUB
cat >"$tmp/bin/apt-get" <<'STUB'
#!/bin/sh
echo "apt-get $*" >>"$STUB_LOG"
case " $* " in
  *" -s "*) for p in $STUB_REMOVES; do echo "Remv $p [1.0]"; done; echo "Inst something (1.0)" ;;
esac
exit 0
STUB
cat >"$tmp/bin/sudo" <<'STUB'
#!/bin/sh
exec "$@"
STUB
chmod +x "$tmp/bin"/*

run_setup() {  # MODE REMOVES -> status; the calls in $tmp/log
  : >"$tmp/log"
  PATH="$tmp/bin:$PATH" STUB_LOG="$tmp/log" STUB_REMOVES="$2" bash "$setup" "$1" >"$tmp/out" 2>&1
}
installs() { grep -v -- ' -s ' "$tmp/log" | grep ' install '; }

run_setup run ""; status=$?
check "the run command installs what is missing ($status)" test "$status" -eq 0
check "it installs without recommended extras" bash -c "grep ' install ' '$tmp/log' | grep -v -- ' -s ' | grep -q -- '--no-install-recommends'"
run_list=$(installs)
check "the run list has SDL2, the audio output, with its headers" grep -qw libsdl2-dev <<<"$run_list"
check "the run list has no Qt Multimedia and no sound server client of its own" \
  bash -c "! grep -qwE 'qt6-multimedia-dev|libpulse-dev' <<<'$run_list'"
check "the run list has no sound server" bash -c "! grep -qwE 'pulseaudio|pipewire|pipewire-pulse' <<<'$run_list'"
check "the run list has no test tool" bash -c "! grep -qwE 'xvfb|xdotool|libgtest-dev|lintian|imagemagick' <<<'$run_list'"

run_setup test ""; status=$?
test_list=$(installs)
check "the test command installs the test tools too ($status)" \
  bash -c "[[ $status -eq 0 ]] && grep -qw pulseaudio <<<'$test_list' && grep -qw xvfb <<<'$test_list' && grep -qw libsdl2-dev <<<'$test_list'"

run_setup test "pipewire-audio"; status=$?
check "a plan that removes a package is refused ($status)" test "$status" -eq 1
check "the refusal names the package" grep -q '^  pipewire-audio$' "$tmp/out"
check "nothing is installed after the refusal" bash -c "! grep -v -- ' -s ' '$tmp/log' | grep -q ' install '"

[[ $failures -eq 0 ]] || { echo "--- last output"; cat "$tmp/out"; exit 1; }
