# Shared by the scripts in scripts/: package installation and the build folders.
# Sourced, not run.

BRAMLO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# Debian 12 packages the build needs.
BRAMLO_BUILD_PACKAGES=(
  cmake ninja-build g++ pkg-config tzdata
  libgtest-dev libgmock-dev libbenchmark-dev
  libhowardhinnant-date-dev nlohmann-json3-dev libicu-dev
  qt6-base-dev qt6-base-dev-tools libqt6svg6 qt6-svg-dev
  libx11-dev libxext-dev libxss-dev libxcb1-dev libxcb-screensaver0-dev
  libxcb-keysyms1-dev libxcb-shape0-dev libsystemd-dev libglib2.0-dev
  fonts-inter fonts-noto-color-emoji dpkg-dev
)

# Extra packages for the tests: a headless X server, D-Bus, input simulation,
# clang for the fuzz targets, valgrind for the memcheck tests, lintian for the
# package.
BRAMLO_TEST_PACKAGES=(
  xvfb xauth xdotool x11-utils dbus dbus-x11 clang libclang-rt-14-dev
  openbox xcompmgr dunst trayer at-spi2-core python3-pyatspi imagemagick
  libglib2.0-bin desktop-file-utils valgrind lintian
  xfconf xfwm4 xfce4-panel xfce4-notifyd dconf-service gsettings-desktop-schemas
)

# debian_flags: sets BRAMLO_DEBIAN_FLAGS to Debian's packaging flags (hardening,
# fortify, format checks) as CMake options. Asked from the source folder, since
# one of them maps that folder's path; needs dpkg-dev.
debian_flags() {
  flag() { (cd "$BRAMLO_ROOT" && dpkg-buildflags --get "$1"); }
  BRAMLO_DEBIAN_FLAGS=(
    "-DCMAKE_C_FLAGS=$(flag CFLAGS) $(flag CPPFLAGS)"
    "-DCMAKE_CXX_FLAGS=$(flag CXXFLAGS) $(flag CPPFLAGS)"
    "-DCMAKE_EXE_LINKER_FLAGS=$(flag LDFLAGS)"
    "-DCMAKE_SHARED_LINKER_FLAGS=$(flag LDFLAGS)"
  )
}

say() { printf '\033[1m==> %s\033[0m\n' "$*"; }

# Installs whichever of the given packages are missing; quiet and quick when none are.
ensure_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q '^install ok installed$'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  say "Installing ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# configure_build DIR [cmake options...]: configures once, then only builds;
# configures again when a -DNAME=VALUE given here is not what the folder holds
# (an older folder made without an option would otherwise keep going without it).
configure_build() {
  local dir="$1"; shift
  if [ ! -f "$dir/build.ninja" ] || ! cache_holds "$dir/CMakeCache.txt" "$@"; then
    # ccache, where installed, makes rebuilds in a second checkout cheap.
    local launcher=()
    if command -v ccache >/dev/null; then
      launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S "$BRAMLO_ROOT" -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
  fi
}

# cache_holds CACHE [cmake options...]: whether every -DNAME=VALUE is in the cache.
cache_holds() {
  local cache="$1"; shift
  local option name held
  for option in "$@"; do
    [[ "$option" == -D*=* ]] || continue
    name="${option#-D}"; name="${name%%=*}"; name="${name%%:*}"
    held="$(sed -n "s/^${name}\(:[A-Z]*\)\?=//p" "$cache")"
    [ "$held" = "${option#*=}" ] || return 1
  done
}

build() {
  local dir="$1"
  cmake --build "$dir" -j "$(nproc)"
}
