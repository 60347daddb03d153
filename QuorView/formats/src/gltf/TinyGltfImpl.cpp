// The one compiled copy of tinygltf in the library.
// Its file writers (unused here) need <fstream>, which it includes only with its own
// file system.
#include <fstream>
#define TINYGLTF_IMPLEMENTATION
#include "TinyGltf.h"
