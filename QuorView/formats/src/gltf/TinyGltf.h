#pragma once
// tinygltf as this library uses it: no file system of its own (every file it reads goes
// through our callbacks, which stay inside the model's folder) and no image codec of
// its own (image bytes are kept as they are). Every user includes this header, so the
// settings match the one implementation in TinyGltfImpl.cpp.
#define TINYGLTF_NO_FS
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#include <tiny_gltf.h>
