#pragma once
// What every fuzz target shares: a private scratch folder, files made from the input
// bytes, silent user-interface hooks, and the seed mode. A target run with
// QUOR_FUZZ_SEEDS=<folder> writes its seed corpus there (files made by the suite's own
// writers) and ends; scripts/fuzz does that before it fuzzes.
#include <cstddef>
#include <cstdint>
#include <string>

namespace quorfuzz {

// The target's scratch folder (created once, private to the process).
const std::string& ScratchDir();
// Writes the bytes to a file in the scratch folder and returns its path.
std::string InputFile(const uint8_t* data, std::size_t size, const std::string& name);
// Adds one seed while the seed mode runs (does nothing otherwise).
void Seed(const std::string& name, const std::string& bytes);
// Run once before the first input: points the settings folders at the scratch
// folder, silences the message hooks and, in the seed mode, calls makeSeeds and ends.
void Initialize(void (*makeSeeds)());

}  // namespace quorfuzz

// Declares a target's seed writer; it runs in the seed mode only.
#define QUOR_FUZZ_SEEDS()                                             \
  static void QuorFuzzMakeSeeds();                                    \
  extern "C" int LLVMFuzzerInitialize(int*, char***) {                \
    quorfuzz::Initialize(QuorFuzzMakeSeeds);                          \
    return 0;                                                         \
  }                                                                   \
  static void QuorFuzzMakeSeeds()
