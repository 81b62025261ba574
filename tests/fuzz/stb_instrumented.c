// The picture and font libraries compiled into the fuzz targets themselves, from the same headers the engine
// builds against: the copy the system ships is not instrumented, so the fuzzer would be blind inside it and the
// sanitizers could not see its reads. These definitions take the place of the shared library's.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
