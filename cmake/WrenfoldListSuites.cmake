# Run by CTest before the tests (cmake/WrenfoldTestSuites.cmake): lists the suites of the test program `program`
# and writes `tests_file`, a test for each suite that runs the suite's tests in one process in
# `working_directory`; the suites named in `serial_suites` run alone.
execute_process(COMMAND "${program}" --gtest_list_tests WORKING_DIRECTORY "${working_directory}" TIMEOUT 60
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${program} failed (${result}):\n${listing}${errors}")
endif()
# A parameter's description in a comment may hold anything; only the suites' lines are read.
string(REPLACE ";" "," listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(content "")
foreach(line IN LISTS lines)
  # A suite's line is its name and a full stop, then perhaps a comment naming its type parameter.
  if(NOT line MATCHES "^([^ #]+)\\.( +#.*)?$")
    continue()
  endif()
  set(suite "${CMAKE_MATCH_1}")
  string(APPEND content "add_test([=[${suite}]=] [=[${program}]=] [=[--gtest_filter=${suite}.*]=])\n"
                        "set_tests_properties([=[${suite}]=] PROPERTIES WORKING_DIRECTORY [=[${working_directory}]=]")
  list(FIND serial_suites "${suite}" serial)
  if(serial GREATER -1)
    string(APPEND content " RUN_SERIAL TRUE")
  endif()
  string(APPEND content ")\n")
endforeach()
file(WRITE "${tests_file}" "${content}")
