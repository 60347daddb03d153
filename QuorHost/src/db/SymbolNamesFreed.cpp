/*
 * Counts name-freeing events in one atomic counter shared by all threads of the process.
 */
#include "cadhost/SymbolNamesFreed.h"

#include <atomic>

namespace {
std::atomic<uint64_t> g_freed{0};
}  // namespace

uint64_t cadhostSymbolNamesFreed() { return g_freed.load(std::memory_order_acquire); }
void cadhostNoteSymbolNameFreed() { g_freed.fetch_add(1, std::memory_order_acq_rel); }
