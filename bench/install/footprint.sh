#!/usr/bin/env bash
# What installing the program's Debian package brings onto a clean Debian 12:
# the package made from a build folder (cpack) is installed with
# `apt-get install --no-install-recommends` into a minimal root made by
# debootstrap, and the packages apt installed and the disk space they take
# are printed, the largest first.
#
#   bench/install/footprint.sh [BUILD-FOLDER]     (default: build)
#
# Needs root (debootstrap and chroot), debootstrap (installed when missing)
# and Debian's package mirror. The root is made in a temporary folder and
# removed afterwards; ZELVORA_BENCH_KEEP=1 keeps it.
set -euo pipefail

here=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
mirror=${ZELVORA_DEBIAN_MIRROR:-http://deb.debian.org/debian}

if [[ $(id -u) -ne 0 ]]; then
  echo "footprint: run as root: debootstrap and chroot need it" >&2
  exit 2
fi
if ! command -v debootstrap >/dev/null && [[ ! -x /usr/sbin/debootstrap ]]; then
  apt-get install -y -qq --no-install-recommends debootstrap >/dev/null
fi

work=$(mktemp -d /var/tmp/zelvora-footprint.XXXXXX)
root="$work/root"
cleanup() {
  # The root's /proc is never mounted here, so removing it touches nothing
  # outside the folder.
  if [[ "${ZELVORA_BENCH_KEEP:-}" == 1 ]]; then echo "kept in $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package") >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; exit 1; }
deb=$(ls "$work"/package/*.deb)

/usr/sbin/debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
  { tail -20 "$work/debootstrap.log" >&2; exit 1; }
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"
chroot "$root" apt-get update -qq >/dev/null
before=$(chroot "$root" dpkg-query -W -f='${Package}\n' | sort)
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
  "/tmp/$(basename "$deb")" >"$work/install.log" 2>&1 || { tail -20 "$work/install.log" >&2; exit 1; }
after=$(chroot "$root" dpkg-query -W -f='${Package}\n' | sort)
added=$(comm -13 <(echo "$before") <(echo "$after"))

count=$(wc -l <<<"$added")
# Installed-Size is in KiB.
sizes=$(chroot "$root" dpkg-query -W -f='${Installed-Size} ${Package}\n' $added | sort -rn)
kib=$(awk '{ s += $1 } END { print s }' <<<"$sizes")
said=$(grep -o 'After this operation, .* of additional disk space will be used' "$work/install.log" || true)

echo "package:   $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB)"
echo "footprint: $count packages installed (the program's own among them), $((kib / 1024)) MiB ($((kib * 1024 / 1000000)) MB) by their installed sizes"
[[ -n "$said" ]] && echo "           apt: $said"
echo "largest:"
head -n 12 <<<"$sizes" | awk '{ printf "  %8.1f MiB  %s\n", $1 / 1024, $2 }'
echo "the package's own dependencies: $(dpkg-deb --field "$deb" Depends)"
