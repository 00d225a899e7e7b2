# shellcheck shell=bash
# Sourced by the scripts that build from Debian's source packages: add_deb_src writes a deb-src
# stanza for every deb stanza of the machine's own Debian sources, with the same addresses, suites,
# components and key, so nothing but Debian's archive is asked, and updates the package lists.
deb_src_list=/etc/apt/sources.list.d/pumpdownload-win-src.sources
add_deb_src() {
  local files=() f
  for f in /etc/apt/sources.list.d/*.sources; do [ -f "$f" ] && [ "$f" != "$deb_src_list" ] && files+=("$f"); done
  {
    if ((${#files[@]})); then
      # deb822 stanzas: keep those whose Types name deb, and say deb-src instead.
      awk 'BEGIN { RS = ""; ORS = "\n\n" }
           /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|\n|$)/ && /debian/ {
             sub(/Types:[^\n]*/, "Types: deb-src"); print }' "${files[@]}"
    fi
    if [ -f /etc/apt/sources.list ]; then
      # One-line entries: "deb [options] URI suite components" becomes a stanza.
      awk '$1 == "deb" && /debian/ {
             i = 2; opts = ""
             if ($2 ~ /^\[/) { while ($i !~ /\]$/) { opts = opts " " $i; i++ } opts = opts " " $i; i++ }
             printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:", $i, $(i + 1)
             for (j = i + 2; j <= NF; j++) printf " %s", $j
             if (match(opts, /signed-by=[^] ]+/)) printf "\nSigned-By: %s", substr(opts, RSTART + 10, RLENGTH - 10)
             printf "\n\n" }' /etc/apt/sources.list
    fi
  } > "$deb_src_list.new"
  if ! grep -q '^Types: deb-src' "$deb_src_list.new"; then
    echo "$(basename "$0"): no Debian entry in the machine's source list to derive deb-src from" >&2
    rm -f "$deb_src_list.new"
    exit 1
  fi
  mv "$deb_src_list.new" "$deb_src_list"
  apt-get -o DPkg::Lock::Timeout=900 update
}
