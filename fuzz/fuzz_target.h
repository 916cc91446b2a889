// The entry every fuzz target defines: libFuzzer calls it with generated inputs, and the replay
// program with the files of a corpus. It must not crash, leak or hang on any input.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
