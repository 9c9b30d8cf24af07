/*
 * libFuzzer entry that passes each generated input to RunPropertySetReader.
 */
#include <cstddef>
#include <cstdint>

#include "ReaderHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RunPropertySetReader(data, size);
    return 0;
}
