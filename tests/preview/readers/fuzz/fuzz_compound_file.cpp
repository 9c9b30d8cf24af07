/*
 * libFuzzer entry that passes each generated input to RunCompoundFileReader.
 */
#include <cstddef>
#include <cstdint>

#include "ReaderHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RunCompoundFileReader(data, size);
    return 0;
}
