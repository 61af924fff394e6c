# vantrel_test(<name> SOURCES ... LIBS ... [LABELS ...])
# One GoogleTest executable registered with CTest. Labels tell tools/run-tests
# what a test needs from the machine (secrets: a Secret Service; display: an X server).
function(vantrel_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} vantrel_test_support GTest::gtest GTest::gmock)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
  # One keyring serves every test of a run, and its entries are per user, not
  # per test home: tests that use it take turns.
  if("secrets" IN_LIST T_LABELS)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK secret-service)
  endif()
  # One X server serves every window test, with one pointer and one keyboard
  # focus: tests that drive them take turns.
  if("display" IN_LIST T_LABELS)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK x-display)
  endif()
endfunction()
