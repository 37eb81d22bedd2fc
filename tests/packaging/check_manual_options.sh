#!/usr/bin/env bash
# usage: check_manual_options.sh PROGRAM MANUAL_SOURCE
# The manual page names the options that `PROGRAM --help` lists, in the same order: in its
# SYNOPSIS as the usage lines do, in OPTIONS as the option list does.
set -euo pipefail
program=$1 manual=$2

help=$("$program" --help)
status=0

# The options named in some text, one a line; "--" alone too.
names() { grep -oE -- '--[a-z]*' || true; }

# The manual's source with its dashes as typed.
section() { sed -n "/^\.SH $1\$/,/^\.SH /p" "$manual" | sed '$d' | sed 's/\\-/-/g'; }

help_usage=$(sed -n '/^Usage:/,/^$/p' <<<"$help" | names)
manual_usage=$(section SYNOPSIS | grep -v '^\.SH' | names)
# An entry of the option list: the names before its text, or the whole line when the text
# starts below.
help_options=$(sed -n '/^Options:/,/^$/p' <<<"$help" | grep -E '^  -' | sed -E 's/^  (.*[^ ])  +.*$/\1/' | names)
manual_options=$(section OPTIONS | grep -A1 '^\.TP' | grep -vE '^(\.TP|--)$' | names)

compare() {
  if ! diff <(echo "$2") <(echo "$3") >/dev/null; then
    echo "FAIL: the manual's $1 does not name the options of --help in their order (< --help, > manual):"
    diff <(echo "$2") <(echo "$3") || true
    status=1
  fi
}
compare SYNOPSIS "$help_usage" "$manual_usage"
compare OPTIONS "$help_options" "$manual_options"
[ -n "$help_options" ] || { echo "FAIL: no options found in --help"; status=1; }
exit $status
