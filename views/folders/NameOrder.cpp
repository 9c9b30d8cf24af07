#include "views/folders/NameOrder.h"

#include <algorithm>
#include <clocale>
#include <cstring>
#include <thread>

#include "ui/lists/DCSortKeys.h"

std::string LocaleCollationKey(std::string_view text) {
    // Called once per name of big lists: the buffers stay with the thread.
    thread_local std::string source;
    thread_local std::string buffer;
    source.assign(text);  // strxfrm reads a zero-terminated text
    if (buffer.size() < source.size() * 4 + 16) buffer.resize(source.size() * 4 + 16);
    std::size_t needed = std::strxfrm(buffer.data(), source.c_str(), buffer.size());
    if (needed >= buffer.size()) {
        buffer.resize(needed + 1);
        needed = std::strxfrm(buffer.data(), source.c_str(), buffer.size());
    }
    return std::string(buffer.data(), needed);
}

CollationKeyFn ProcessCollation() {
    const char* current = std::setlocale(LC_COLLATE, nullptr);
    const std::string_view name = current ? current : "C";
    // "C.UTF-8" orders by code points, which is the byte order of UTF-8.
    if (name == "C" || name == "POSIX" || name.starts_with("C.")) return {};
    return LocaleCollationKey;
}

std::string NameSortKey(std::string_view name, const CollationKeyFn& collate) {
    std::string key = collate ? collate(name) : std::string();
    key.reserve(key.size() + 1 + name.size());
    // A collation key holds no zero byte, so the name's bytes only ever decide between names
    // whose keys are equal, and a key that is a prefix of another still sorts first.
    key.push_back('\0');
    key.append(name);
    return key;
}

namespace {

// A text as the sort moves it: its first sixteen bytes as two big-endian numbers settle
// most comparisons without reading the text itself.
struct RankedText {
    std::uint64_t head;
    std::uint64_t head2;
    std::string_view text;
    std::uint32_t position;
};

std::uint64_t TextChunk(std::string_view text, std::size_t first) {
    std::uint64_t chunk = 0;
    for (std::size_t i = first; i < first + 8; ++i) {
        chunk <<= 8;
        if (i < text.size()) chunk |= static_cast<unsigned char>(text[i]);
    }
    return chunk;
}

int CompareTexts(const RankedText& a, const RankedText& b) {
    if (a.head != b.head) return a.head < b.head ? -1 : 1;
    if (a.head2 != b.head2) return a.head2 < b.head2 ? -1 : 1;
    const int result = a.text.compare(b.text);  // bytes as unsigned
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

}  // namespace

bool MakeSortKeys(const std::vector<std::string_view>& texts, const CollationKeyFn& collate,
                  const std::atomic<bool>* stop, std::vector<std::string>& keys) {
    keys.assign(texts.size(), std::string());
    auto makeRange = [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) {
            keys[i] = NameSortKey(texts[i], collate);
            if ((i & 0x3FF) == 0 && stop && stop->load()) return;
        }
    };
    constexpr std::size_t kTextsPerHelper = 16384;
    const std::size_t processors = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    const std::size_t parts = std::clamp<std::size_t>(texts.size() / kTextsPerHelper, 1, processors);
    const std::size_t step = (texts.size() + parts - 1) / parts;
    std::vector<std::thread> helpers;
    for (std::size_t part = 1; part < parts; ++part)
        helpers.emplace_back(makeRange, part * step, std::min(texts.size(), (part + 1) * step));
    makeRange(0, std::min(texts.size(), step));
    for (std::thread& helper : helpers) helper.join();
    return !(stop && stop->load());
}

std::vector<std::uint32_t> NameRanks(const std::vector<std::string_view>& texts, const CollationKeyFn& collate,
                                     const std::atomic<bool>* stop) {
    // With a collation the sort keys are compared; byte order compares the texts themselves.
    std::vector<std::string> keys;
    if (collate && !MakeSortKeys(texts, collate, stop, keys)) return {};
    std::vector<RankedText> entries;
    entries.reserve(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string_view text = collate ? std::string_view(keys[i]) : texts[i];
        entries.push_back({TextChunk(text, 0), TextChunk(text, 8), text, static_cast<std::uint32_t>(i)});
    }
    unsigned tick = 0;
    try {
        std::sort(entries.begin(), entries.end(), [&](const RankedText& a, const RankedText& b) {
            if (stop && (++tick & 0x3FFF) == 0 && stop->load()) throw DCSortStopped{};
            const int result = CompareTexts(a, b);
            return result != 0 ? result < 0 : a.position < b.position;
        });
    } catch (const DCSortStopped&) {
        return {};
    }
    // Equal texts (equal keys: a key ends with its text) share a rank.
    std::vector<std::uint32_t> ranks(texts.size());
    std::uint32_t rank = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0 && CompareTexts(entries[i - 1], entries[i]) != 0) ++rank;
        ranks[entries[i].position] = rank;
    }
    return ranks;
}
