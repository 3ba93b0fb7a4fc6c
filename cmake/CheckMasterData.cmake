# Runs the master-data generator into a scratch folder and fails when any file differs from textfile/,
# so an edit made by hand to a generated file is caught before the next generation undoes it.
# Arguments: -DPYTHON=... -DSOURCE_DIR=... -DSCRATCH=...
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "MOFU_MD_OUT=${SCRATCH}" "${PYTHON}"
                        "${SOURCE_DIR}/tools/masterdata/make_master_data.py"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the master-data generator failed (${rc})")
endif()
file(GLOB generated RELATIVE "${SCRATCH}" "${SCRATCH}/*")
set(differing "")
foreach(name IN LISTS generated)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${SCRATCH}/${name}" "${SOURCE_DIR}/textfile/${name}"
                  RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    list(APPEND differing "${name}")
  endif()
endforeach()
if(differing)
  message(FATAL_ERROR "textfile/ differs from the generator's output: ${differing} (edit tools/masterdata, then run the master_data target)")
endif()
