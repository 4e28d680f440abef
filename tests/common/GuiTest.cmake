include_guard(GLOBAL)
# Helpers shared by the test programs. A GUI test program is made by orvanel_gui_test: its
# sources with the one GUI test main, run headless under ctest. program names the
# application object ("Tessaly"): the caption of the application-wide error display.
# A test that leaves a modal dialog open with nothing to answer it would wait for ever:
# the timeout ends it as a failure within minutes instead.
function(orvanel_gui_test target program)
  add_executable(${target} ${ARGN} ${CMAKE_SOURCE_DIR}/tests/common/GuiTestMain.cpp)
  target_compile_definitions(${target} PRIVATE ORVANEL_TEST_PROGRAM="${program}")
  find_package(Qt6 REQUIRED COMPONENTS Test)
  target_link_libraries(${target} PRIVATE shell_ui Qt6::Test GTest::gtest)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()
