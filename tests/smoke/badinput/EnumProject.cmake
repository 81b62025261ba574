# A project folder with an enumeration and, beside it, a stale temporary file that is a link to a file outside.
file(MAKE_DIRECTORY "${SCRATCH}/Assets/_Scripts")
file(WRITE "${SCRATCH}/Assets/_Scripts/Kind.h" "#pragma once\n\nenum class Kind {\n    A\n};\n")
file(WRITE "${SCRATCH}/Outside.txt" "keep\n")
file(CREATE_LINK "${SCRATCH}/Outside.txt" "${SCRATCH}/Assets/_Scripts/Kind.h.tmp" SYMBOLIC)
