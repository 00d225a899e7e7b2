#!/usr/bin/env bash
# Draws the product libraries and their links from the CMake targets into docs/layering.svg.
# Needs a configured build (default: <repo>/build) and graphviz's dot. Not run by CI: run it
# and commit the picture when a library or a link changes.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$repo/build}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Only the product's libraries and the program: Qt's targets, tests, tools and benchmarks hide its
# shape. Whatever tests/ and tools/ define is left out by name.
ignored="$(grep -rhoE 'add_(library|executable)\( *[A-Za-z0-9_]+' "$repo/tests" "$repo/tools" --include=CMakeLists.txt \
  | sed -E 's/.*\( *//; s/.*/"^&$"/' | sort -u | tr '\n' ' ')"
cat > "$work/CMakeGraphVizOptions.cmake" <<CMAKE
set(GRAPHVIZ_GRAPH_NAME "PumpDownload")
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_IGNORE_TARGETS "^Qt6::" "^tst_" "_resources_" $ignored)
CMAKE
cp "$work/CMakeGraphVizOptions.cmake" "$build/CMakeGraphVizOptions.cmake"
trap 'rm -rf "$work" "$build/CMakeGraphVizOptions.cmake"' EXIT
(cd "$build" && cmake --graphviz="$work/targets.dot" . >/dev/null)
# Every box is a static library but the program, so CMake's legend is left out.
sed '/^subgraph clusterLegend {/,/^}/d' "$work/targets.dot" | dot -Tsvg -Grankdir=BT -o "$repo/docs/layering.svg"
echo "$repo/docs/layering.svg"
