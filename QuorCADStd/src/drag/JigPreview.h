#pragma once
// What the two jigs' preview entities share: the host's entity heap and drawing the
// entities a preview makes.
#include <cstddef>

#include "cadhost/AcArray.h"
#include "cadhost/AcGiWorldDraw.h"

namespace cadstd_drag {

void* HeapAlloc(std::size_t size);
void HeapFree(void* p);
// Draws each entity of the list with its own layer, line type, scale and colour, then
// deletes it; stops drawing when the regeneration is aborted.
bool DrawAndDelete(AcArray<void*> entities, AcGiWorldDraw* draw);

// The default prompt of both jigs.
inline constexpr const char* kDefaultPrompt = "\n请选择实体 <退出>";

}  // namespace cadstd_drag
