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

# apt_get ARGS...: apt-get as root (through sudo when needed), without
# questions. Another package manager at work (a second run's install, an
# unattended upgrade) holds dpkg's locks, the package lists' or the download
# folder's lock for a while: wait for it, up to BRAMLO_APT_LOCK_WAIT seconds
# (10 minutes), saying so, rather than fail at once.
apt_get() {
  local deadline=$((SECONDS + ${BRAMLO_APT_LOCK_WAIT:-600}))
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  local held status said=false
  while :; do
    held="$(package_lock_holder)"
    # apt-get waits without a word when told to be quiet.
    if [ -n "$held" ] && ! $said; then
      printf 'Another package manager is at work (%s): waiting for it, up to %s s\n' "$held" \
        "$((deadline - SECONDS))" >&2
      said=true
    fi
    # apt-get waits for dpkg's locks by itself, but fails at once on the
    # package lists' lock (apt-get update) and the download folder's.
    while [ -n "$(package_lock_holder 'apt/lists|cache/apt/archives')" ]; do
      [ "$SECONDS" -lt "$deadline" ] || break
      sleep 1
    done
    status=0
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
      apt-get -o "DPkg::Lock::Timeout=$((deadline - SECONDS > 0 ? deadline - SECONDS : 0))" "$@" || status=$?
    [ "$status" -eq 0 ] && return 0
    # Failed with a lock held: taken in the moment between, so try again.
    if [ -z "$(package_lock_holder)" ] || [ "$SECONDS" -ge "$deadline" ]; then return "$status"; fi
  done
}

# package_lock_holder [WHICH]: which of the package manager's locks is held,
# and by whom ("/var/lib/dpkg/lock-frontend held by process 812, apt-get");
# nothing when none is, or it can't be told. WHICH narrows the locks to those
# whose path matches it (an extended regular expression).
package_lock_holder() {
  command -v lslocks >/dev/null || return 0
  local locks='^/var/lib/dpkg/lock(-frontend)?$|^/var/lib/apt/lists/lock$|^/var/cache/apt/archives/lock$'
  lslocks --noheadings --raw --output PID,COMMAND,PATH 2>/dev/null |
    awk -v locks="$locks" -v which="${1:-.}" '
      $3 ~ locks && $3 ~ which { print $3 " held by process " $1 ", " $2; exit }'
}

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
  apt_get update -qq
  apt_get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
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
