// Damaged snapshots: every truncation and a fixed set of deterministic mutations of a data
// file and of a container go through every reader. Nothing may crash or hang, a shortened
// file never reads as whole, and the ZIP layer refuses what does not check out.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "HistoryFixtures.h"
#include "SnapshotInputs.h"
#include "history/HistoryFiles.h"
#include "history/KVRSnapshot.h"
#include "history/SnapshotContainer.h"
#include "history/SnapshotReader.h"

using namespace histtest;

namespace {

std::string SampleData(const SnapshotSource& source, int level) {
    StringSink sink;
    SnapshotWriter(sink).Write(source, level);
    return sink.data;
}

// The container of a data file, as saving makes it.
std::string SampleContainer(const SnapshotSource& source, const std::string& dataPath, int level) {
    KVRSnapshot saver;
    std::string bytes;
    if (saver.SaveSnapshot(dataPath, source, level, true)) ReadWholeFile(dataPath + ".bin", bytes);
    return bytes;
}

// A small deterministic generator (xorshift64*).
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1DULL;
    }
    size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(Next() % n); }

private:
    std::uint64_t state_;
};

// One of a few kinds of damage.
std::string Mutate(std::string bytes, Random& random) {
    switch (random.Below(5)) {
        case 0:  // flip a few bits
            for (size_t n = 1 + random.Below(4); n > 0 && !bytes.empty(); --n)
                bytes[random.Below(bytes.size())] ^= static_cast<char>(1 << random.Below(8));
            break;
        case 1:  // a byte becomes 0x00 or 0xFF (counts and sizes become zero or huge)
            if (!bytes.empty()) bytes[random.Below(bytes.size())] = random.Below(2) ? '\xFF' : '\0';
            break;
        case 2:  // cut out a range
            if (!bytes.empty()) {
                const size_t at = random.Below(bytes.size());
                bytes.erase(at, 1 + random.Below(32));
            }
            break;
        case 3:  // insert random bytes
            bytes.insert(random.Below(bytes.size() + 1), std::string(1 + random.Below(16), static_cast<char>(random.Next())));
            break;
        default:  // overwrite a 32-bit field with a random value
            if (bytes.size() >= 4) {
                const size_t at = random.Below(bytes.size() - 3);
                const std::uint64_t value = random.Next();
                for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
            }
            break;
    }
    return bytes;
}

class SnapshotFuzzTest : public ::testing::Test {
protected:
    void SetUp() override {
        HandReport report;
        BuildSample(report);
        data_ = SampleData(report.Source(), 1);
        container_ = SampleContainer(report.Source(), tree_.Path("sample.dat"), 1);
        ASSERT_FALSE(container_.empty());
    }

    TempTree tree_;
    std::string data_;
    std::string container_;
};

TEST_F(SnapshotFuzzTest, EveryTruncationOfTheDataFileFails) {
    EXPECT_TRUE(ReadSnapshotInput(data_));
    for (size_t length = 0; length < data_.size(); ++length)
        EXPECT_FALSE(ReadSnapshotInput(data_.substr(0, length))) << length;
}

TEST_F(SnapshotFuzzTest, ATruncatedContainerFailsOrYieldsTheWholeEntry) {
    // Cutting into the archive's closing record may leave the entry itself intact: its
    // checksum then vouches for every byte.
    for (size_t length = 0; length < container_.size(); ++length) {
        std::string entry;
        const int result = ReadContainerEntry(std::string_view(container_).substr(0, length), 1 << 20, entry);
        EXPECT_TRUE(result != 0 || entry == data_) << length;
        EXPECT_EQ(ReadSnapshotInput(container_.substr(0, length)), result == 0) << length;
    }
}

TEST_F(SnapshotFuzzTest, MutatedDataAndContainersNeverCrash) {
    Random random(20240615);
    for (int i = 0; i < 3000; ++i) {
        ReadSnapshotInput(Mutate(data_, random));
        ReadSnapshotInput(Mutate(container_, random));
        // Twice damaged, and pure noise with and without the ZIP signature.
        ReadSnapshotInput(Mutate(Mutate(container_, random), random));
        std::string noise(random.Below(512), '\0');
        for (char& c : noise) c = static_cast<char>(random.Next());
        ReadSnapshotInput(noise);
        ReadSnapshotInput("PK" + noise);
    }
}

TEST_F(SnapshotFuzzTest, TheZipLayerChecksSizesAndSums) {
    std::string entry;
    EXPECT_EQ(ReadContainerEntry(container_, 1 << 20, entry), 0);
    EXPECT_EQ(entry, data_);
    EXPECT_EQ(ReadContainerEntry(container_, 100, entry), kContainerTooLarge);
    EXPECT_TRUE(entry.empty());

    // A wrong checksum in the central directory is noticed once the entry is inflated.
    std::string badSum = container_;
    const size_t central = badSum.find("PK\x01\x02");
    ASSERT_NE(central, std::string::npos);
    badSum[central + 16] ^= 0x5A;
    EXPECT_NE(ReadContainerEntry(badSum, 1 << 20, entry), 0);

    // An encrypted entry is refused.
    std::string encrypted = container_;
    encrypted[central + 8] |= 1;
    EXPECT_EQ(ReadContainerEntry(encrypted, 1 << 20, entry), kContainerEncrypted);
}

TEST_F(SnapshotFuzzTest, DamagedFilesFailThroughTheSnapshotObject) {
    CapturedLog log(tree_);
    Random random(42);
    const std::string folder = tree_.Folder("HISTORY");
    for (int i = 0; i < 60; ++i) {
        const std::string path = JoinPath(folder, "20200101-000000000.size1.type0.level1.dat.bin");
        ASSERT_TRUE(WriteFileAtomically(path, i % 2 ? Mutate(container_, random) : Mutate(data_, random)));
        KVRSnapshot snapshot;
        snapshot.Describe(path);
        const bool loaded = snapshot.LoadForComparison(path);
        EXPECT_EQ(loaded, snapshot.IsReady());
        const bool opened = snapshot.OpenSnapshot(false);
        EXPECT_EQ(opened, snapshot.Tree() != nullptr);
    }
    EXPECT_EQ(ListFiles(folder, "").size(), 1u);  // nothing extracted beside it
}

}  // namespace
