#pragma once
// Where a command's result goes: standard output, or the file of --output.
#include <initializer_list>

#include "core/FileUtil.h"
#include <string>
#include <string_view>

class Arguments;

// How and where a command writes its result: --format, --output and --quiet.
struct OutputOptions {
    std::string format = "text";
    std::string output;  // empty: standard output
    bool quiet = false;
};

// Reads --format (one of formats), --output and --quiet into options. Empty when they are
// sound; else the usage problem.
std::string ReadOutputOptions(const Arguments& args, std::initializer_list<std::string_view> formats,
                              OutputOptions& options);

// Empty when the result can be written to path (its folder exists and is writable, or the
// path is a writable device such as /dev/null); else why not. Commands check this before
// their work, so a long scan does not end in an unwritable file.
std::string OutputProblem(const std::string& path);

// Writes bytes to standard output (empty path) or to the file. A regular file is replaced
// through a temporary file and a rename, so a failed write leaves the earlier file whole;
// a device or pipe is written in place. Empty when done; else the reason.
std::string WriteOutput(const std::string& path, std::string_view bytes);

// A result written piece by piece, with the rules of WriteOutput: standard output, a device
// or pipe in place, or a regular file replaced only once everything was written (a failure
// leaves the earlier file whole).
class OutputStream {
public:
    OutputStream() = default;
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;
    ~OutputStream();

    // Empty when the output is open; else why not.
    std::string Open(const std::string& path);
    // Failures are remembered and answered by Finish.
    void Write(std::string_view bytes);
    // Empty when everything was written and is in place; else why not.
    std::string Finish();

private:
    int fd_ = -1;  // standard output or a device written in place
    bool ownFd_ = false;
    AtomicFileWriter file_;
    bool toFile_ = false;
    std::string problem_;
};

// OutputProblem and WriteOutput as the one line a command fails with ("cannot write PATH:
// why"); empty when there is no problem.
std::string OutputFailure(const std::string& path);
std::string WriteFailure(const std::string& path, std::string_view bytes);
