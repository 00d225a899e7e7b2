# Sourced by test.sh: the installer run silently into a fresh Wine prefix, then the installed
# program tried: its version, a capture sent by the installed simulator through a COM port and
# replayed, the report as PDF, CSV and workbook read back by other tools, and the main window on
# an X server.
installed_prefix="$(new_prefix installed)"
iw() { WINEPREFIX="$installed_prefix" "$wine" "$@"; }
drive_c="$installed_prefix/drive_c"
program='C:\Program Files\PumpDownload\pumpdownload.exe'
simulator='C:\Program Files\PumpDownload\pumpsim.exe'

if iw "$installer" /S >"$log/install.txt" 2>&1 && WINEPREFIX="$installed_prefix" "$wineserver" -w &&
   [ -f "$drive_c/Program Files/PumpDownload/pumpdownload.exe" ] &&
   [ -f "$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/胰岛素泵数据下载软件.lnk" ]; then
  pass "installer: silent install, Start-menu entry for all users"
else
  fail "installer: silent install, Start-menu entry for all users" "$(tail -n3 "$log/install.txt")"
fi

# A window program, so that the Start menu opens no console; its output still reaches a redirect.
# Its resources: the version, and the icon (the .rsrc section is larger than the icon alone).
installed_exe="$drive_c/Program Files/PumpDownload/pumpdownload.exe"
version="$(sed -n 's/^project(PumpDownload VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")"
headers="$($mingw-objdump -p "$installed_exe" 2>&1 || true)"
printed="$(iw "$program" --version 2>&1 | tr -d '\r' || true)"
if grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" && [ "$printed" = "pumpdownload $version" ]; then
  pass "program: a window program that prints its version"
else
  fail "program: a window program that prints its version" "$(grep Subsystem <<<"$headers"); $printed"
fi
resource_strings="$(strings -el "$installed_exe")"
icon_bytes="$(stat -c %s "$win_build/program/packaging/windows/pumpdownload.ico")"
resource_bytes="$(( 16#$($mingw-objdump -h "$installed_exe" | awk '$2 == ".rsrc" { print $3 }') ))"
if grep -A1 -x ProductVersion <<<"$resource_strings" | grep -qx "$version" && [ "$resource_bytes" -gt "$icon_bytes" ]; then
  pass "program: icon and version resources"
else
  fail "program: icon and version resources" "rsrc $resource_bytes bytes, icon $icon_bytes bytes"
fi

# The installed simulator sends a pump through COM5 (a pseudo-terminal here); what arrives is a
# capture, replayed by the installed program as a download.
capture="$drive_c/capture.bin"
if WINEPREFIX="$installed_prefix" "$host_python" "$repo/scripts/windows/serialcapture.py" \
     "$installed_prefix/dosdevices/com5" "$capture" "$wine" "$simulator" --device COM5 --fast \
     >"$log/pumpsim.txt" 2>&1 && [ -s "$capture" ]; then
  pass "pumpsim: sends a pump through COM5 ($(stat -c %s "$capture") bytes)"
else
  fail "pumpsim: sends a pump through COM5" "$(tail -n3 "$log/pumpsim.txt")"
fi
body_code="$(head -c 64 "$capture" 2>/dev/null | grep -ao '[0-9]\{11\}' | head -n1 || true)"

if iw "$program" --replay 'C:\capture.bin' --user 张三 >"$log/replay.txt" 2>&1 &&
   grep -q "已保存机身码为“${body_code}”的数据" "$log/replay.txt"; then
  pass "--replay: the capture saved as pump $body_code"
else
  fail "--replay: the capture saved as pump $body_code" "$(cat "$log/replay.txt")"
fi

# Every font of the report embedded (without them Windows shows boxes), the Chinese text read back.
iw "$program" --report "$body_code" --pdf 'C:\report.pdf' >"$log/pdf.txt" 2>&1 || true
fonts="$(pdffonts "$drive_c/report.pdf" 2>&1 || true)"
report_text="$(pdftotext "$drive_c/report.pdf" - 2>&1 || true)"
if awk 'NR > 2 { n++; if ($(NF - 4) != "yes") bad = 1 } END { exit !(n > 0 && !bad) }' <<<"$fonts" &&
   grep -q '胰岛素泵数据报告' <<<"$report_text" && grep -q '使用者：张三' <<<"$report_text"; then
  pass "--report --pdf: fonts embedded, the Chinese text reads back"
else
  fail "--report --pdf: fonts embedded, the Chinese text reads back" "$(cat "$log/pdf.txt"; echo "$fonts")"
fi

mkdir -p "$drive_c/tables"
if iw "$program" --report "$body_code" --csv 'C:\tables' >"$log/csv.txt" 2>&1 &&
   grep -q "$body_code" "$drive_c/tables/${body_code}_仪器登记.csv" &&
   grep -q '张三' "$drive_c/tables/${body_code}_仪器登记.csv"; then
  pass "--report --csv: the tables written"
else
  fail "--report --csv: the tables written" "$(cat "$log/csv.txt"; ls "$drive_c/tables")"
fi

# The Windows prefix has no libmdb yet: an Access file is refused with exit code 5, saying why,
# and no database is made for it.
cp "$repo/tests/legacyimport/data/clinic-2000-text.mdb" "$drive_c/clinic.mdb"
import_status=0
iw "$program" --import-mdb 'C:\clinic.mdb' --database 'C:\imported.db' >"$log/import-mdb.txt" 2>&1 || import_status=$?
if [ "$import_status" -eq 5 ] && grep -q '不能读取 Access 文件' "$log/import-mdb.txt" && [ ! -e "$drive_c/imported.db" ]; then
  pass "--import-mdb: refused in a build without libmdb, saying so"
else
  fail "--import-mdb: refused in a build without libmdb, saying so" "exit $import_status; $(head -n3 "$log/import-mdb.txt")"
fi

# Written twice: the second run replaces the first workbook, which Windows allows only in its
# own way.
workbook_ok() {
  "$host_python" "$repo/tests/report/readworkbook.py" "$drive_c/report.xlsx" >"$log/workbook.json" 2>&1 &&
    grep -q "$body_code" "$log/workbook.json" && grep -q '张三' "$log/workbook.json"
}
if iw "$program" --report "$body_code" --xlsx 'C:\report.xlsx' >"$log/xlsx.txt" 2>&1 && workbook_ok &&
   iw "$program" --report "$body_code" --xlsx 'C:\report.xlsx' --overwrite >>"$log/xlsx.txt" 2>&1 && workbook_ok &&
   [ -z "$(find "$drive_c" -maxdepth 1 -name '.xlsx-partial.*')" ]; then
  pass "--report --xlsx: written, replaced, read back by openpyxl"
else
  fail "--report --xlsx: written, replaced, read back by openpyxl" "$(cat "$log/xlsx.txt" "$log/workbook.json" 2>/dev/null | head -n5)"
fi

source "$repo/scripts/windows/test-window.sh"

if iw 'C:\Program Files\PumpDownload\uninstall.exe' /S >"$log/uninstall.txt" 2>&1 &&
   WINEPREFIX="$installed_prefix" "$wineserver" -w && sleep 2 &&
   [ ! -e "$drive_c/Program Files/PumpDownload/pumpdownload.exe" ] &&
   [ ! -e "$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/胰岛素泵数据下载软件.lnk" ] &&
   [ -n "$(find "$drive_c/users" -path '*PumpDownload/pumpdownload/db.mdb')" ]; then
  pass "uninstaller: the program gone, the user's database kept"
else
  fail "uninstaller: the program gone, the user's database kept" "$(ls "$drive_c/Program Files/PumpDownload" 2>&1)"
fi
