/*
 * Parses text as strict JSON into JsonValue trees for the tests. Document first checks every byte
 * of the text as UTF-8, then runs a recursive descent from Value that dispatches to Object, Array,
 * String, Number and Literal. These share one position, pos_, and the last failure reason,
 * problem_. On failure the caller gets nullopt and, when asked, the reason with the byte offset
 * where it stopped. The JsonValue accessors return the shared empty kMissing for absent names or
 * indexes, so chained lookups need no checks, and IsStrictUtf8 reuses the parser for its UTF-8
 * check alone.
 */
#include "StrictJson.h"

#include <cstdlib>

namespace {

// The one value returned for every absent member or index, so a lookup such as json["a"]["b"][3]
// keeps yielding it instead of failing.
const JsonValue kMissing;

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    // UTF-8 is checked over the whole text before parsing starts, so String can copy unescaped
    // bytes without checking them again.
    std::optional<JsonValue> Document(std::string* error) {
        JsonValue value;
        if (!CheckUtf8() || !Value(value, 0)) return Failed(error);
        SkipSpace();
        // Only whitespace may follow the value. For "01", Number consumes "0" and stops at byte 1,
        // which gives "text after the value at byte 1".
        if (pos_ != text_.size()) {
            problem_ = "text after the value";
            return Failed(error);
        }
        return value;
    }

private:
    std::optional<JsonValue> Failed(std::string* error) {
        // Reports the reason together with the byte offset held in pos_. For UTF-8 failures that
        // offset is the lead byte of the bad sequence.
        if (error) *error = problem_ + " at byte " + std::to_string(pos_);
        return std::nullopt;
    }
    // Records the reason and returns false, so parse steps can end with `return Fail(...)`.
    bool Fail(const char* what) {
        problem_ = what;
        return false;
    }

    bool CheckUtf8() {
        for (std::size_t i = 0; i < text_.size();) {
            const unsigned char lead = static_cast<unsigned char>(text_[i]);
            // The sequence length comes from the lead byte: under 0x80 one byte, C2–DF two, E0–EF
            // three and F0–F4 four. Continuation bytes, C0, C1 and F5 and above give 0 and are
            // rejected, as with "\x80abc" at byte 0.
            std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
            // A sequence cut short by the end of the text is rejected too: "\xC3" needs 2 bytes
            // but only 1 is left.
            if (length == 0 || i + length > text_.size()) {
                pos_ = i;
                return Fail("invalid UTF-8");
            }
            const unsigned char second = length > 1 ? static_cast<unsigned char>(text_[i + 1]) : 0x80;
            // The second-byte limits reject overlong three- and four-byte forms, encoded
            // surrogates after ED, and values past U+10FFFF after F4.
            const bool badSecond = (lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
                                   (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F);
            for (std::size_t k = 1; k < length; ++k)
                if ((static_cast<unsigned char>(text_[i + k]) & 0xC0) != 0x80 || badSecond) {
                    pos_ = i;
                    return Fail("invalid UTF-8");
                }
            i += length;
        }
        return true;
    }

    // Only the four JSON whitespace characters are skipped.
    void SkipSpace() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
            ++pos_;
    }
    // Compares the text at pos_ with the whole word, so a cut-off "nul" at the end fails.
    bool Literal(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return Fail("bad literal");
        pos_ += word.size();
        return true;
    }

    bool Value(JsonValue& out, int depth) {
        // Each nested object or array adds one level, and the bound keeps the recursion from
        // running unbounded on deeply nested input.
        if (depth > 4000) return Fail("nesting too deep");
        SkipSpace();
        if (pos_ >= text_.size()) return Fail("value expected");
        const char c = text_[pos_];
        if (c == '{') return Object(out, depth);
        if (c == '[') return Array(out, depth);
        if (c == '"') {
            out.type = JsonValue::Type::String;
            return String(out.text);
        }
        if (c == 't' || c == 'f') {
            out.type = JsonValue::Type::Bool;
            out.boolean = c == 't';
            return Literal(c == 't' ? "true" : "false");
        }
        // `null` sets no field, so `out` keeps the state it was created with.
        if (c == 'n') return Literal("null");
        // Anything else is tried as a number, so stray text fails there with "number expected".
        return Number(out);
    }

    bool Object(JsonValue& out, int depth) {
        out.type = JsonValue::Type::Object;
        ++pos_;
        SkipSpace();
        // An empty object ends at once. Otherwise each member is parsed and then a comma or a
        // closing brace is required.
        if (pos_ < text_.size() && text_[pos_] == '}') return ++pos_, true;
        for (;;) {
            SkipSpace();
            std::string name;
            // Names must be quoted strings, so "{a:1}" fails here. After a trailing comma, as in
            // "{\"a\":1,}", the '}' fails here as well.
            if (pos_ >= text_.size() || text_[pos_] != '"' || !String(name)) return Fail("member name expected");
            SkipSpace();
            if (pos_ >= text_.size() || text_[pos_] != ':') return Fail("':' expected");
            ++pos_;
            JsonValue value;
            if (!Value(value, depth + 1)) return false;
            // Members keep their order, and duplicate names are all stored. operator[] and Has see
            // only the first of them.
            out.members.emplace_back(std::move(name), std::move(value));
            SkipSpace();
            if (pos_ < text_.size() && text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < text_.size() && text_[pos_] == '}') return ++pos_, true;
            return Fail("',' or '}' expected");
        }
    }

    bool Array(JsonValue& out, int depth) {
        out.type = JsonValue::Type::Array;
        ++pos_;
        SkipSpace();
        // After a comma a value is required: in "[1,]" the ']' reaches Number and fails. "[1 2]"
        // fails with "',' or ']' expected".
        if (pos_ < text_.size() && text_[pos_] == ']') return ++pos_, true;
        for (;;) {
            JsonValue value;
            if (!Value(value, depth + 1)) return false;
            out.items.push_back(std::move(value));
            SkipSpace();
            if (pos_ < text_.size() && text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < text_.size() && text_[pos_] == ']') return ++pos_, true;
            return Fail("',' or ']' expected");
        }
    }

    // Follows the JSON grammar: an optional minus, either a single 0 or a run of digits, an
    // optional fraction and an optional exponent. A leading '+' fails. The text is kept
    // unconverted in `number`.
    bool Number(JsonValue& out) {
        const std::size_t start = pos_;
        auto digits = [&] {
            const std::size_t from = pos_;
            while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
            return pos_ > from;
        };
        if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '0') ++pos_;
        else if (!digits()) return Fail("number expected");
        if (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            if (!digits()) return Fail("digits expected after '.'");
        }
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
            if (!digits()) return Fail("digits expected in exponent");
        }
        out.type = JsonValue::Type::Number;
        out.number = std::string(text_.substr(start, pos_ - start));
        return true;
    }

    // Consumes exactly four hex digits in either case, so `value` ends between 0 and 0xFFFF.
    bool Hex4(unsigned& value) {
        if (pos_ + 4 > text_.size()) return Fail("short \\u escape");
        value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[pos_++];
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (digit < 0) return Fail("bad \\u escape");
            value = value * 16 + static_cast<unsigned>(digit);
        }
        return true;
    }

    // Encodes a code point in one to four bytes. For example, 0xE9 is at least 0x80 and below
    // 0x800, so it gives 0xC0|3 = 0xC3 and then 0x80|0x29 = 0xA9.
    static void AppendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    bool String(std::string& out) {
        ++pos_;  // the opening quote
        for (;;) {
            if (pos_ >= text_.size()) return Fail("unterminated string");
            const unsigned char c = static_cast<unsigned char>(text_[pos_++]);
            if (c == '"') return true;
            // Control bytes below 0x20 must be escaped, so a raw tab fails here.
            if (c < 0x20) return Fail("raw control character in string");
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (pos_ >= text_.size()) return Fail("unterminated escape");
            const char e = text_[pos_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    unsigned code = 0;
                    if (!Hex4(code)) return false;
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        unsigned low = 0;
                        if (text_.substr(pos_, 2) != "\\u") return Fail("lone high surrogate");
                        pos_ += 2;
                        if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return Fail("bad surrogate pair");
                        AppendUtf8(out, 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
                    } else if (code >= 0xDC80 && code <= 0xDCFF) {
                        out += static_cast<char>(code - 0xDC00);  // an escaped raw byte
                    } else if (code >= 0xDC00 && code <= 0xDFFF) {
                        return Fail("lone low surrogate");
                    } else {
                        AppendUtf8(out, code);
                    }
                    break;
                }
                default: return Fail("bad escape");
            }
        }
    }

    // Only a view: the caller's text must outlive the Parser, which ParseStrictJson keeps within
    // one call.
    std::string_view text_;
    std::size_t pos_ = 0;
    std::string problem_;
};

}  // namespace

const JsonValue& JsonValue::operator[](std::string_view name) const {
    for (const auto& [key, value] : members)
        if (key == name) return value;
    return kMissing;
}

// An index past the end returns kMissing rather than failing.
const JsonValue& JsonValue::operator[](std::size_t index) const { return index < items.size() ? items[index] : kMissing; }

// Tells an absent member from a present one, which operator[] cannot do because it returns
// kMissing for both.
bool JsonValue::Has(std::string_view name) const {
    for (const auto& member : members)
        if (member.first == name) return true;
    return false;
}

// A value that is not a number gives -1. strtoll stops at '.' or 'e', so "-2.5e3" gives -2.
std::int64_t JsonValue::Int() const { return type == Type::Number ? std::strtoll(number.c_str(), nullptr, 10) : -1; }

bool IsStrictUtf8(std::string_view text) {
    std::string error;
    // Text that parses is valid UTF-8. Otherwise the UTF-8 check ran first, so only an error
    // starting with "invalid UTF-8" means bad bytes. Other errors, such as HTML not being JSON,
    // mean the bytes passed.
    return ParseStrictJson(text, &error) || error.rfind("invalid UTF-8", 0) != 0;
}

std::optional<JsonValue> ParseStrictJson(std::string_view text, std::string* error) {
    return Parser(text).Document(error);
}
