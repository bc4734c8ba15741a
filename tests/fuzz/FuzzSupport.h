// What every fuzz target shares: the process's setup, the check that turns a broken promise into a
// crash the fuzzer keeps, and the double-click gestures the targets drive the plug-in with.
#pragma once

#include "fuzz/FuzzInput.h"
#include "models/PluginHarness.h"

namespace wordpluck::fuzzing {

// Once per process: the character-type locale of a user whose narrow texts are multibyte, and a
// listener that ends the process at the first failed expectation of the fake (a handle, block, menu
// or debug window left behind; a call the system would refuse), so the fuzzer keeps the input.
void PrepareProcess();

// Prints what broke and the stack, and ends the process as a crash.
[[noreturn]] void Fail(const char* what);

#define WORDPLUCK_FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::wordpluck::fuzzing::Fail("check failed: " #condition))

// With WORDPLUCK_FUZZ_SHOW set in the environment, prints what the input made the plug-in do: every
// host message in order, then every trace. For reading what a corpus file exercises.
void ShowWhenAsked(const testing::PluginHarness& harness);

// A double-click on the harness's selected word, the button released while the tracker's first pass
// pumps the queue; with the find-in-files modifier of the plug-in's setting held when modifier is set.
void DoubleClick(testing::PluginHarness& harness, bool modifier);

}  // namespace wordpluck::fuzzing

// The entry libFuzzer (and the corpus replay) calls: prepares the process once and runs the target's
// Run(FuzzInput&) on the input.
#define WORDPLUCK_FUZZ_TARGET(run)                                                    \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
    ::wordpluck::fuzzing::PrepareProcess();                                           \
    ::wordpluck::fuzzing::FuzzInput in(data, size);                                   \
    run(in);                                                                          \
    return 0;                                                                         \
  }
