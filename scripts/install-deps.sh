#!/usr/bin/env bash
# Installs the Debian packages Kurvo needs to build, test, package and run, or with
#   --windows   the MinGW-w64 compiler and Wine of the Windows registry check,
#   NAME...     the packages named.
# Does nothing when every package is already present.
set -euo pipefail

case "${1:-}" in
  "")
    packages=(
      build-essential cmake ninja-build pkg-config
      qt6-base-dev qt6-base-dev-tools libgl-dev
      libgtest-dev libgmock-dev googletest libbenchmark-dev libmuparser-dev
      clang libclang-rt-dev
      fonts-wine fonts-dejavu-core
      xvfb xauth
      desktop-file-utils appstream
      dpkg-dev file lintian
    ) ;;
  --windows) packages=(g++-mingw-w64-x86-64-posix wine64) ;;
  *) packages=("$@") ;;
esac

# One query for all of them: a package dpkg does not know is missing too.
installed=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${packages[@]}" 2>/dev/null | awk '$1 == "ii" {print $2}' || true)
missing=()
for p in "${packages[@]}"; do
  grep -qxF "$p" <<<"$installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
# Through sudo too, so that apt asks nothing and debconf does not warn.
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
