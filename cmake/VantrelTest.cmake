include(GoogleTest)

# vantrel_test(<name> SOURCES ... LIBS ... [LABELS ...])
# One GoogleTest executable; each of its tests is a CTest test of its own
# ("<name>/Suite.Test"), so a skipped test shows as skipped. Labels tell
# tools/run-tests what a test needs from the machine (secrets: a Secret
# Service; display: an X server).
function(vantrel_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  # Each test that needs a keyring gets a bus and a keyring of its own, and
  # refuses to run on any other.
  if("secrets" IN_LIST T_LABELS)
    list(APPEND T_SOURCES ${PROJECT_SOURCE_DIR}/tests/support/PrivateKeyringGuard.cpp)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} vantrel_test_support GTest::gtest GTest::gmock)
  if("secrets" IN_LIST T_LABELS)
    set_target_properties(${name} PROPERTIES
      CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/support/with-private-keyring)
  endif()
  # One X server serves every window test, with one pointer and one keyboard
  # focus: tests that drive them take turns.
  set(properties TIMEOUT 120 LABELS "${T_LABELS}")
  if("display" IN_LIST T_LABELS)
    list(APPEND properties RESOURCE_LOCK x-display)
  endif()
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}/"
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ${properties})
endfunction()
