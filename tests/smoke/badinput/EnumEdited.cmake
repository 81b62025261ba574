# Only the enumeration changed, the file is still a regular file and nothing outside was written.
file(READ "${SCRATCH}/Assets/_Scripts/Kind.h" kind)
file(READ "${SCRATCH}/Outside.txt" outside)
if(IS_SYMLINK "${SCRATCH}/Assets/_Scripts/Kind.h")
    message(FATAL_ERROR "Kind.h became a link")
endif()
if(NOT kind STREQUAL "#pragma once\n\nenum class Kind {\n    A,\n    B\n};\n" OR NOT outside STREQUAL "keep\n")
    message(FATAL_ERROR "unexpected files: Kind.h '${kind}', Outside.txt '${outside}'")
endif()
