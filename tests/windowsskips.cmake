# Tests left out of the Windows build (run under Wine), each with its reason. The serial line is
# tried on a real Windows machine only: Wine never completes a wait for received bytes. The
# installed program's reports, read back on Linux, are tried by scripts/windows/test.sh.
set(pty "needs a Linux pseudo-terminal as the serial line")
set(cluster "starts a PostgreSQL cluster of its own")
set(readers "reads its output back with Linux programs (poppler-utils, python3) that Wine cannot start")
set(isolated "starts the program with its data and settings moved by HOME and XDG variables, which Windows does not read")
set(peers "checks its exports with the other side's own code, run by Linux's node, which Wine cannot start")
set(fonts "compares drawn pixels and text widths made with Linux's fonts, and Qt's offscreen platform finds no fonts on Windows")
set(pump_windows_skips
  tst_downloadfinish "${pty}"
  tst_downloaddialog "${pty}"
  tst_downloadline "${pty}"
  tst_downloadlogging "${pty}"
  tst_downloadrun "${pty}"
  tst_downloadsaving "${pty}"
  tst_pumpsim "${pty}"
  tst_replaycommand "reads a capture that never ends from a named pipe (mkfifo)"
  tst_databasesettings "${cluster}"
  tst_servertls "${cluster}"
  tst_reportoutput "${readers}"
  tst_visitspage "${readers}"
  tst_workbook "${readers}"
  tst_copycommand "${isolated}"
  tst_exchangefhir "${peers}"
  tst_exchangenightscout "${peers}"
  tst_exchangetidepool "${peers}"
  tst_databasechoice "moves the data folder by XDG variables, which Windows does not read"
  tst_chartpicture "${fonts}"
  tst_databasefilekind "makes a named pipe (mkfifo) and a device path as the database, which Windows has not"
  tst_storethread "store work runs on the calling thread in the Windows build (docs/windows.md)"
  tst_reportwidetexts "${readers}"
  tst_sharedfileotheruser "runs the program as a second account of the machine (useradd, runuser) in a folder shared through its group"
  tst_quietstart "checks what Qt says of XDG_RUNTIME_DIR, which only Linux reads"
  tst_databasefileaccess "checks Unix owner and group modes, which Windows files do not have"
  tst_figuresagree "${readers}"
  tst_basalchart "${fonts}"
  tst_startonscreen "tries Qt's xcb platform on an X server"
)
if(NOT TARGET PkgConfig::LIBMDB)
  list(APPEND pump_windows_skips tst_legacyimport "the Windows prefix has no libmdb: this build refuses Access files")
endif()

# pump_windows_skip_reason(name out): why the test is not built for Windows; empty when it is
# built, and always empty elsewhere.
function(pump_windows_skip_reason name out)
  set(reason "")
  if(WIN32)
    list(FIND pump_windows_skips ${name} at)
    if(at GREATER -1)
      math(EXPR at "${at} + 1")
      list(GET pump_windows_skips ${at} reason)
    endif()
  endif()
  set(${out} "${reason}" PARENT_SCOPE)
endfunction()
