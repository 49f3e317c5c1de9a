# add_qt_test(NAME <name> SOURCES <files...> LIBS <targets...> [TIMEOUT <s>] [ENV <VAR=value...>] [XVFB])
# Builds one Qt Test executable and registers it with CTest, all the same way.
# XVFB runs it on a private X server (1920x1080) instead of offscreen.
set(TARVELO_TEST_TIMEOUT_SCALE 4 CACHE STRING "Factor on every test suite's TIMEOUT")

function(add_qt_test)
  cmake_parse_arguments(T "XVFB" "NAME;TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  # A suite's limit only catches a hang (its own waits catch the faults), and
  # a machine busy with other work runs a suite several times slower than
  # the quiet one its TIMEOUT was set on.
  math(EXPR T_TIMEOUT "${T_TIMEOUT} * ${TARVELO_TEST_TIMEOUT_SCALE}")
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test testsupport ${T_LIBS})
  if(T_XVFB)
    add_test(NAME ${T_NAME}
      COMMAND bash ${PROJECT_SOURCE_DIR}/tests/common/xvfb-run-test.sh $<TARGET_FILE:${T_NAME}>)
    set(platform xcb)
  else()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set(platform offscreen)
  endif()
  # Qt Test's own watchdog ends a single function after 5 minutes; on a busy
  # machine a long function outlasts that, so the suite's limit rules alone.
  set_tests_properties(${T_NAME} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=${platform};QTEST_FUNCTION_TIMEOUT=${T_TIMEOUT}000;${T_ENV}")
endfunction()
