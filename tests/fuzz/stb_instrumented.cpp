// The picture decoder and the font library compiled into the fuzz build itself, so that the
// fuzzer sees their branches and the sanitizers their memory, in place of the shared library.

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
