#pragma once
// The host's entity heap: plug-ins allocate the objects they hand to the host (jig
// entities and the like) from it and free them back to it.
#include <cstddef>
#include "cadhost/adsdef.h"

class AcHeap;
// Null heap: the entity heap. acHeapAlloc gives null when the memory is not there.
CADHOST_EXPORT void* acHeapAlloc(AcHeap* heap, std::size_t size);
CADHOST_EXPORT void acHeapFree(AcHeap* heap, void* p);
