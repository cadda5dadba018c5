#!/usr/bin/env bash
# Fails when a C++ source is not formatted by the tree's .clang-format.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
dirs=()
for d in platform foundation engine documents addin forms editor setup tests bench; do
  [ -d "$d" ] && dirs+=("$d")
done
find "${dirs[@]}" \( -name '*.h' -o -name '*.cpp' \) -print0 \
  | xargs -0 clang-format --dry-run --Werror
