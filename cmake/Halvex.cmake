# Shared helpers for the project's targets.

# halvex_warnings(target): the warning set every target of ours builds with; HALVEX_WERROR makes
# every warning an error (scripts/test turns it on).
function(halvex_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(HALVEX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# halvex_test(NAME name SOURCES ... LIBS ... [GUI] [XVFB] [LABELS ...] [TIMEOUT s])
# One GoogleTest executable registered as one ctest test. GUI tests run on the offscreen platform;
# XVFB tests need real GL and run under xvfb-run.
function(halvex_test)
  cmake_parse_arguments(T "GUI;XVFB" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_GUI OR T_XVFB)
    set(main halvex_testmain_gui)
  else()
    set(main halvex_testmain)
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} halvex_testsupport GTest::gtest GTest::gmock ${main})
  halvex_warnings(${T_NAME})
  if(T_XVFB)
    add_test(NAME ${T_NAME} COMMAND xvfb-run -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${T_NAME}>)
  else()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  endif()
  set(env "HALVEX_TEST_OUTPUT=${PROJECT_BINARY_DIR}/test-output")
  if(T_GUI)
    list(APPEND env "QT_QPA_PLATFORM=offscreen" "QT_QUICK_BACKEND=software")
  elseif(T_XVFB)
    list(APPEND env "QT_QPA_PLATFORM=xcb")
  endif()
  # The test main exits with 77 when every test that ran passed but some were skipped, so ctest shows
  # the executable as skipped instead of passed (a failure still fails: unlike a skip expression on
  # the output, the code is only given when nothing failed).
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" SKIP_RETURN_CODE 77)
  if(T_TIMEOUT)
    set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT})
  else()
    set_tests_properties(${T_NAME} PROPERTIES TIMEOUT 120)
  endif()
  if(T_LABELS)
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()
