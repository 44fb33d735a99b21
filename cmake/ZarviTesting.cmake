# zarvi_add_test(NAME SOURCES src... LIBS lib... [ENV VAR=value...] [TIMEOUT s])
# Builds a Qt Test executable under build/tests and registers it with CTest. Every test runs
# headless with its own XDG folders, so no test reads or writes the user's real settings.
function(zarvi_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(home ${CMAKE_BINARY_DIR}/testhome/${name})
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data;XDG_CACHE_HOME=${home}/cache;XDG_RUNTIME_DIR=${home}/run;HOME=${home};ZARVI_AUDIO_SINK=fakesink sync=true;ZARVI_VIDEO_SINK=fakesink sync=true;ZARVI_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZARVI_BUILD_DIR=${CMAKE_BINARY_DIR};${T_ENV}")
  file(MAKE_DIRECTORY ${home}/config ${home}/data ${home}/cache ${home}/run)
endfunction()
