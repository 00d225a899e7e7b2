#!/usr/bin/env bash
# Checks the Debian package without building the program again: installs the build the tests
# just used (default <repo>/build) into a staging folder, runs debhelper's packaging steps that
# follow the install on it, and checks the .deb: lintian without errors, the menu entry and the
# AppStream data valid, the manual pages clean and covering every option of --help, and exactly
# the files an installation must hold. scripts/package.sh builds the Release package itself.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath "${1:-$repo/build}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

mkdir "$work/src"
cp -r "$repo/debian" "$work/src/debian"
cd "$work/src"
DESTDIR="$work/src/debian/pumpdownload" cmake --install "$build" --prefix /usr >/dev/null
# The steps dh would run after dh_auto_install, as dh itself lists them for this package.
dh binary --no-act | sed -n '/dh_auto_install/,$p' | tail -n +2 | grep -v '^ *create-stamp' | while read -r step; do
  eval "$step" >/dev/null
done
deb="$(ls "$work"/pumpdownload_*.deb)"

echo "== lintian"
lintian "$deb" || fail "lintian reported an error"

echo "== desktop entry and AppStream data"
staged="$work/src/debian/pumpdownload"
desktop-file-validate "$staged"/usr/share/applications/*.desktop || fail "desktop entry invalid"
appstreamcli validate --no-net "$staged"/usr/share/metainfo/*.metainfo.xml || fail "metainfo invalid"

echo "== manual pages"
for program in pumpdownload pumpsim; do
  page="$staged/usr/share/man/man1/$program.1.gz"
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "$program.1: $warnings"
  # Every long option the program lists is explained in its page.
  text="$(zcat "$page" | sed 's/\\-/-/g')"
  for option in $("$staged/usr/bin/$program" --help | grep -oE -- '--[a-z][a-z-]+' | sort -u); do
    grep -q -- "$option" <<<"$text" || fail "$program.1 does not explain $option"
  done
done

echo "== version"
upstream="$(dpkg-parsechangelog -l debian/changelog -S Version)"
upstream="${upstream%-*}"
[ "$("$staged/usr/bin/pumpdownload" --version)" = "pumpdownload $upstream" ] || fail "--version is not $upstream"
grep -q "<release version=\"$upstream\"" "$staged"/usr/share/metainfo/*.metainfo.xml || fail "metainfo lacks release $upstream"

echo "== files"
expected="$(cat <<LIST
./usr/bin/pumpdownload
./usr/bin/pumpsim
./usr/share/applications/local.pumpdownload.PumpDownload.desktop
./usr/share/doc/pumpdownload/changelog.Debian.gz
./usr/share/doc/pumpdownload/command-line.md
./usr/share/doc/pumpdownload/copyright
./usr/share/doc/pumpdownload/main-window.png
./usr/share/doc/pumpdownload/report-page1.png
./usr/share/doc/pumpdownload/server-grants.sql
./usr/share/doc/pumpdownload/server.md
./usr/share/doc/pumpdownload/user-guide.md
$(for size in 16 22 24 32 48 64 128 256; do echo "./usr/share/icons/hicolor/${size}x${size}/apps/pumpdownload.png"; done)
./usr/share/icons/hicolor/scalable/apps/pumpdownload.svg
./usr/share/man/man1/pumpdownload.1.gz
./usr/share/man/man1/pumpsim.1.gz
./usr/share/metainfo/local.pumpdownload.PumpDownload.metainfo.xml
LIST
)"
actual="$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sort)"
[ "$actual" = "$(sort <<<"$expected")" ] || fail "the package's files differ:
$(diff <(sort <<<"$expected") <(echo "$actual"))"
cmp -s "$staged/usr/share/doc/pumpdownload/user-guide.md" "$repo/docs/user-guide.md" || fail "the installed guide differs"
echo "package checked: $(basename "$deb"), $(wc -l <<<"$actual") files"
