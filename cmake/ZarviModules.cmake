# zarvi_module(TARGET): a module of the program (platform/modules): zarvi-engine.so beside the
# programs in the build folder, exporting only its entry (hidden visibility, and the static
# libraries linked into it kept to itself), every library it needs named at its link.
function(zarvi_module target)
  set_target_properties(${target} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${target} PRIVATE LINKER:--exclude-libs,ALL LINKER:--no-undefined)
endfunction()

# zarvi_check_not_linked(TARGET PATTERN): fails the build when TARGET names a library that
# matches the regular expression PATTERN among the ones it needs at its start.
function(zarvi_check_not_linked target pattern)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DREADELF=${CMAKE_READELF} -DFILE=$<TARGET_FILE:${target}>
            -DPATTERN=${pattern} -P ${PROJECT_SOURCE_DIR}/cmake/CheckNotLinked.cmake
    VERBATIM)
endfunction()
