# amplora_add_test_suites(<target> [WORKING_DIRECTORY <dir>] [ENVIRONMENT <name=value>...])
# One CTest entry per GoogleTest suite of <target>, named `<Suite>.*` and run as
# `<target> --gtest_filter=<Suite>.*`. A process per suite instead of per case saves the start-up
# (loading, sanitizer set-up, Qt) that dominates short tests, and CTest still runs suites in
# parallel. The suites are listed with --gtest_list_tests when CTest starts, and again only after
# the executable changed. Until CTest has timed a suite, its number of cases stands for its cost,
# so a fresh build starts the big suites first instead of ending on one.
#
# Included by the CTest file of each test folder too, where it lists the suites.

function(amplora_add_test_suites target)
  cmake_parse_arguments(ARG "" "WORKING_DIRECTORY" "ENVIRONMENT" ${ARGN})
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites")
  set(exe "$<TARGET_FILE:${target}>")
  string(CONCAT content
    "if(EXISTS [==[${exe}]==])\n"
    "  if(NOT EXISTS [==[${base}.cmake]==] OR\n"
    "     NOT [==[${base}.cmake]==] IS_NEWER_THAN [==[${exe}]==] OR\n"
    "     NOT [==[${base}.cmake]==] IS_NEWER_THAN [==[${CMAKE_CURRENT_FUNCTION_LIST_FILE}]==] OR\n"
    "     NOT [==[${base}.cmake]==] IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")\n"
    "    include([==[${CMAKE_CURRENT_FUNCTION_LIST_FILE}]==])\n"
    "    amplora_write_test_suites(\n"
    "      EXECUTABLE [==[${exe}]==]\n"
    "      WORKING_DIRECTORY [==[${ARG_WORKING_DIRECTORY}]==]\n"
    "      OUTPUT [==[${base}.cmake]==]\n"
    "      ENVIRONMENT [==[${ARG_ENVIRONMENT}]==])\n"
    "  endif()\n"
    "  include([==[${base}.cmake]==])\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()

# Runs at CTest time: lists the executable's suites and writes the CTest file that adds them.
function(amplora_write_test_suites)
  cmake_parse_arguments(ARG "" "EXECUTABLE;WORKING_DIRECTORY;OUTPUT" "ENVIRONMENT" ${ARGN})
  execute_process(COMMAND "${ARG_EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${ARG_WORKING_DIRECTORY}"
    TIMEOUT 60
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${ARG_EXECUTABLE} failed (${result}):\n${listing}${errors}")
  endif()

  # Type and value comments may hold any character; names hold none that CMake lists mind.
  string(REGEX REPLACE " *#[^\n]*" "" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")

  set(properties "")
  if(ARG_ENVIRONMENT)
    string(APPEND properties " ENVIRONMENT [==[${ARG_ENVIRONMENT}]==]")
  endif()

  # A suite whose every case was skipped counts as skipped; one skip among passes does not. The
  # match is anchored at the end, so a failure or leak report after the list keeps its verdict;
  # only the leak checker's count of suppressed reports may follow.
  string(CONCAT all_skipped "\\[  PASSED  \\] 0 tests\\.\n\\[  SKIPPED \\] [0-9]+ tests?, listed below:\n"
         "(\\[  SKIPPED \\] [^\n]*\n)*"
         "(-+\nSuppressions used:\n +count +bytes template\n( +[0-9]+ +[0-9]+ [^\n]*\n)*-+\n*)?$")

  set(script "")
  set(suites "")
  set(suite "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^  (.+)$")
      if(NOT CMAKE_MATCH_1 MATCHES "^DISABLED_" AND NOT suite MATCHES "^DISABLED_")
        math(EXPR cases_${suite} "${cases_${suite}} + 1")
      endif()
    elseif(line MATCHES "^(.+)\\.$")
      set(suite "${CMAKE_MATCH_1}")
      set(cases_${suite} 0)
      list(APPEND suites "${suite}")
    endif()
  endforeach()
  foreach(suite IN LISTS suites)
    set(name "[==[${suite}.*]==]")
    string(APPEND script
      "add_test(${name} [==[${ARG_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY [==[${ARG_WORKING_DIRECTORY}]==]"
      " SKIP_REGULAR_EXPRESSION [==[${all_skipped}]==] COST ${cases_${suite}}${properties})\n")
    if(cases_${suite} EQUAL 0)
      string(APPEND script "set_tests_properties(${name} PROPERTIES DISABLED TRUE)\n")
    endif()
  endforeach()
  file(WRITE "${ARG_OUTPUT}" "${script}")
endfunction()
