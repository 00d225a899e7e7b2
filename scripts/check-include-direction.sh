#!/usr/bin/env bash
# Fails when a file of a library includes a header of a library it does not link, or when two
# folders link each other: libraries link downwards only, so a header included against that
# direction shows here even where the compiler would find it. Reads the CMakeLists.txt files of
# the product and its tools (tests/ and build folders are left out) and the sources they list;
# needs no build and no display. Usage: check-include-direction.sh [source folder]
set -euo pipefail
repo="$(cd "${1:-$(dirname "$0")/..}" && pwd)"

# One line per fact: "target NAME FOLDER", "source NAME FILE", "link NAME OTHER". Only
# add_library, add_executable and target_link_libraries are read; Qt's and other packages'
# targets (with ::) and generator expressions are no product library.
facts() {
  find "$repo" \( -path "$repo/tests" -o -path "$repo/.git" -o -path "$repo/build*" \) -prune \
    -o -name CMakeLists.txt -print | sort | while read -r list; do
    awk -v folder="$(dirname "${list#"$repo"}")" '
      { sub(/#.*/, ""); gsub(/\(/, " ( "); gsub(/\)/, " ) "); text = text " " $0 }
      END {
        count = split(text, word, /[ \t]+/)
        for (i = 1; i <= count; ++i) {
          command = word[i]
          if (command != "add_library" && command != "add_executable" && command != "target_link_libraries")
            continue
          if (word[i + 1] != "(")
            continue
          name = word[i + 2]
          if (command != "target_link_libraries")
            print "target", name, folder
          for (j = i + 3; j <= count && word[j] != ")"; ++j) {
            if (command == "target_link_libraries") {
              if (word[j] !~ /^(PUBLIC|PRIVATE|INTERFACE)$/ && word[j] !~ /::|\$</)
                print "link", name, word[j]
            } else if (word[j] ~ /\.(h|cpp)$/ && word[j] !~ /\$/) {
              print "source", name, folder "/" word[j]
            }
          }
          i = j
        }
      }' "$list"
  done
}

# One line per include of a product header: "NAME FILE HEADER".
includes() {
  awk '$1 == "source" { print $2, $3 }' "$1" | while read -r name file; do
    [ -f "$repo$file" ] || continue
    sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/p' "$repo$file" \
      | while read -r header; do echo "$name $file ${header##*/}"; done
  done
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
facts > "$work/facts"
includes "$work/facts" > "$work/includes"

awk '
  FNR == NR {
    if ($1 == "target") { folder[$2] = $3; known[$2] = 1 }
    else if ($1 == "link") { links[$2] = links[$2] " " $3 }
    else if ($1 == "source" && $3 ~ /\.h$/) { header = $3; sub(/.*\//, "", header); owner[header] = $2 }
    next
  }
  # Everything a target links, directly or through the libraries it links.
  function reach(from, seen,    queue, head, tail, node, count, part, i) {
    delete seen
    queue[tail = 1] = from
    head = 1
    while (head <= tail) {
      node = queue[head++]
      count = split(links[node], part, " ")
      for (i = 1; i <= count; ++i)
        if ((part[i] in known) && !(part[i] in seen)) {
          seen[part[i]] = 1
          queue[++tail] = part[i]
        }
    }
  }
  # Whether a folder reaches another through the links of its targets.
  function folderReaches(from, to,    queue, head, tail, node, name, count, part, i, visited) {
    queue[tail = 1] = from
    visited[from] = 1
    head = 1
    while (head <= tail) {
      node = queue[head++]
      for (name in folder) {
        if (folder[name] != node)
          continue
        count = split(links[name], part, " ")
        for (i = 1; i <= count; ++i) {
          if (!(part[i] in known))
            continue
          if (folder[part[i]] == to)
            return 1
          if (!(folder[part[i]] in visited)) {
            visited[folder[part[i]]] = 1
            queue[++tail] = folder[part[i]]
          }
        }
      }
    }
    return 0
  }
  {
    name = $1; file = $2; header = $3
    if (!(header in owner) || owner[header] == name)
      next
    if (!(name in reached)) {
      reach(name, seen)
      reached[name] = ""
      for (target in seen)
        reached[name] = reached[name] " " target " "
    }
    if (index(reached[name], " " owner[header] " ") == 0) {
      printf "%s (%s) includes %s of %s, which it does not link\n", file, name, header, owner[header]
      failed = 1
    }
  }
  END {
    for (name in links) {
      count = split(links[name], part, " ")
      for (i = 1; i <= count; ++i) {
        other = part[i]
        if (!(other in known) || folder[other] == folder[name] || !folderReaches(folder[other], folder[name]))
          continue
        printf "%s (%s) links %s (%s), whose folder links back\n", name, folder[name], other, folder[other]
        failed = 1
      }
    }
    exit failed
  }' "$work/facts" "$work/includes" || {
  echo "Includes against the library direction: see docs/architecture.md, Direction." >&2
  exit 1
}
echo "Every include follows the library direction."
