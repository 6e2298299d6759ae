#!/usr/bin/env bash
# check-package.sh PACKAGE BUILD_DIR: the checks of `scripts/package --check`.
set -euo pipefail
source "$(dirname "$0")/common.sh"
package="$1"
build_dir="$2"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/bramlo-package.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

say "The package holds what cmake --install lays out"
DESTDIR="$scratch/install" cmake --install "$build_dir" --prefix /usr >/dev/null
(cd "$scratch/install" && find . -type f | sed 's|^\./||' | sort) >"$scratch/installed"
dpkg-deb --fsys-tarfile "$package" | tar -t | grep -v '/$' | sed 's|^\./||' | sort >"$scratch/packaged"
if ! diff -u "$scratch/installed" "$scratch/packaged"; then
  echo "the package's files differ from the install's (- install, + package)" >&2
  exit 1
fi
for file in usr/bin/bramlo usr/bin/bramlo-notify usr/share/applications/bramlo.desktop \
  usr/share/bramlo/Buddies/dav-idle.png usr/share/icons/hicolor/symbolic/apps/bramlo-symbolic.svg; do
  grep -Fxq "$file" "$scratch/packaged" || { echo "the package lacks $file" >&2; exit 1; }
done

say "lintian"
# Warnings are shown; an error fails.
lintian --fail-on error "$package" 2> >(grep -v 'running with root privileges' >&2)

# apt_get asks sudo when not root: only where it asks nothing.
if [ "$(id -u)" -ne 0 ] && ! { command -v sudo >/dev/null && sudo -n true 2>/dev/null; }; then
  say "Not installing the package: that needs root or password-less sudo"
  exit 0
fi

say "apt-get install $(basename "$package")"
installed_before=false
dpkg-query -W -f='${Status}' bramlo 2>/dev/null | grep -q '^install ok installed$' && installed_before=true
remove() {
  $installed_before || apt_get remove -y -qq bramlo >/dev/null || true
  rm -rf "$scratch"
}
trap remove EXIT
# Every dependency came with the build's packages; the recommended ones are
# left out, so the install needs no package lists.
apt_get install -y -qq --no-install-recommends "$package" >/dev/null

say "The installed bramlo starts and shows its tray item"
fakes="$build_dir/tests/desktop/fakes/bramlo-fake-desktop"
"$BRAMLO_ROOT/scripts/with-desktop" --fakes "$fakes" --only "notifications watcher systemd portal logind" \
  "$BRAMLO_ROOT/scripts/lib/shows-tray-item.sh" /usr/bin/bramlo
say "The package installs and starts"
