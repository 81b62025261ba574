# Runs one command and checks its exit code and, optionally, that its output matches a pattern.
#   cmake -DCOMMAND=<;-list> -DEXPECT_CODE=<n> [-DEXPECT_OUTPUT=<regex>] [-DSETUP=<script>] [-DVERIFY=<script>]
#         [-DSCRATCH=<folder>] [-DWORKDIR=<folder>] -P ExpectExit.cmake
# SETUP runs first (it makes the files the command meets, in SCRATCH, which starts empty); VERIFY runs after the
# command has passed, to check what it left behind.
if(DEFINED SCRATCH)
    file(REMOVE_RECURSE "${SCRATCH}")
    file(MAKE_DIRECTORY "${SCRATCH}")
endif()
if(DEFINED SETUP)
    include("${SETUP}")
endif()
if(NOT DEFINED WORKDIR)
    set(WORKDIR ".")
endif()
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120
                WORKING_DIRECTORY "${WORKDIR}")
message("${out}${err}")
if(NOT "${code}" STREQUAL "${EXPECT_CODE}")
    message(FATAL_ERROR "expected exit code ${EXPECT_CODE}, got '${code}'")
endif()
if(DEFINED EXPECT_OUTPUT AND NOT "${out}${err}" MATCHES "${EXPECT_OUTPUT}")
    message(FATAL_ERROR "the output does not contain '${EXPECT_OUTPUT}'")
endif()
if(DEFINED VERIFY)
    include("${VERIFY}")
endif()
