# Runs a generator into a fresh folder and compares what it writes with the files kept in the repository, so the
# kept sounds and pictures are always what the generator makes today (and the generator gives the same bytes on
# every run). -DGENERATOR=program -DOUT=scratch folder -DKEPT=assets folder -DSUBFOLDER=folder inside both.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${GENERATOR} ${OUT} RESULT_VARIABLE code OUTPUT_QUIET)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "${GENERATOR} failed with ${code}")
endif()
file(GLOB made RELATIVE ${OUT}/${SUBFOLDER} ${OUT}/${SUBFOLDER}/*)
if(NOT made)
    message(FATAL_ERROR "${GENERATOR} wrote nothing into ${SUBFOLDER}")
endif()
foreach(name IN LISTS made)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${SUBFOLDER}/${name} ${KEPT}/${SUBFOLDER}/${name}
                    RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
        message(FATAL_ERROR "${SUBFOLDER}/${name} differs from what ${GENERATOR} writes now: run it on Assets")
    endif()
endforeach()
message(STATUS "${SUBFOLDER}: the kept files are what the generator writes")
