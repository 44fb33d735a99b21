# cmake -DSCDOC=... -DGZIP=... -DIN=page.1.scd -DOUT=page.1.gz -P MakeManPage.cmake
# scdoc turns the page into troff, gzip -9n compresses it without a time stamp.
get_filename_component(dir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
string(REGEX REPLACE "\\.gz$" "" troff ${OUT})
execute_process(COMMAND ${SCDOC} INPUT_FILE ${IN} OUTPUT_FILE ${troff} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${GZIP} -9nf ${troff} COMMAND_ERROR_IS_FATAL ANY)
