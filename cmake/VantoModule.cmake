# vanto_engine_module(<name> [DEPS <module>...] [LIBS <target>...])
# One static library per engine folder; its sources are the folder's .cpp files. Headers are included as
# "<module>/<Header>.h" from the engine root.
function(vanto_engine_module name)
    cmake_parse_arguments(ARG "" "" "DEPS;LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_library(engine_${name} STATIC ${sources})
    target_include_directories(engine_${name} PUBLIC ${PROJECT_SOURCE_DIR}/engine)
    foreach(dep IN LISTS ARG_DEPS)
        target_link_libraries(engine_${name} PUBLIC engine_${dep})
    endforeach()
    target_link_libraries(engine_${name} PUBLIC ${ARG_LIBS})
endfunction()

# vanto_test_suite(<name> <folder> LIBS <target>...)
# One GoogleTest executable per test folder; every .cpp in the folder is part of it.
function(vanto_test_suite name folder)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "VANTO_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
