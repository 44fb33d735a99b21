# zarvi_add_test(NAME SOURCES src... LIBS lib... [ENV VAR=value...] [TIMEOUT s] [WITHOUT_GLIB_TOO])
# Builds a Qt Test executable under build/tests and registers it with CTest. Every test runs
# headless with its own XDG folders and a session bus address that leads nowhere, so no test
# reads or writes the user's real settings or shows up on the user's desktop bus (a test that
# needs a bus starts its own, tests/support/fake_desktop.h); the
# folders are emptied before each run (the fixture NAME.home), so nothing a failed run left
# behind (a socket, a settings file) reaches the next one. GStreamer's plugin registry, a cache
# of the installed plugins that it checks against their files at every start, is kept outside
# the homes and shared: rebuilt per test it costs seconds of plugin scanning each time. PATH is
# the build and the home's tools (FreshTestHome.cmake), never the machine's: the desktop
# programs installed there (mixer, search tool, file manager) must not change a result.
# WITHOUT_GLIB_TOO registers a second
# run, NAME_noglib, under Qt's own event dispatcher (QT_NO_GLIB=1), where no GLib main
# context runs behind Qt's back.
function(zarvi_add_test name)
  cmake_parse_arguments(T "WITHOUT_GLIB_TOO" "TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  zarvi_register_test(${name} ${name} ${T_TIMEOUT} "${T_ENV}")
  if(T_WITHOUT_GLIB_TOO)
    zarvi_register_test(${name}_noglib ${name} ${T_TIMEOUT} "QT_NO_GLIB=1;${T_ENV}")
  endif()
endfunction()

# One CTest run of `executable` as `test`, in a private home that the fixture test.home
# empties and recreates first.
function(zarvi_register_test test executable timeout env)
  set(home ${CMAKE_BINARY_DIR}/testhome/${test})
  add_test(NAME ${test}.home
    COMMAND ${CMAKE_COMMAND} -DHOME=${home} -P ${PROJECT_SOURCE_DIR}/cmake/FreshTestHome.cmake)
  set_tests_properties(${test}.home PROPERTIES FIXTURES_SETUP ${test}.home)
  add_test(NAME ${test} COMMAND ${executable} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED ${test}.home TIMEOUT ${timeout}
    ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data;XDG_CACHE_HOME=${home}/cache;XDG_RUNTIME_DIR=${home}/run;HOME=${home};ZARVI_AUDIO_SINK=fakesink sync=true;ZARVI_VIDEO_SINK=fakesink sync=true;ZARVI_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZARVI_BUILD_DIR=${CMAKE_BINARY_DIR};GST_REGISTRY_1_0=${CMAKE_BINARY_DIR}/gst-registry.bin;DBUS_SESSION_BUS_ADDRESS=unix:path=${home}/run/no-session-bus;PATH=${home}/tools:${CMAKE_BINARY_DIR};${env}")
endfunction()
