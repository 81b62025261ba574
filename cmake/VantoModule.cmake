# The engine modules in dependency order: a module may use only the ones before it that it names. The engine, the
# app and the benchmarks all take the list from here.
set(VANTO_ENGINE_MODULES math core data mesh physics render input ui animation paint analytics audio platform)

# vanto_engine_targets(<out-var>): the engine_<module> targets that exist, in dependency order.
function(vanto_engine_targets out)
    set(targets)
    foreach(module IN LISTS VANTO_ENGINE_MODULES)
        if(TARGET engine_${module})
            list(APPEND targets engine_${module})
        endif()
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# vanto_engine_module(<name> [DEPS <module>...] [LIBS <target>...])
# One static library per engine folder; its sources are the folder's .cpp files. Headers are included as
# "<module>/<Header>.h" from the engine root.
function(vanto_engine_module name)
    cmake_parse_arguments(ARG "" "" "DEPS;LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    set(scope PUBLIC)
    if(sources)
        add_library(engine_${name} STATIC ${sources})
    else()
        # A module of headers only (or one whose sources are still to come).
        add_library(engine_${name} INTERFACE)
        set(scope INTERFACE)
    endif()
    target_include_directories(engine_${name} ${scope} ${PROJECT_SOURCE_DIR}/engine)
    foreach(dep IN LISTS ARG_DEPS)
        target_link_libraries(engine_${name} ${scope} engine_${dep})
    endforeach()
    target_link_libraries(engine_${name} ${scope} ${ARG_LIBS})
endfunction()

# vanto_test_suite(<name> <folder> LIBS <target>...)
# One GoogleTest executable per test folder; every .cpp in the folder is part of it.
function(vanto_test_suite name folder)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    if(EMSCRIPTEN)
        # Under node, with the machine's own files (the tests read the repository's assets and write temporary
        # folders). Node 20's fetch would stand in for the file reads the output makes, so it is turned off.
        target_link_options(${name} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
                            -sEXIT_RUNTIME=1 -sTOTAL_STACK=8388608 "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/tests/web/node-env.js")
        set_target_properties(${name} PROPERTIES SUFFIX ".js" CROSSCOMPILING_EMULATOR "node;--no-experimental-fetch")
    endif()
    # Parameterised cases are named by their suites' name generators; the printed parameter values would add
    # raw bytes (pointers among them) to the names.
    gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                         PROPERTIES ENVIRONMENT "VANTO_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
