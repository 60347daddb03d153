// The one translation unit that holds the OBJ parser's implementation. It parses
// numbers itself, independent of the process locale.
// The header's settings (doubles) come first, so the implementation matches its users.
#include "QuorView/CObjFileReader.h"
#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>
