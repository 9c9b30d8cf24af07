/*
 * libFuzzer entry that passes each generated input to RunId3v1Reader.
 */
#include <cstddef>
#include <cstdint>

#include "ReaderHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RunId3v1Reader(data, size);
    return 0;
}
