# pump_windows_resources(target description): gives a Windows program the project's icon and its
# version resources.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(PUMP_ICON_FILE ${CMAKE_BINARY_DIR}/packaging/windows/pumpdownload.ico)
set(pump_icon_pngs 16 24 32 48 64 128 256)
list(TRANSFORM pump_icon_pngs PREPEND ${CMAKE_SOURCE_DIR}/packaging/icons/)
list(TRANSFORM pump_icon_pngs APPEND .png)
add_custom_command(OUTPUT ${PUMP_ICON_FILE}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/packaging/windows/make-ico.py ${PUMP_ICON_FILE} ${pump_icon_pngs}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/windows/make-ico.py ${pump_icon_pngs}
  COMMENT "Windows icon from the PNG icons")
add_custom_target(pumpicon DEPENDS ${PUMP_ICON_FILE})

function(pump_windows_resources target description)
  set(ICON_FILE ${PUMP_ICON_FILE})
  set(RC_NAME ${target})
  set(RC_DESCRIPTION ${description})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/pumpdownload.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${PUMP_ICON_FILE})
  add_dependencies(${target} pumpicon)
endfunction()
