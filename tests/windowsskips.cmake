# Tests left out of the Windows build (run under Wine), each with its reason. The serial line is
# tried on a real Windows machine only: Wine never completes a wait for received bytes.
set(pty "needs a Linux pseudo-terminal as the serial line")
set(cluster "starts a PostgreSQL cluster of its own")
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
)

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
