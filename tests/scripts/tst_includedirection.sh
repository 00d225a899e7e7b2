#!/usr/bin/env bash
# The include-direction check: the product passes it, and small trees of each fault fail it.
set -euo pipefail
check="$(cd "$(dirname "$0")/../../scripts" && pwd)/check-include-direction.sh"
repo="${1:?the source folder}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

bash "$check" "$repo"

# A tree of two folders, low/ and high/, where high links low. $1: what low.cpp includes;
# $2: what low links besides.
tree() {
  local root="$work/$3"
  mkdir -p "$root/low" "$root/high"
  printf 'add_library(low STATIC low.cpp low.h)\n%s\n' "$2" > "$root/low/CMakeLists.txt"
  printf '#include "low.h"\n%s\n' "$1" > "$root/low/low.cpp"
  : > "$root/low/low.h"
  printf 'add_library(high STATIC\n  high.cpp high.h\n)\ntarget_link_libraries(high PUBLIC low Qt6::Core)\n' \
    > "$root/high/CMakeLists.txt"
  printf '#include "high.h"\n#include "low.h"\n' > "$root/high/high.cpp"
  : > "$root/high/high.h"
  echo "$root"
}

# expect NAME PATTERN TREE: the check fails on the tree and names the fault.
expect() {
  local said
  if said="$(bash "$check" "$3" 2>&1)"; then
    echo "FAIL $1: passed" >&2
    exit 1
  fi
  if ! grep -q -- "$2" <<< "$said"; then
    echo "FAIL $1: said $said" >&2
    exit 1
  fi
  echo "ok $1"
}

bash "$check" "$(tree '' '' downwards)" > /dev/null && echo "ok a higher folder includes a lower one's header"
expect "a lower folder includes a higher one's header" "/low/low.cpp (low) includes high.h of high" \
  "$(tree '#include "high.h"' '' upwards)"
expect "two folders link each other" "low (/low) links high (/high), whose folder links back" \
  "$(tree '' 'target_link_libraries(low PRIVATE high)' cycle)"
