# Files made from the sources at build time, for both packages: the manual pages (scdoc to
# troff, compressed), the PNG icons from the SVG, and the Debian change log from the version.
find_program(ZARVI_SCDOC scdoc REQUIRED)
find_program(ZARVI_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ZARVI_GZIP gzip REQUIRED)

set(ZARVI_DATA ${PROJECT_SOURCE_DIR}/data)
set(ZARVI_MADE ${CMAKE_BINARY_DIR}/data)
set(ZARVI_MAN_PAGES zarvi zarvi-mci zarvi-setup zarvi-inf)
set(ZARVI_ICON_SIZES 16 24 32 48 64 128 256)
set(ZARVI_MAINTAINER "Zarvi developers <zarvi@example.org>")

set(made)
foreach(page IN LISTS ZARVI_MAN_PAGES)
  set(out ${ZARVI_MADE}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DSCDOC=${ZARVI_SCDOC} -DGZIP=${ZARVI_GZIP}
            -DIN=${ZARVI_DATA}/man/${page}.1.scd -DOUT=${out} -P ${PROJECT_SOURCE_DIR}/cmake/MakeManPage.cmake
    DEPENDS ${ZARVI_DATA}/man/${page}.1.scd ${PROJECT_SOURCE_DIR}/cmake/MakeManPage.cmake
    COMMENT "Manual page ${page}(1)" VERBATIM)
  list(APPEND made ${out})
endforeach()

foreach(size IN LISTS ZARVI_ICON_SIZES)
  set(out ${ZARVI_MADE}/icons/${size}x${size}/zarvi.png)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZARVI_MADE}/icons/${size}x${size}
    COMMAND ${ZARVI_RSVG_CONVERT} -w ${size} -h ${size} -o ${out} ${ZARVI_DATA}/zarvi.svg
    DEPENDS ${ZARVI_DATA}/zarvi.svg COMMENT "Icon ${size}x${size}" VERBATIM)
  list(APPEND made ${out})
endforeach()

# The change log's date is the newest release's in the metainfo.
file(STRINGS ${ZARVI_DATA}/io.github.zarvi.Zarvi.metainfo.xml release_line
     REGEX "<release version=\"${PROJECT_VERSION}\" date=")
string(REGEX MATCH "date=\"([0-9-]+)\"" _ "${release_line}")
execute_process(COMMAND date -u -R -d "${CMAKE_MATCH_1} 00:00:00"
                OUTPUT_VARIABLE ZARVI_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
configure_file(${ZARVI_DATA}/changelog.in ${ZARVI_MADE}/changelog @ONLY)
add_custom_command(OUTPUT ${ZARVI_MADE}/changelog.gz
  COMMAND ${ZARVI_GZIP} -9nf -k ${ZARVI_MADE}/changelog
  DEPENDS ${ZARVI_MADE}/changelog COMMENT "Change log" VERBATIM)
list(APPEND made ${ZARVI_MADE}/changelog.gz)

add_custom_target(zarvi_data ALL DEPENDS ${made})
