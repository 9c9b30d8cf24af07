#pragma once
// The snapshot container: a ZIP archive holding the data file as its one deflated entry,
// and the plain data file that is written instead when no container can be made.
//
// Both are written through a PendingFile, so the history folder never holds half a
// container under a name the history lists. Containers are read whole into memory and
// their entry is inflated into memory: nothing is extracted to disk, so two readers can
// never meet on an extracted file's name.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/FileTime.h"
#include "history/HistoryFiles.h"
#include "history/SnapshotWriter.h"

// Error codes of the container functions besides minizip's own (negative) ones.
inline constexpr int kContainerTooLarge = -1001;
inline constexpr int kContainerEncrypted = -1002;
inline constexpr int kContainerUnknownMethod = -1003;
inline constexpr int kContainerNoEntry = -1004;

// Streams a data file into a new container.
class ContainerWriter final : public ByteSink {
public:
    ContainerWriter();
    ~ContainerWriter() override;
    ContainerWriter(const ContainerWriter&) = delete;
    ContainerWriter& operator=(const ContainerWriter&) = delete;

    // Starts the container that will replace containerPath, with one entry named entryName
    // stamped with entryTime (local). False with Error() set when it cannot be made.
    bool Create(const std::string& containerPath, const std::string& entryName, FileTime entryTime);
    bool Write(std::string_view bytes) override;
    // Completes the entry and the archive and puts the container in place.
    bool Finish();
    // Drops everything written.
    void Discard();
    int Error() const { return error_; }

private:
    struct Zip;
    std::unique_ptr<Zip> zip_;
    std::unique_ptr<PendingFile> file_;
    int error_ = 0;
};

// Streams a data file to its path.
class DataFileWriter final : public ByteSink {
public:
    // False with Error() set when the file cannot be made.
    bool Create(const std::string& path);
    bool Write(std::string_view bytes) override;
    bool Finish();
    void Discard();
    int Error() const { return error_; }

private:
    std::unique_ptr<PendingFile> file_;
    int error_ = 0;
};

// Whether bytes start like a ZIP archive ("PK").
bool LooksLikeZip(std::string_view bytes);

// The first entry of the ZIP archive held in zip, inflated into out; its size may not exceed
// limit. Answers 0, or a minizip error code or one of the codes above.
int ReadContainerEntry(std::string_view zip, std::size_t limit, std::string& out);
