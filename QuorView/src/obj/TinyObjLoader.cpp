// The one translation unit that holds the OBJ parser's implementation. It parses
// numbers itself, independent of the process locale.
#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>
