#pragma once
// A count of the times a symbol table name may have become free in a database of the
// process: a record erased (or restored as erased), renamed or taken out, or a table or
// record restored from its saved state. While it stays the same, every name a table
// answered has() for still has a record, so a search for a free name may resume where
// the last one stopped instead of trying all names again.
#include <cstdint>

#include "cadhost/CadHostExport.h"

CADHOST_EXPORT uint64_t cadhostSymbolNamesFreed();
// Host internal: a name may have become free.
CADHOST_EXPORT void cadhostNoteSymbolNameFreed();
