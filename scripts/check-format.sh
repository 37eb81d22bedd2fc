#!/usr/bin/env bash
# Fails when a C++ file of the repository is not as .clang-format lays it out, naming each
# place. The version is pinned: clang-format 14, which scripts/install-deps.sh installs, since
# other versions lay out some constructs differently.
set -euo pipefail
cd "$(dirname "$0")/.."
format=clang-format-14
if ! command -v "$format" >/dev/null; then
  echo "$format not found: run scripts/install-deps.sh" >&2
  exit 1
fi
git ls-files -z '*.cpp' '*.h' | xargs -0 "$format" --dry-run --Werror
