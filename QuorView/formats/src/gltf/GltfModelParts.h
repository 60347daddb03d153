#pragma once
// Shared between the glTF, GLB and 3D Tiles writers.
#include <string>

#include "TinyGltf.h"

namespace quor::gltf {

// The asset and the one sampler every written model starts with.
void StartModel(tinygltf::Model& model);
// The model's GLB bytes (JSON chunk padded with spaces, BIN chunk with zeros); false
// when the model cannot be serialised.
bool GlbBytes(const tinygltf::Model& model, std::string& out);
// The model as one compact glTF JSON text with buffer 0 embedded as a data URI.
bool GltfText(const tinygltf::Model& model, std::string& out);
// Lower-case extension of path with its dot ("" when none).
std::string LowerExtension(const std::string& path);

}  // namespace quor::gltf
