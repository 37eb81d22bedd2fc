#!/usr/bin/env bash
# Installs the Debian packages Kurvo needs to build, test, package and run, or with
#   --windows   the MinGW-w64 compiler and Wine of the Windows registry check,
#   NAME...     the packages named.
# Does nothing when every package is already present. Says in one line what it installs;
# apt's output goes to install-deps.log in the build folder the packages serve (build/, or
# build-windows/ with --windows), and its end is shown when apt fails.
set -euo pipefail
cd "$(dirname "$0")/.."
log=build/install-deps.log

case "${1:-}" in
  "")
    packages=(
      build-essential cmake ninja-build pkg-config
      qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
      libgtest-dev libgmock-dev googletest libbenchmark-dev libmuparser-dev
      clang libclang-rt-dev clang-format-14
      fonts-wine fonts-dejavu-core
      xvfb xauth
      desktop-file-utils appstream shared-mime-info libxml2-utils
      dpkg-dev file lintian
    ) ;;
  --windows)
    packages=(g++-mingw-w64-x86-64-posix wine64)
    log=build-windows/install-deps.log ;;
  *) packages=("$@") ;;
esac

# One query for all of them: a package dpkg does not know is missing too.
installed=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${packages[@]}" 2>/dev/null | awk '$1 == "ii" {print $2}' || true)
missing=()
for p in "${packages[@]}"; do
  grep -qxF "$p" <<<"$installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "== Packages: installing the missing Debian packages (${missing[*]}); apt's output in $log"
mkdir -p "$(dirname "$log")"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
# Through sudo too, so that apt asks nothing and debconf does not warn.
if ! { "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  tail -n 20 "$log" >&2
  echo "installing the packages failed; apt's whole output is in $log" >&2
  exit 1
fi
