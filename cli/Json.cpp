#include "Json.h"

#include <cstdio>

#include "Utf8.h"

namespace {

void AppendHexEscape(std::string& out, const char* prefix, unsigned value) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02x", value);
    out += prefix;
    out += buffer;
}

}  // namespace

std::string JsonString(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + 2);
    out += '"';
    std::size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            switch (byte) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                default:
                    if (byte < 0x20) AppendHexEscape(out, "\\u00", byte);
                    else out += static_cast<char>(byte);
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
    return out;
}

std::string IsoLocalTime(FileTime time) {
    CalendarTime calendar;
    if (time <= 0 || !SplitFileTime(time, calendar)) return {};
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", calendar.year, calendar.month, calendar.day,
                  calendar.hour, calendar.minute, calendar.second);
    return buffer;
}

void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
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
}

void JsonWriter::BeginArray() {
    BeforeValue();
    out_ += '[';
    hasValue_.push_back(false);
}

void JsonWriter::EndArray() {
    out_ += ']';
    hasValue_.pop_back();
}

void JsonWriter::Key(std::string_view name) {
    BeforeValue();
    out_ += JsonString(name);
    out_ += ':';
    afterKey_ = true;
}

void JsonWriter::String(std::string_view bytes) {
    BeforeValue();
    out_ += JsonString(bytes);
}

void JsonWriter::Number(std::int64_t value) {
    BeforeValue();
    out_ += std::to_string(value);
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

std::string JsonWriter::Finish() {
    out_ += '\n';
    return std::move(out_);
}
