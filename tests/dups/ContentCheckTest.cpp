/*
 * Drives T4RECHashFiles over runs of file records, in the order a search would list them, and
 * checks the content state, hash and read counts each file ends with. FileRecords stats real files
 * in a TempTree and builds the T4REC records and the pointer run that CheckRun and CheckRuns take.
 * CountingFileSystem is lent to the checker to count opens, reads and bytes per path, and to
 * change a file just before it is opened or read. VirtualFileSystem serves zero-filled files held
 * only in memory, so files above 4 GB cost no disk. Expected hashes come from XXH3 128-bit over
 * the whole content, computed independently by HashOf.
 */
#include <sys/stat.h>
#include <xxhash.h>

#include <cstring>
#include <deque>

#include <gtest/gtest.h>

#include "DupsFixtures.h"
#include "dups/T4RECHash.h"
#include "dups/T4RECHashFiles.h"

namespace {

// Expected read and byte counts are stated in steps of this size.
constexpr std::size_t kChunk = T4RECHash::kChunkSize;

// File records of one folder of the fixture, as the search lists them.
class FileRecords {
public:
    // Sizes come from stat of the real file, and a missing name throws, so every name must be
    // written before the records are built. The folder record's name is the tree root, so the path
    // of each record is tree.Path(name).
    FileRecords(const TempTree& tree, const std::vector<std::string>& names) {
        folder_.name = tree.Root();
        for (const std::string& name : names) {
            struct stat st {};
            if (::stat(tree.Path(name).c_str(), &st) != 0) throw std::runtime_error("stat " + name);
            // A deque keeps earlier elements in place as more are added, so the pointers in run_
            // stay valid. Each parent points at this object's own folder_, so the object is used
            // where it is built.
            T4REC& file = files_.emplace_back();
            file.name = name;
            file.parent = &folder_;
            file.entry = std::make_unique<EntryRecord>();
            file.entry->name = name;
            file.entry->size = static_cast<std::uint64_t>(st.st_size);
            run_.push_back(&file);
        }
    }
    // The run lists the records in the order of the names given, and operator[] uses the same
    // index.
    const XLFVEC& Run() const { return run_; }
    T4REC& operator[](std::size_t i) { return files_[i]; }

private:
    T4REC folder_;
    std::deque<T4REC> files_;
    XLFVEC run_;
};

// Packs the 128-bit result as low half then high half, the same layout the checker's hashes are
// compared in.
ContentHash HashOf(const std::string& bytes) {
    const XXH128_hash_t hash = XXH3_128bits(bytes.data(), bytes.size());
    return ContentHash{hash.low64, hash.high64};
}

}  // namespace

// Three equal 200 KB files and one that differs only in byte 0. With StopWhenUnique, "other"
// shares its first-chunk hash with no file, so it is dropped after one read of one chunk: its
// state is Differs and its shown checksum is 0. The equal files are read to the end and carry the
// whole-content hash, and their shown checksum is the low 32 bits of its low half.
TEST(ContentCheck, AFileDifferingInItsFirstByteIsReadForOneChunkOnly) {
    TempTree tree;
    const std::string same = Pattern(200 * 1024, 'a');
    std::string other = same;
    // Only the first byte changes, so the files part in the first chunk.
    other[0] = static_cast<char>(other[0] + 1);
    for (const char* name : {"one", "two", "three"}) WriteFile(tree.Path(name), same);
    WriteFile(tree.Path("other"), other);
    // The odd file sits at index 2, between equal files, so the order of the run does not decide
    // the result.
    FileRecords records(tree, {"one", "two", "other", "three"});

    CountingFileSystem counting;
    T4RECHashFiles checker(&counting);
    ASSERT_TRUE(checker.CheckRun(records.Run(), T4RECHashFiles::Mode::StopWhenUnique));

    EXPECT_EQ(counting.reads[tree.Path("other")], 1);
    EXPECT_EQ(counting.bytes[tree.Path("other")], kChunk);
    EXPECT_EQ(records[2].content, ContentState::Differs);
    EXPECT_EQ(records[2].ShownChecksum(), 0u);
    for (std::size_t i : {0, 1, 3}) {
        EXPECT_EQ(records[i].content, ContentState::Complete);
        EXPECT_EQ(records[i].hash, HashOf(same)) << "the hash of the whole content";
        EXPECT_EQ(records[i].ShownChecksum(), static_cast<std::uint32_t>(HashOf(same).low));
        // Bytes equal to the size mean each equal file is read once over its length, with nothing
        // read twice.
        EXPECT_EQ(counting.bytes[RecordPath(records[i])], same.size());
    }
    EXPECT_EQ(counting.reads[tree.Path("one")], 4) << "200 KB are four 64 KB steps";
    // paths holds only handles that are still open, so an empty map means every opened file was
    // closed.
    EXPECT_TRUE(counting.paths.empty()) << "every file is closed";
}

// ReadToEnd reads every file to its end even once its first chunk is unique. So b, which differs
// in byte 0, still ends Complete, with the hash of all its bytes.
TEST(ContentCheck, ReadToEndHashesEveryFileWhole) {
    TempTree tree;
    const std::string a = Pattern(150000, 'a');
    std::string b = a;
    b[0] = 'X';
    WriteFile(tree.Path("a"), a);
    WriteFile(tree.Path("b"), b);
    FileRecords records(tree, {"a", "b"});
    // The search stores the grouping key in tail[1], and the check must leave it untouched.
    records[0].entry->tail[1] = 77;  // a grouping key stays as it is

    T4RECHashFiles checker;
    ASSERT_TRUE(checker.CheckRun(records.Run(), T4RECHashFiles::Mode::ReadToEnd));
    EXPECT_EQ(records[0].content, ContentState::Complete);
    EXPECT_EQ(records[1].content, ContentState::Complete);
    EXPECT_EQ(records[0].hash, HashOf(a));
    EXPECT_EQ(records[1].hash, HashOf(b));
    EXPECT_EQ(records[0].entry->tail[1], 77);
}

// However few files may be open, the outcome is the same and the limit is kept.
TEST(ContentCheck, OpenFileLimitChangesNothingButTheOpenFiles) {
    TempTree tree;
    const std::string same = Pattern(150000, 's');
    std::vector<std::string> names;
    for (int i = 0; i < 10; ++i) names.push_back(WriteFile(tree.Path("s" + std::to_string(i)), same));
    std::string late = same;
    // Offset 70000 lies past the first chunk, so "late" matches the others after step one and is
    // dropped only after its second chunk. That is why it reads exactly 2 * kChunk bytes.
    late[70000] = '!';  // in the second chunk
    names.push_back(WriteFile(tree.Path("late"), late));
    for (std::string& name : names) name = Relative(tree, name);

    // With eleven files, limits 1, 3 and 6 keep them from all being open at once, and 1000 does
    // not limit at all. The states, hashes and bytes must be the same in each case, and peakOpen
    // must never exceed the limit.
    for (int limit : {1, 3, 6, 1000}) {
        // Fresh records and a fresh counting file system for each limit, so states and counts from
        // the previous limit do not carry over.
        FileRecords records(tree, names);
        CountingFileSystem counting;
        T4RECHashFiles checker(&counting);
        checker.SetOpenFileLimit(limit);
        ASSERT_TRUE(checker.CheckRun(records.Run(), T4RECHashFiles::Mode::StopWhenUnique));
        for (std::size_t i = 0; i < 10; ++i) {
            EXPECT_EQ(records[i].content, ContentState::Complete) << "limit " << limit;
            EXPECT_EQ(records[i].hash, HashOf(same));
        }
        EXPECT_EQ(records[10].content, ContentState::Differs) << "limit " << limit;
        EXPECT_EQ(counting.bytes[tree.Path("late")], 2 * kChunk) << "limit " << limit;
        EXPECT_LE(counting.peakOpen, limit);
        EXPECT_TRUE(counting.paths.empty());
    }
}

// Runs are checked side by side; each keeps to its own files.
TEST(ContentCheck, SeveralRunsAreCheckedIndependently) {
    // Run a holds two equal 70000-byte files. Run b holds two equal 10-byte files and c1, which
    // has their size but other bytes because its seed differs.
    TempTree tree;
    WriteFile(tree.Path("a1"), Pattern(70000, 'a'));
    WriteFile(tree.Path("a2"), Pattern(70000, 'a'));
    WriteFile(tree.Path("b1"), Pattern(10, 'b'));
    WriteFile(tree.Path("b2"), Pattern(10, 'b'));
    WriteFile(tree.Path("c1"), Pattern(10, 'c'));
    FileRecords a(tree, {"a1", "a2"});
    FileRecords b(tree, {"b1", "b2", "c1"});
    T4RECHashFiles checker;
    std::int64_t lastCount = 0;
    // The hook receives a running count. Its last value, 5, is the number of files over both runs
    // together.
    checker.SetProgressHook([&](std::int64_t count) { lastCount = count; });
    ASSERT_TRUE(checker.CheckRuns({T4RECHashFiles::Run(a.Run()), T4RECHashFiles::Run(b.Run())},
                                  T4RECHashFiles::Mode::StopWhenUnique));
    EXPECT_EQ(a[0].hash, a[1].hash);
    EXPECT_EQ(b[0].hash, b[1].hash);
    EXPECT_NE(b[0].hash, b[2].hash);
    // c1 is unique, but it is shorter than one chunk, so the first step already reaches its end
    // and it ends Complete rather than Differs.
    EXPECT_EQ(b[2].content, ContentState::Complete) << "one chunk: read to its end in the first step";
    EXPECT_EQ(lastCount, 5);
}

// A file that changed since it was listed is not the file that was grouped.
TEST(ContentCheck, AFileChangedSinceListingJoinsNoGroup) {
    // Each case installs a hook that changes the victim just before it is opened or before each
    // read of it.
    struct Case {
        const char* what;
        std::function<void(CountingFileSystem&, const std::string& victim)> change;
    };
    const Case cases[] = {
        {"deleted before it is opened",
         [](CountingFileSystem& fs, const std::string& victim) {
             fs.beforeOpen = [victim](const std::string& path) {
                 if (path == victim) ::unlink(victim.c_str());
             };
         }},
        {"grown before it is opened",
         [](CountingFileSystem& fs, const std::string& victim) {
             fs.beforeOpen = [victim](const std::string& path) {
                 // truncate to 300000 grows the 200000-byte file with zero bytes, so its size no
                 // longer matches the listed size.
                 if (path == victim) ::truncate(victim.c_str(), 300000);
             };
         }},
        {"grown while it is read",
         [](CountingFileSystem& fs, const std::string& victim) {
             fs.beforeRead = [victim](const std::string& path) {
                 if (path == victim) ::truncate(victim.c_str(), 300000);
             };
         }},
        {"shrunk while it is read",
         [](CountingFileSystem& fs, const std::string& victim) {
             fs.beforeRead = [victim](const std::string& path) {
                 // Shrinking to 100000 happens before a read, so reading reaches the end early,
                 // below the listed size.
                 if (path == victim) ::truncate(victim.c_str(), 100000);
             };
         }},
    };
    for (const Case& c : cases) {
        TempTree tree;
        const std::string same = Pattern(200000, 'q');
        for (const char* name : {"a", "b", "c"}) WriteFile(tree.Path(name), same);
        FileRecords records(tree, {"a", "b", "c"});
        CountingFileSystem counting;
        // The victim is "b", at index 1 of the records.
        c.change(counting, tree.Path("b"));
        T4RECHashFiles checker(&counting);
        ASSERT_TRUE(checker.CheckRun(records.Run(), T4RECHashFiles::Mode::StopWhenUnique));
        // Only the changed file fails. a and c still group as Complete, and every handle,
        // including the victim's, is closed.
        EXPECT_EQ(records[1].content, ContentState::Failed) << c.what;
        EXPECT_EQ(records[0].content, ContentState::Complete) << c.what;
        EXPECT_EQ(records[2].content, ContentState::Complete) << c.what;
        EXPECT_TRUE(counting.paths.empty()) << c.what;
    }
}

// Files that exist only in memory: zeros, with one byte set where asked. Reading gigabytes
// of them costs no disk.
class VirtualFileSystem : public DFileSystem {
public:
    // The default mark lies beyond every size used here, so such a file is all zeros. A mark sets
    // one byte to 'x', which makes two files of one size differ.
    void Add(const std::string& path, std::uint64_t size, std::uint64_t markedByte = ~0ull) {
        files_[path] = {size, markedByte};
    }
    // Access and disposition are ignored. An unknown path gives the invalid handle, and each open
    // gets the next handle counting up from 100, with its position at 0.
    FileHandle OpenFile(const std::string& path, std::uint32_t, int) override {
        if (!files_.count(path)) return kInvalidFileHandle;
        open_[nextHandle_] = {path, 0};
        return nextHandle_++;
    }
    // The new position is the distance, plus the file size when the method is kSeekEnd. Any other
    // method counts from the start.
    std::int64_t Seek(FileHandle handle, std::int64_t distance, int method) override {
        auto& [path, position] = open_.at(handle);
        position = static_cast<std::uint64_t>(distance) + (method == kSeekEnd ? files_[path].size : 0);
        return static_cast<std::int64_t>(position);
    }
    // Fills at most the bytes left from the position: zeros, with 'x' at the marked byte when it
    // falls in this window. It returns true only when the full size was read, so with 100 bytes
    // left and 200 asked, *count is 100 and the result is false. Bytes are added per path for the
    // test to check.
    bool Read(FileHandle handle, void* buffer, std::size_t size, std::size_t* count) override {
        auto& [path, position] = open_.at(handle);
        const File& file = files_[path];
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(size, file.size - position));
        std::memset(buffer, 0, n);
        if (file.markedByte >= position && file.markedByte < position + n)
            static_cast<char*>(buffer)[file.markedByte - position] = 'x';
        position += n;
        bytes[path] += n;
        *count = n;
        return n == size;
    }
    // Forgets the open file and sets the caller's handle to the invalid value.
    void CloseFile(FileHandle& handle) override {
        open_.erase(handle);
        handle = kInvalidFileHandle;
    }

    std::map<std::string, std::uint64_t> bytes;

private:
    struct File {
        std::uint64_t size;
        std::uint64_t markedByte;
    };
    std::map<std::string, File> files_;
    // Maps each open handle to its path and its current read position.
    std::map<FileHandle, std::pair<std::string, std::uint64_t>> open_;
    FileHandle nextHandle_ = 100;
};

// Files above 4 GB are compared over their whole 64-bit size: these two differ only in
// their last chunk, beyond 4 GB, and three equal ones group.
TEST(ContentCheck, FilesAbove4GBAreReadOverTheirWholeSize) {
    // 4 GiB plus 70000 bytes puts the last chunk beyond the 32-bit range. big2's mark at size - 3
    // lies inside that last chunk.
    const std::uint64_t size = (4ull << 30) + 70000;
    VirtualFileSystem files;
    files.Add("/v/big1", size);
    files.Add("/v/big2", size, size - 3);
    // Records are built by hand because these files have no TempTree; the folder name "/v" makes
    // the paths "/v/big1" and "/v/big2".
    T4REC folder;
    folder.name = "/v";
    std::deque<T4REC> records;
    XLFVEC run;
    for (const char* name : {"big1", "big2"}) {
        T4REC& file = records.emplace_back();
        file.name = name;
        file.parent = &folder;
        file.entry = std::make_unique<EntryRecord>();
        file.entry->size = size;
        run.push_back(&file);
    }

    T4RECHashFiles checker(&files);
    ASSERT_TRUE(checker.CheckRun(run, T4RECHashFiles::Mode::StopWhenUnique));
    // Both files match until the last chunk, so neither is dropped early. Byte totals above 2^32
    // show that sizes and offsets are carried in 64 bits.
    EXPECT_EQ(files.bytes["/v/big1"], size);
    EXPECT_EQ(files.bytes["/v/big2"], size);
    EXPECT_EQ(records[0].content, ContentState::Complete);
    EXPECT_EQ(records[1].content, ContentState::Complete);
    // Each file is read to its end, so both are Complete, though their hashes differ.
    EXPECT_NE(records[0].hash, records[1].hash);
}
