# One CTest test per GoogleTest suite of a test program, rather than one per test: a process of the sanitizers'
# build takes about half a second of CPU to start and end, several times what most tests take, and a suite's
# tests share their fixtures' set-up costs anyway. The suites are read from the built program when CTest starts
# (cmake/WrenfoldListSuites.cmake), again only after the program changed.
set(WRENFOLD_LIST_SUITES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/WrenfoldListSuites.cmake")

# wrenfold_discover_suites(TARGET [SERIAL SUITE ...]): the suites SERIAL names run alone.
function(wrenfold_discover_suites target)
  cmake_parse_arguments(ARG "" "" "SERIAL" ${ARGN})
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites")
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT "\
set(program [=[$<TARGET_FILE:${target}>]=])
set(tests_file [=[${base}_tests.cmake]=])
if(NOT EXISTS \"\${program}\")
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
  return()
endif()
if(NOT EXISTS \"\${tests_file}\" OR NOT \"\${tests_file}\" IS_NEWER_THAN \"\${program}\"
   OR NOT \"\${tests_file}\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")
  set(working_directory [=[${CMAKE_CURRENT_BINARY_DIR}]=])
  set(serial_suites [=[${ARG_SERIAL}]=])
  include([=[${WRENFOLD_LIST_SUITES_SCRIPT}]=])
endif()
include(\"\${tests_file}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()
