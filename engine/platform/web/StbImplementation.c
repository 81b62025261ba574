/* The bodies of the stb functions the engine uses (pictures in and out, the font rasteriser). The desktop build
   links Debian's shared libstb for these; only the web build compiles them itself. */
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>
