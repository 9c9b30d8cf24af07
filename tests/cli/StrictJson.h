#pragma once
// A strict JSON reader for the tests: it accepts exactly the grammar of RFC 8259 over valid
// UTF-8 text and nothing more (no trailing commas, no raw control characters, no bytes that
// are not UTF-8, nothing after the value). Strings are decoded to bytes; a lone escape
// \udc80..\udcff gives back the raw byte it stands for (the surrogate-escape convention),
// any other lone surrogate is an error.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct JsonValue {
    enum class Type { Null, Bool, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    std::string number;  // the literal as written
    std::string text;    // String: the decoded bytes
    std::vector<JsonValue> items;
    std::vector<std::pair<std::string, JsonValue>> members;  // in document order

    // Object member by name; a Null value when missing (tests then fail on its type).
    const JsonValue& operator[](std::string_view name) const;
    const JsonValue& operator[](std::size_t index) const;
    bool Has(std::string_view name) const;
    std::int64_t Int() const;
    bool IsNull() const { return type == Type::Null; }
};

// Whether the whole text is valid UTF-8.
bool IsStrictUtf8(std::string_view text);

// The value, or nothing with the reason and byte offset in error.
std::optional<JsonValue> ParseStrictJson(std::string_view text, std::string* error = nullptr);
