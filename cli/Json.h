#pragma once
// JSON output. Names on disk are raw bytes and need not be UTF-8: every byte that is not
// part of a valid UTF-8 sequence is written as the escape \udcXX (XX its value; the
// "surrogate escape" convention of Python and others), so the output is always valid UTF-8
// text and a reader that knows the convention gets the original bytes back.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/FileTime.h"

// The text as a JSON string literal, quotes included.
std::string JsonString(std::string_view bytes);
// The same literal appended to out.
void AppendJsonString(std::string& out, std::string_view bytes);

// ISO 8601 local time without zone, "2024-05-01T12:30:45"; empty for 0 or a negative time.
std::string IsoLocalTime(FileTime time);

// Writes one JSON document compactly; commas are placed by the writer.
//     JsonWriter json;
//     json.BeginObject();
//     json.Key("path"); json.String(path);
//     json.EndObject();
class JsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view name);
    void String(std::string_view bytes);
    void Number(std::int64_t value);
    void Bool(bool value);
    void Null();
    // An ISO local time, or null for no time.
    void Time(FileTime time);

    // The document with a final line end.
    std::string Finish();

private:
    void BeforeValue();

    std::string out_;
    // One entry per open container: whether it holds a value yet.
    std::vector<bool> hasValue_;
    bool afterKey_ = false;
};
