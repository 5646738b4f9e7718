#!/usr/bin/env bash
# `cmake --install` into a fresh prefix: the layout, the validators of the
# desktop entry and the AppStream data, and the installed program, moved to
# another folder and started from an empty folder under a window manager.
# Usage: prefix_install_test.sh BUILD_DIR
source "$(dirname "$0")/../e2e/e2e_lib.sh"
source "$(dirname "$0")/installed_program.sh"
build=$1
id=$ZELVORA_EXPECTED_APP_ID

cmake --install "$build" --prefix "$e2e_tmp/prefix" >"$e2e_tmp/install.log" 2>&1 ||
  { cat "$e2e_tmp/install.log"; fail "cmake --install"; e2e_finish; exit 1; }
# Moved as a whole: the program finds its files relative to itself.
mv "$e2e_tmp/prefix" "$e2e_tmp/moved"
prefix="$e2e_tmp/moved"
data="$prefix/share/games/zelvora"

for file in games/zelvora share/games/zelvora/readme.txt share/games/zelvora/assets/face/Im_Base.jpg \
            share/games/zelvora/assets/shell/Im_Piccina.jpg share/games/zelvora/assets/icon/Zelvora32.png \
            share/games/zelvora/SOUND/START.WAV share/games/zelvora/SOUND/BAR.WAV \
            "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
            share/man/man6/zelvora.6.gz share/doc/zelvora/copyright share/doc/zelvora/changelog.gz \
            "share/icons/hicolor/scalable/apps/$id.svg"; do
  check "installed: $file" test -f "$prefix/$file"
done
for size in 16 22 24 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x$size/apps/$id.png"
  check "icon ${size}x$size is that size" bash -c "[[ \$(identify -format '%wx%h' '$icon' 2>/dev/null) == ${size}x$size ]]"
done
check "the desktop entry passes desktop-file-validate" desktop-file-validate "$prefix/share/applications/$id.desktop"
check "the metainfo passes appstreamcli validate" \
  appstreamcli validate --no-net --explain "$prefix/share/metainfo/$id.metainfo.xml"
check "the manual page reads without warnings" \
  bash -c "[[ -z \$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l '$prefix/share/man/man6/zelvora.6.gz' 2>&1 >/dev/null) ]]"

check_command_line "$prefix/games/zelvora"

start_x
start_sound
start_window_manager
check_installed_start "$prefix/games/zelvora" "$data/readme.txt"

e2e_finish
