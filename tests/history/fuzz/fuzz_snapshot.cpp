// libFuzzer target: any bytes as a snapshot container or data file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "SnapshotInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReadSnapshotInput(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
