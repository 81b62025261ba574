# Runs one command and checks its exit code and, optionally, that its output matches a pattern.
#   cmake -DCOMMAND=<;-list> -DEXPECT_CODE=<n> [-DEXPECT_OUTPUT=<regex>] -P ExpectExit.cmake
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
message("${out}${err}")
if(NOT "${code}" STREQUAL "${EXPECT_CODE}")
    message(FATAL_ERROR "expected exit code ${EXPECT_CODE}, got '${code}'")
endif()
if(DEFINED EXPECT_OUTPUT AND NOT "${out}${err}" MATCHES "${EXPECT_OUTPUT}")
    message(FATAL_ERROR "the output does not contain '${EXPECT_OUTPUT}'")
endif()
