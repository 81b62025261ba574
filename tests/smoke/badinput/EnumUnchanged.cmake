# A refused item leaves the file as it was.
file(READ "${SCRATCH}/Assets/_Scripts/Kind.h" kind)
if(NOT kind STREQUAL "#pragma once\n\nenum class Kind {\n    A\n};\n")
    message(FATAL_ERROR "Kind.h changed: '${kind}'")
endif()
