include(GoogleTest)

# A test that drives an X server's one pointer and one keyboard focus has a
# server to itself: tools/test-session hands out servers of its own as CTest
# resources ("x_displays"), and tests/support/on-test-display points the test
# at the one it got (or, under a CTest without them, takes turns on the
# caller's display).
set(VANTREL_DISPLAY_TEST_RUNNER ${PROJECT_SOURCE_DIR}/tests/support/on-test-display)
set(VANTREL_DISPLAY_TEST_PROPERTIES RESOURCE_GROUPS x_displays:1)

# vantrel_test(<name> SOURCES ... LIBS ... [LABELS ...] [TIMEOUT seconds])
# One GoogleTest executable; each of its tests is a CTest test of its own
# ("<name>/Suite.Test"), so a skipped test shows as skipped. Labels tell
# tools/run-tests what a test needs from the machine (secrets: a Secret
# Service; display: an X server). Each test may take 120 s unless told.
function(vantrel_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  # Each test that needs a keyring gets a bus and a keyring of its own, and
  # refuses to run on any other.
  if("secrets" IN_LIST T_LABELS)
    list(APPEND T_SOURCES ${PROJECT_SOURCE_DIR}/tests/support/PrivateKeyringGuard.cpp)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} vantrel_test_support GTest::gtest GTest::gmock)
  set(runners)
  set(properties TIMEOUT ${T_TIMEOUT} LABELS "${T_LABELS}")
  if("secrets" IN_LIST T_LABELS)
    list(APPEND runners ${PROJECT_SOURCE_DIR}/tests/support/with-private-keyring)
  endif()
  if("display" IN_LIST T_LABELS)
    list(APPEND runners ${VANTREL_DISPLAY_TEST_RUNNER})
    list(APPEND properties ${VANTREL_DISPLAY_TEST_PROPERTIES})
  endif()
  if(runners)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${runners}")
  endif()
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}/"
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ${properties})
endfunction()
