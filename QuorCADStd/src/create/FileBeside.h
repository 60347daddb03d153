#pragma once
// Copies of outside files (images, textures) put in a drawing's folder.
#include <string>

namespace cadstd {

// The path in folder under which file's content lies after the call: the file itself
// when it already is there, a file of that name with the same content, or a new copy,
// under "name1.ext", "name2.ext", ... when the name is taken by another content. ""
// when the copy could not be made.
std::string CopyBeside(const std::string& file, const std::string& folder);

}  // namespace cadstd
