#!/usr/bin/env bash
# `cpack -G DEB`: the package, lintian's verdict on it, and the program
# unpacked into a temporary root and started from an empty folder.
# Usage: deb_package_test.sh BUILD_DIR
source "$(dirname "$0")/../e2e/e2e_lib.sh"
source "$(dirname "$0")/installed_program.sh"
build=$1

(cd "$e2e_tmp" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$e2e_tmp/package") >"$e2e_tmp/cpack.log" 2>&1 ||
  { cat "$e2e_tmp/cpack.log"; fail "cpack -G DEB"; e2e_finish; exit 1; }
deb=$(ls "$e2e_tmp"/package/zelvora_*.deb)
echo "package: $(basename "$deb")"

# Reproducible: the files carry the last commit's time, not the build's, and
# a second package of the same build is the same, byte for byte.
commit_time=$(git -C "$(dirname "$0")" log -1 --format=%ct 2>/dev/null || true)
if [[ -n "$commit_time" ]]; then
  stamp=$(TZ=UTC date -d "@$commit_time" '+%Y-%m-%d %H:%M')
  other_dates=$(TZ=UTC dpkg-deb --contents "$deb" | grep -vc " $stamp " || true)
  check "every file in the package carries the last commit's time, $stamp ($other_dates others)" test "$other_dates" -eq 0
fi
(cd "$e2e_tmp" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$e2e_tmp/again") >"$e2e_tmp/cpack-again.log" 2>&1 ||
  fail "cpack -G DEB a second time"
check "a second package of the same build is the same, byte for byte" cmp "$deb" "$e2e_tmp"/again/zelvora_*.deb

fields=$(dpkg-deb --field "$deb" Package Version Architecture Section Depends)
echo "$fields"
check "the package depends on the Qt libraries it links" grep -q 'libqt6widgets6' <<<"$fields"
check "the package depends on the X11 platform plugin" grep -q 'qt6-qpa-plugins' <<<"$fields"
check "the package depends on SDL2, its audio output" grep -q 'libsdl2-2.0-0' <<<"$fields"
check "the package depends on no Qt Multimedia" bash -c "! grep -qi 'multimedia' <<<'$fields'"
check "the package depends on no sound server client of its own" bash -c "! grep -qE 'libpulse' <<<'$fields'"
check "the package is in the games section" grep -qx 'Section: games' <<<"$fields"
contents=$(dpkg-deb --contents "$deb")
check "the package holds the copyright file" grep -q ' ./usr/share/doc/zelvora/copyright$' <<<"$contents"
check "the package holds the changelog" grep -q ' ./usr/share/doc/zelvora/changelog.gz$' <<<"$contents"
not_root=$(awk '$2 != "root/root"' <<<"$contents" | wc -l)
check "the package's files belong to root ($not_root others)" test "$not_root" -eq 0

# Errors fail; each warning left is either fixed or overridden with a reason.
# Its status only repeats the tags, which the checks read one kind at a time.
lintian_status=0
lintian --tag-display-limit 0 "$deb" >"$e2e_tmp/lintian.log" 2>&1 || lintian_status=$?
echo "lintian ended with status $lintian_status"
cat "$e2e_tmp/lintian.log"
check "lintian finds no errors" bash -c "! grep -q '^E: ' '$e2e_tmp/lintian.log'"
check "lintian finds no warnings" bash -c "! grep -q '^W: ' '$e2e_tmp/lintian.log'"

root="$e2e_tmp/root"
dpkg-deb -x "$deb" "$root"
check "the program is stripped" bash -c "file '$root/usr/games/zelvora' | grep -q ', stripped'"
check_command_line "$root/usr/games/zelvora"
start_x
start_sound
check_installed_start "$root/usr/games/zelvora" "$root/usr/share/games/zelvora/readme.txt"

e2e_finish
