/*
 * Turns a per-run build counter into eight hexadecimal digits by permuting, XOR-scrambling and
 * permuting again, and parses such text back to its number.
 */
#include "ReportGuid.h"

#include <atomic>
#include <cstdio>

namespace {

constexpr std::uint64_t kPrime = 4294967291u;  // 2^32 - 5, congruent to 3 mod 4
constexpr std::uint32_t kScramble = 0x5BF03635u;

}  // namespace

std::uint32_t PermuteIdentifier(std::uint32_t x) {
    // Keeping the five top values fixed keeps the map one-to-one over every 32-bit number.
    if (x >= kPrime) return x;
    const std::uint64_t r = static_cast<std::uint64_t>(x) * x % kPrime;
    // Squares cover only half of the residues; the upper half takes their negatives.
    return static_cast<std::uint32_t>(x <= kPrime / 2 ? r : kPrime - r);
}

std::string ReportGuidText(std::uint32_t n) {
    char text[16];
    // Both permutations and the XOR are bijections, so distinct counters give distinct texts; for
    // example n = 0 permutes to 0.
    std::snprintf(text, sizeof text, "%08X", PermuteIdentifier(PermuteIdentifier(n) ^ kScramble));
    return text;
}

std::string NextReportGuid() {
    static std::atomic<std::uint32_t> counter{0};
    return ReportGuidText(counter.fetch_add(1));
}

std::uint32_t ReportGuidValue(const std::string& guid) {
    // Either letter case is accepted, though ReportGuidText writes upper case only.
    if (guid.size() != 8) return 0;
    std::uint32_t value = 0;
    for (char c : guid) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (digit < 0) return 0;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return value;
}
