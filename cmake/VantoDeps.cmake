# Every outside library, found once, as one target each: Vanto::SDL2, Vanto::SDL2Mixer, Vanto::Bullet, Vanto::GL,
# Vanto::Stb, Vanto::Json, Vanto::Cereal. The native build takes Debian's packages; the web build (emscripten)
# takes SDL2, SDL2_mixer and Bullet as scripts/install-web-deps built them for WebAssembly, and only the header folders of the others, since
# the host's include folder must not reach the web compiler.

if(NOT EMSCRIPTEN)
    find_package(PkgConfig REQUIRED)
    find_package(SDL2 REQUIRED)
    find_package(SDL2_mixer 2.6 QUIET)
    if(NOT SDL2_mixer_FOUND)
        message(FATAL_ERROR "SDL2_mixer 2.6 or later not found: install libsdl2-mixer-dev "
                            "(scripts/install-deps does)")
    endif()
    find_package(nlohmann_json 3 REQUIRED)
    pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
    pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
    pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
    find_path(CEREAL_INCLUDE_DIR cereal/cereal.hpp)
    if(NOT CEREAL_INCLUDE_DIR)
        message(FATAL_ERROR "cereal headers (cereal/cereal.hpp) not found: install libcereal-dev "
                            "(scripts/install-deps does)")
    endif()
    add_library(Vanto::SDL2 INTERFACE IMPORTED)
    target_link_libraries(Vanto::SDL2 INTERFACE SDL2::SDL2)
    add_library(Vanto::SDL2Mixer INTERFACE IMPORTED)
    target_link_libraries(Vanto::SDL2Mixer INTERFACE SDL2_mixer::SDL2_mixer)
    add_library(Vanto::Bullet INTERFACE IMPORTED)
    target_link_libraries(Vanto::Bullet INTERFACE PkgConfig::BULLET)
    add_library(Vanto::GL INTERFACE IMPORTED)
    target_link_libraries(Vanto::GL INTERFACE PkgConfig::EPOXY)
    add_library(Vanto::Stb INTERFACE IMPORTED)
    target_link_libraries(Vanto::Stb INTERFACE PkgConfig::STB)
    add_library(Vanto::Json INTERFACE IMPORTED)
    target_link_libraries(Vanto::Json INTERFACE nlohmann_json::nlohmann_json)
    add_library(Vanto::Cereal INTERFACE IMPORTED)
    target_include_directories(Vanto::Cereal INTERFACE ${CEREAL_INCLUDE_DIR})
    return()
endif()

set(VANTO_WEB_DEPS ${PROJECT_SOURCE_DIR}/build-web-deps CACHE PATH
    "Where scripts/install-web-deps put SDL2, Bullet and the header folders for the web build")
foreach(file lib/libSDL2.a lib/libSDL2_mixer.a include/SDL2/SDL_mixer.h lib/libBulletDynamics.a include/nlohmann/json.hpp include/cereal/cereal.hpp
             include/stb/stb_image.h)
    if(NOT EXISTS ${VANTO_WEB_DEPS}/${file})
        message(FATAL_ERROR "${VANTO_WEB_DEPS}/${file} is missing: run scripts/install-web-deps (make web does)")
    endif()
endforeach()

add_library(Vanto::SDL2 INTERFACE IMPORTED)
target_include_directories(Vanto::SDL2 INTERFACE ${VANTO_WEB_DEPS}/include/SDL2)
target_link_libraries(Vanto::SDL2 INTERFACE ${VANTO_WEB_DEPS}/lib/libSDL2.a)
# SDL2_mixer installs its header beside SDL2's, built with WAV only and linked before the SDL2 it calls.
add_library(Vanto::SDL2Mixer INTERFACE IMPORTED)
target_include_directories(Vanto::SDL2Mixer INTERFACE ${VANTO_WEB_DEPS}/include/SDL2)
target_link_libraries(Vanto::SDL2Mixer INTERFACE ${VANTO_WEB_DEPS}/lib/libSDL2_mixer.a Vanto::SDL2)
add_library(Vanto::Bullet INTERFACE IMPORTED)
target_include_directories(Vanto::Bullet INTERFACE ${VANTO_WEB_DEPS}/include/bullet)
target_link_libraries(Vanto::Bullet INTERFACE ${VANTO_WEB_DEPS}/lib/libBulletDynamics.a
                      ${VANTO_WEB_DEPS}/lib/libBulletCollision.a ${VANTO_WEB_DEPS}/lib/libLinearMath.a)
# WebGL 2 is OpenGL ES 3.0; the engine's GL code includes the ES 3 headers in place of libepoxy's.
add_library(Vanto::GL INTERFACE IMPORTED)
target_compile_definitions(Vanto::GL INTERFACE VANTO_GLES=1)
target_link_options(Vanto::GL INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
# Debian ships stb's implementations only as a shared library of the host, so the web build compiles its own.
add_library(vanto_stb STATIC ${PROJECT_SOURCE_DIR}/engine/platform/web/StbImplementation.c)
target_include_directories(vanto_stb PUBLIC ${VANTO_WEB_DEPS}/include)
add_library(Vanto::Stb ALIAS vanto_stb)
add_library(Vanto::Json INTERFACE IMPORTED)
target_include_directories(Vanto::Json INTERFACE ${VANTO_WEB_DEPS}/include)
add_library(Vanto::Cereal INTERFACE IMPORTED)
target_include_directories(Vanto::Cereal INTERFACE ${VANTO_WEB_DEPS}/include)
