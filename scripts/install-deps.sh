#!/usr/bin/env bash
# Installs the Debian packages Kurvo needs to build, test, package and run, or with
#   --windows   the MinGW-w64 compiler and Wine of the Windows registry check,
#   NAME...     the packages named.
# Does nothing when every package is already present. Says what it installs and how many
# packages that makes, then a line at least every 20 s while apt runs; apt's output goes to
# install-deps.log in the build folder the packages serve (build/, or build-windows/ with
# --windows), and its end is shown when apt fails.
set -euo pipefail
cd "$(dirname "$0")/.."
log=build/install-deps.log

case "${1:-}" in
  "")
    packages=(
      build-essential cmake ninja-build pkg-config
      qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-svg-dev libgl-dev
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

mkdir -p "$(dirname "$log")"
: >"$log"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)

echo "== Packages: installing the missing Debian packages (${missing[*]}), which takes a few minutes;" \
  "apt's output in $log"

# Runs apt-get through sudo (so that apt asks nothing and debconf does not warn), its output
# in the log. While it runs, says how many packages it installs once apt has counted them,
# and every 20 s how far it is, read from that output.
done_file=$(mktemp)
trap 'rm -f "$done_file"' EXIT
count=
last=$SECONDS
run_apt() {
  local what=$1 from
  shift
  from=$(($(wc -l <"$log") + 1))
  : >"$done_file"
  { "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive stdbuf -oL apt-get "$@" >>"$log" 2>&1
    echo $? >"$done_file"; } &
  while [ ! -s "$done_file" ]; do
    sleep 1
    if [ -z "$count" ]; then
      count=$(tail -n +"$from" "$log" | awk '/ newly installed/ { print $3; exit }')
      [ -z "$count" ] || { echo "   packages to install: $count, those named and what they need"; last=$SECONDS; }
    fi
    if ((SECONDS - last >= 20)); then
      last=$SECONDS
      printf '   %d:%02d  %s\n' $((SECONDS / 60)) $((SECONDS % 60)) \
        "$(tail -n +"$from" "$log" | progress "$what")"
    fi
  done
  wait
  return "$(cat "$done_file")"
}

# What apt's output so far says: the packages fetched, or set up and the one at hand.
progress() {
  awk -v what="$1" -v count="${count:-?}" '
    /^Get:/ { fetched++ }
    /^(Unpacking|Setting up) / { step = $1 == "Setting" ? "setting up " $3 : "unpacking " $2 }
    /^Setting up / { set++ }
    END {
      if (step != "") printf "%s: %d of %s set up, %s\n", what, set, count, step
      else if (fetched) printf "%s: %d of %s fetched\n", what, fetched, count
      else print what
    }'
}

failed() {
  tail -n 20 "$log" >&2
  echo "installing the packages failed; apt's whole output is in $log" >&2
  exit 1
}

# A password, if sudo asks for one, before any line of progress.
[ ${#sudo[@]} -eq 0 ] || sudo -v
run_apt "updating apt's package lists" update -qq || failed
run_apt "installing" install -y --no-install-recommends "${missing[@]}" || failed
echo "   installed in $((SECONDS / 60)) min $((SECONDS % 60)) s"
