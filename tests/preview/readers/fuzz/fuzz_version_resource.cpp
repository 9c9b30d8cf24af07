/*
 * libFuzzer entry that passes each generated input to RunVersionResourceReader.
 */
#include <cstddef>
#include <cstdint>

#include "ReaderHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RunVersionResourceReader(data, size);
    return 0;
}
