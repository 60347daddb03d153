# Included by ctest (the test folder's TEST_INCLUDE_FILES) before it runs tests: registers
# one ctest test per GoogleTest suite of a test program, run as <program> --gtest_filter=
# <suite>.*. A process per suite instead of per case: starting a test program (loading its
# 80 shared libraries) costs about as much as an average case. The list is made again only
# when the program is newer than it. Expects QUOR_SUITE_EXE, QUOR_SUITE_LIST, QUOR_SUITE_DIR,
# QUOR_SUITE_LABEL and QUOR_SUITE_TARGET.
if(NOT EXISTS "${QUOR_SUITE_EXE}")
  add_test("${QUOR_SUITE_TARGET}_NOT_BUILT" "${QUOR_SUITE_EXE}")
  set_tests_properties("${QUOR_SUITE_TARGET}_NOT_BUILT" PROPERTIES LABELS "${QUOR_SUITE_LABEL}")
  return()
endif()
if(NOT EXISTS "${QUOR_SUITE_LIST}" OR "${QUOR_SUITE_EXE}" IS_NEWER_THAN "${QUOR_SUITE_LIST}")
  execute_process(COMMAND "${QUOR_SUITE_EXE}" --gtest_list_tests
                  WORKING_DIRECTORY "${QUOR_SUITE_DIR}"
                  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE rc TIMEOUT 120)
  set(script "")
  if(NOT rc EQUAL 0)
    # A program that cannot even list its cases fails as one test, with its own message.
    string(APPEND script "add_test([==[${QUOR_SUITE_TARGET}_LIST]==] [==[${QUOR_SUITE_EXE}]==] --gtest_list_tests)\n")
    string(APPEND script "set_tests_properties([==[${QUOR_SUITE_TARGET}_LIST]==] PROPERTIES LABELS ${QUOR_SUITE_LABEL})\n")
  else()
    string(REPLACE ";" "\\;" listing "${listing}")
    string(REPLACE "\n" ";" lines "${listing}")
    foreach(line IN LISTS lines)
      # Suites start in the first column ("Suite." or "Prefix/Suite.  # TypeParam = ..."),
      # cases are indented. Disabled suites are left out as GoogleTest leaves them out.
      if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
        set(suite "${CMAKE_MATCH_1}")
        if(NOT suite MATCHES "(^|/)DISABLED_")
          string(APPEND script "add_test([==[${suite}]==] [==[${QUOR_SUITE_EXE}]==] [==[--gtest_filter=${suite}.*]==])\n")
          string(APPEND script "set_tests_properties([==[${suite}]==] PROPERTIES LABELS ${QUOR_SUITE_LABEL} WORKING_DIRECTORY [==[${QUOR_SUITE_DIR}]==])\n")
        endif()
      endif()
    endforeach()
  endif()
  file(WRITE "${QUOR_SUITE_LIST}" "${script}")
endif()
include("${QUOR_SUITE_LIST}")
