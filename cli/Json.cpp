/*
 * Turns bytes and values into JSON text. AppendJsonString escapes any byte sequence, and
 * IsoLocalTime formats times. JsonWriter appends tokens to one buffer and keeps a stack of
 * per-container flags to decide where commas go. When a sink is set, closing a container flushes
 * the buffer once it reaches the threshold, and Finish returns what remains with a line end.
 */
#include "Json.h"

#include <charconv>
#include <cstdio>

#include "core/Utf8.h"

namespace {

void AppendHexEscape(std::string& out, const char* prefix, unsigned value) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02x", value);
    out += prefix;
    out += buffer;
}

// Printable ASCII other than the quote and the backslash stands for itself in a literal.
constexpr bool IsPlainJsonByte(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

}  // namespace

std::string JsonString(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + 2);
    AppendJsonString(out, bytes);
    return out;
}

void AppendJsonString(std::string& out, std::string_view bytes) {
    out += '"';
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Plain printable ASCII, the bulk of most names, is copied a run at a time.
        std::size_t plain = i;
        while (plain < bytes.size() && IsPlainJsonByte(static_cast<unsigned char>(bytes[plain]))) ++plain;
        out.append(bytes.data() + i, plain - i);
        i = plain;
        if (i == bytes.size()) break;

        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            switch (byte) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                default: AppendHexEscape(out, "\\u00", byte);
            }
            ++i;
            continue;
        }
        const std::size_t length = ValidUtf8SequenceLength(bytes.substr(i));
        if (length == 0) {
            AppendHexEscape(out, "\\udc", byte);
            ++i;
        } else {
            out.append(bytes.substr(i, length));
            i += length;
        }
    }
    out += '"';
}

std::string IsoLocalTime(FileTime time) {
    CalendarTime calendar;
    if (time <= 0 || !SplitFileTime(time, calendar)) return {};
    // Years past 9999 need more than four digits, which the fixed template below cannot hold, so
    // they take the slower printf path.
    if (calendar.year > 9999) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", calendar.year, calendar.month,
                      calendar.day, calendar.hour, calendar.minute, calendar.second);
        return buffer;
    }
    // Every node of a scan has a time: the digits are placed directly rather than through
    // printf, which costs more than the rest of the node.
    std::string text = "0000-00-00T00:00:00";
    // Writes value's last digits right to left into a field of the given width; month 5 at offset
    // 5 fills "05".
    auto put = [&text](std::size_t at, int value, std::size_t digits) {
        for (std::size_t i = digits; i > 0; --i, value /= 10) text[at + i - 1] = static_cast<char>('0' + value % 10);
    };
    put(0, calendar.year, 4);
    put(5, calendar.month, 2);
    put(8, calendar.day, 2);
    put(11, calendar.hour, 2);
    put(14, calendar.minute, 2);
    put(17, calendar.second, 2);
    return text;
}

void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    // With no open container there is no comma to place. Inside a container, every value after the
    // first is preceded by one.
    if (!hasValue_.empty()) {
        if (hasValue_.back()) out_ += ',';
        hasValue_.back() = true;
    }
}

void JsonWriter::BeginObject() {
    BeforeValue();
    out_ += '{';
    hasValue_.push_back(false);
}

void JsonWriter::EndObject() {
    out_ += '}';
    hasValue_.pop_back();
    DrainWhenFull();
}

void JsonWriter::BeginArray() {
    BeforeValue();
    out_ += '[';
    hasValue_.push_back(false);
}

void JsonWriter::EndArray() {
    out_ += ']';
    hasValue_.pop_back();
    DrainWhenFull();
}

void JsonWriter::Key(std::string_view name) {
    BeforeValue();
    AppendJsonString(out_, name);
    out_ += ':';
    afterKey_ = true;
}

void JsonWriter::String(std::string_view bytes) {
    BeforeValue();
    AppendJsonString(out_, bytes);
}

void JsonWriter::Number(std::int64_t value) {
    BeforeValue();
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out_.append(digits, end);
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
}

void JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
}

void JsonWriter::Time(FileTime time) {
    const std::string text = IsoLocalTime(time);
    if (text.empty()) Null();
    else String(text);
}

void JsonWriter::SetSink(std::function<void(std::string_view)> sink, std::size_t threshold) {
    sink_ = std::move(sink);
    threshold_ = threshold;
}

void JsonWriter::DrainWhenFull() {
    // This is only called as a container closes, so a drained part always ends after a complete
    // value.
    if (!sink_ || out_.size() < threshold_) return;
    sink_(out_);
    out_.clear();
}

std::string JsonWriter::Finish() {
    out_ += '\n';
    return std::move(out_);
}
