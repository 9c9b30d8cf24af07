#pragma once
// Small whole-file helpers for the configuration files the core reads and writes.
#include <string>
#include <string_view>
#include <vector>

// Reads the whole file into out; false (and out empty) when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& out);

// Replaces the file with text through a temporary file in the same folder and a rename, so
// a failed write never leaves half a file over a good one. False when anything failed (the
// earlier file is then untouched). A file that is a symbolic link is replaced, not followed.
bool WriteFileAtomically(const std::string& path, std::string_view text);

// The same for text written piece by piece: Open makes a temporary file beside path, Write
// appends, Commit puts it in place of path. A writer that is not committed (a failure, or
// destroyed early) removes its temporary file and leaves path untouched.
class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool Open(const std::string& path);
    bool Write(std::string_view text);
    bool Commit();

private:
    void Abandon();

    std::string path_;
    std::string temp_;
    int fd_ = -1;
    bool failed_ = false;
};

// Appends text to the file (created when missing); false when anything failed.
bool AppendToFile(const std::string& path, std::string_view text);

bool FileExists(const std::string& path);

// The parts of an archive entry's name as a path below the folder it is unpacked into ("/"
// and "\\" separate parts; empty and "." parts are dropped). Empty when the name must be
// refused: empty, absolute ("/x", "\\x"), naming a drive ("C:..."), or with a ".." part.
std::vector<std::string> ArchiveEntryPathParts(std::string_view name);
