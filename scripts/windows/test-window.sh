# Sourced by test-installed.sh: the installed program's main window on an X server of its own,
# with the replayed pump; a picture of the screen is kept in the Windows build folder.
screens="$win_build/screens"
mkdir -p "$screens"
shot="$screens/main-window-wine.png"
rm -f "$shot"
# Wine's desktop process, started by the runs without a display, would keep windows off X.
WINEPREFIX="$installed_prefix" "$wineserver" -k 2>/dev/null || true
WINEPREFIX="$installed_prefix" "$wineserver" -w 2>/dev/null || true
if WINEPREFIX="$installed_prefix" xvfb-run -a -s "-screen 0 1280x1024x24" \
     bash "$repo/scripts/windows/window-shot.sh" "$wine" "$program" "$shot" "$log/window.txt" && [ -s "$shot" ]; then
  pass "main window on X: shown, picture in $shot"
else
  fail "main window on X" "$(tail -n3 "$log/window.txt" 2>/dev/null)"
fi
WINEPREFIX="$installed_prefix" "$wineserver" -k 2>/dev/null || true
