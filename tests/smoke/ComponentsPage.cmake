# Checks that the committed type catalogue page is what the executable prints now.
#   cmake -DVANTO=<executable> -DPAGE=<docs/components.md> -P ComponentsPage.cmake
execute_process(COMMAND ${VANTO} --list-types --markdown RESULT_VARIABLE code OUTPUT_VARIABLE now TIMEOUT 60)
if(NOT "${code}" STREQUAL "0")
    message(FATAL_ERROR "vanto --list-types --markdown failed with exit code '${code}'")
endif()
if(NOT EXISTS "${PAGE}")
    message(FATAL_ERROR "${PAGE} is missing: run scripts/gen-components-doc (or make components-doc) and commit it")
endif()
file(READ "${PAGE}" committed)
if(NOT "${committed}" STREQUAL "${now}")
    message(FATAL_ERROR "docs/components.md is out of date with the registered types (a type, field, default or "
                        "description changed): run scripts/gen-components-doc (or make components-doc) and commit "
                        "the page")
endif()
