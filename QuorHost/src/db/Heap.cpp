#include <cstdlib>
#include "cadhost/AcHeap.h"

// Plain allocation: nothing the host does depends on where these blocks live.
void* acHeapAlloc(AcHeap*, std::size_t size) { return std::malloc(size ? size : 1); }
void acHeapFree(AcHeap*, void* p) { std::free(p); }
