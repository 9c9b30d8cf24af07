#include "NameHash.h"

#include <array>
#include <cstdio>

namespace {

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

}  // namespace

std::uint32_t NameHash(std::string_view text) {
    std::uint32_t h = 0xFFFFFFFFu;
    for (char ch : text) {
        int c = static_cast<signed char>(ch);
        if (c < 0) c = -c;
        h = (h >> 8) ^ kCrcTable[(h ^ static_cast<std::uint32_t>(c)) & 0xFF];
    }
    return h;
}

std::uint32_t SignatureHash(std::string_view signature) {
    // "/" becomes "\" as the stored keys have it. A "\" that is part of a name becomes "/"
    // (which no name holds), so the folder "a\b" never shares the key of "a/b".
    std::string normalized(signature);
    for (char& c : normalized) {
        if (c == '/') c = '\\';
        else if (c == '\\') c = '/';
    }
    if (normalized.empty() || normalized.back() != '\\') normalized += '\\';
    return NameHash(normalized);
}

std::string SignatureDescriptor(std::string_view signature) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", SignatureHash(signature));
    return text;
}
