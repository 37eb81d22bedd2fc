#!/usr/bin/env bash
# usage: check_install.sh CMAKE BUILD_DIR PROGRAM APP_ID VERSION ICON_SIZE...
set -euo pipefail
cmake=$1 build=$2 program=$3 app_id=$4 version=$5
sizes=${*:6}

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

status=0
fail() { echo "FAIL: $*"; status=1; }

desktop=share/applications/$app_id.desktop
metainfo=share/metainfo/$app_id.metainfo.xml
mime=share/mime/packages/$app_id.xml

man_page=share/man/man1/$program.1.gz
changelog=share/doc/$program/changelog.gz

# Exactly these files, nothing more (no test programs, static libraries or headers).
expected=("bin/$program" "$desktop" "$metainfo" "$mime" "$man_page" "$changelog" "share/doc/$program/copyright")
for s in $sizes; do expected+=("share/icons/hicolor/${s}x${s}/apps/$app_id.png"); done
if ! diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort); then
  fail "installed files differ from the expected list (< expected, > installed)"
fi

[ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"

# Each icon is a PNG of its folder's size.
for s in $sizes; do
  png=$prefix/share/icons/hicolor/${s}x${s}/apps/$app_id.png
  [ -f "$png" ] || continue
  read -r -a b < <(od -An -v -w24 -tu1 -N24 "$png")
  signature="${b[*]:0:8}"
  width=$(( (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19] ))
  height=$(( (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23] ))
  [ "$signature" = "137 80 78 71 13 10 26 10" ] || fail "$png is not a PNG"
  [ "$width"x"$height" = "$s"x"$s" ] || fail "$png is ${width}x$height, not ${s}x$s"
done

# The desktop entry starts the installed program and names the installed icon;
# the AppStream file points at the desktop entry and carries the current version.
if [ -f "$prefix/$desktop" ]; then
  exec_line=$(sed -n 's/^Exec=//p' "$prefix/$desktop")
  icon=$(sed -n 's/^Icon=//p' "$prefix/$desktop")
  [ -x "$prefix/bin/${exec_line%% *}" ] || fail "Exec=$exec_line is not an installed program"
  [ "$icon" = "$app_id" ] || fail "Icon=$icon is not the installed icon $app_id"
fi
if [ -f "$prefix/$metainfo" ]; then
  grep -q "<id>$app_id</id>" "$prefix/$metainfo" || fail "metainfo id is not $app_id"
  grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$prefix/$metainfo" \
    || fail "metainfo does not launch $app_id.desktop"
  newest=$(grep -o '<release version="[^"]*"' "$prefix/$metainfo" | head -n 1 | cut -d'"' -f2)
  [ "$newest" = "$version" ] || fail "newest release in the metainfo is $newest, the program is $version"
fi

# The row files' type: the desktop entry opens it with the program, the AppStream file names
# it, and a MIME database made from the installed file alone gives it the glob *.kurvo.
grep -qx 'MimeType=application/x-kurvo;' "$prefix/$desktop" || fail "the desktop entry does not open application/x-kurvo"
grep -q '<mediatype>application/x-kurvo</mediatype>' "$prefix/$metainfo" || fail "metainfo does not provide application/x-kurvo"
if [ -f "$prefix/$mime" ]; then
  if command -v xmllint >/dev/null; then
    xmllint --noout "$prefix/$mime" || fail "$mime is not well-formed XML"
  else
    echo "xmllint not installed: $mime not checked as XML"
  fi
  if command -v update-mime-database >/dev/null; then
    database=$(mktemp -d)
    mkdir -p "$database/mime/packages"
    cp "$prefix/$mime" "$database/mime/packages/"
    # It names any element it does not know, and any file it cannot read, on standard error.
    notes=$(XDG_DATA_HOME="$database" XDG_DATA_DIRS="$database" update-mime-database "$database/mime" 2>&1 >/dev/null)
    [ -z "$notes" ] || fail "update-mime-database: $notes"
    grep -qx '50:application/x-kurvo:\*.kurvo' "$database/mime/globs2" || fail "*.kurvo does not resolve to application/x-kurvo"
    grep -q '<comment>Kurvo rows</comment>' "$database/mime/application/x-kurvo.xml" \
      || fail "application/x-kurvo has no comment \"Kurvo rows\""
    rm -rf "$database"
  else
    echo "update-mime-database not installed: $mime not checked"
  fi
fi

# The newest changelog entry is the program's version; the manual page reads without a
# warning.
if [ -f "$prefix/$changelog" ]; then
  newest=$(gzip -dc "$prefix/$changelog" | head -n 1 | sed -n 's/^[^ ]* (\([^)]*\)).*/\1/p')
  [ "$newest" = "$version" ] || fail "newest changelog entry is ${newest:-missing}, the program is $version"
fi
if [ -f "$prefix/$man_page" ] && command -v man >/dev/null; then
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$prefix/$man_page" 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || fail "the manual page: $warnings"
fi

# The validators the desktop and the software centres use, when they are installed.
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/$desktop" || fail "desktop-file-validate"
else
  echo "desktop-file-validate not installed: desktop entry not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/$metainfo" || fail "appstreamcli validate"
else
  echo "appstreamcli not installed: AppStream file not validated"
fi

exit $status
