# wrenfold_library(NAME SOURCES ... DEPENDS ...): one library target per src/ folder. A folder without
# sources yet is a header-only interface target, so the tree configures while a folder is being started.
function(wrenfold_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  if(NOT ARG_SOURCES)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
    return()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE wrenfold_options)
endfunction()

# wrenfold_test(NAME [EACH_TEST] SOURCES ... DEPENDS ... [SERIAL SUITE ...]): one GoogleTest executable per
# tests/ folder, a CTest test per suite (cmake/WrenfoldTestSuites.cmake), or per test with EACH_TEST. The suites
# SERIAL names run alone: they race a real window manager's moves against the program's polls, which a loaded
# machine makes lose.
function(wrenfold_test name)
  cmake_parse_arguments(ARG "EACH_TEST" "" "SOURCES;DEPENDS;SERIAL" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} wrenfold_testsupport wrenfold_testsupport_process GTest::gtest GTest::gmock GTest::gtest_main wrenfold_options)
  # A position-independent test program of the sanitizers' builds carries some five million relative
  # relocations (their instrumentation's metadata) that the dynamic loader applies at every start: half of an
  # empty run's 1 s. Linked at a fixed address it has none; the taskbar's own executable stays
  # position-independent.
  target_link_options(${name} PRIVATE -no-pie)
  if(ARG_EACH_TEST)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
  else()
    wrenfold_discover_suites(${name} SERIAL ${ARG_SERIAL})
  endif()
endfunction()

# wrenfold_compile_alone(FILE ...): sources left out of the debug builds' unity batches, which would read them
# otherwise than alone: a class holding a type of the file's own unnamed namespace (in a batch the compiler
# takes the file for a header and warns of it), or a library header first included after another file's
# `using namespace wrenfold`, which makes its own `testing` ambiguous.
function(wrenfold_compile_alone)
  set_source_files_properties(${ARGN} DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
