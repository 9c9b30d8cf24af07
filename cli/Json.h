#pragma once
// JSON output. Names on disk are raw bytes and need not be UTF-8: every byte that is not
// part of a valid UTF-8 sequence is written as the escape \udcXX (XX its value; the
// "surrogate escape" convention of Python and others), so the output is always valid UTF-8
// text and a reader that knows the convention gets the original bytes back.
#include <cstdint>
#include <functional>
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

    // The document with a final line end (only what was not yet handed to the sink).
    std::string Finish();

    // Hands the text to sink whenever a container closes with at least threshold bytes
    // waiting, so a large document never sits in memory whole.
    void SetSink(std::function<void(std::string_view)> sink, std::size_t threshold = 64 * 1024);

private:
    void BeforeValue();
    void DrainWhenFull();

    std::function<void(std::string_view)> sink_;
    std::size_t threshold_ = 0;
    std::string out_;
    // One entry per open container: whether it holds a value yet.
    std::vector<bool> hasValue_;
    bool afterKey_ = false;
};
