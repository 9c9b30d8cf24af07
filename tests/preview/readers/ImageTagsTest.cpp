/*
 * Checks what the image-tag reader makes of JPEG, TIFF and PNG files written by the fixture
 * builders into a temporary folder. Each test goes through the Read helper, which runs a
 * DFileProps for the ImageTags kind alone and returns its result list. Entries are keyed by the
 * tag number as lowercase hex ("0x010f" for tag 0x010F), or by the English label when labels are
 * loaded, in which case unlabelled entries are dropped. The last test calls CompressionName
 * directly.
 */
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "preview/readers/DFileProps.h"
#include "preview/readers/ImageTags.h"

namespace {

class ImageTags : public ::testing::Test {
protected:
    // Writes content under name, optionally loads the "exif." labels for the ImageTags kind first,
    // and reads only that kind; when count is given it receives the number ReadKinds returned.
    DProps Read(const std::string& name, const Bytes& content, bool labels = false, int* count = nullptr) {
        std::string path = folder_.File(name);
        WriteFile(path, content);
        DFileProps reader;
        if (labels) reader.Labels(FilePropsKind::ImageTags) = EnglishPreviewLabels("exif.");
        int read = reader.ReadKinds(path, static_cast<int>(FilePropsKind::ImageTags));
        if (count) *count = read;
        return reader.Result(FilePropsKind::ImageTags);
    }
    TempFolder folder_;
};

// The make (0x010F) is appended to the model (0x0110) as "model (make)" and its own entry is
// removed. The EXIF block has no size tags, so width and height come from the JPEG frame header.
TEST_F(ImageTags, JpegCameraIsTheModelWithTheMakeAndTheMakeEntryGoes) {
    Bytes exif = BuildTiff({AsciiTag(0x010F, "Canon"), AsciiTag(0x0110, "EOS 5D")});
    Bytes jpeg = BuildJpeg(exif, 64, 48);

    DProps raw = Read("camera.jpg", jpeg);
    EXPECT_STREQ(raw.Get("0x0110"), "EOS 5D (Canon)");
    EXPECT_FALSE(raw.Has("0x010f"));
    // The frame's size stands in for the width and height tags the EXIF block lacks.
    EXPECT_STREQ(raw.Get("0x0100"), "64");
    EXPECT_STREQ(raw.Get("0x0101"), "48");

    DProps labelled = Read("camera2.jpg", jpeg, true);
    EXPECT_STREQ(labelled.Get("Camera"), "EOS 5D (Canon)");
    EXPECT_FALSE(labelled.Has("Manufacturer"));
    EXPECT_STREQ(labelled.Get("Width"), "64");
    EXPECT_FALSE(labelled.Has("0x0110")) << "with labels only labelled entries remain";
}

// A make made only of spaces is not appended, yet its entry is still removed.
TEST_F(ImageTags, MakeAloneOrBlankIsNotJoined) {
    DProps modelOnly = Read("model.jpg", BuildJpeg(BuildTiff({AsciiTag(0x0110, "EOS 5D")}), 8, 8));
    EXPECT_STREQ(modelOnly.Get("0x0110"), "EOS 5D");

    DProps blankMake = Read("blank.jpg", BuildJpeg(BuildTiff({AsciiTag(0x010F, "   "), AsciiTag(0x0110, "EOS 5D")}), 8, 8));
    EXPECT_STREQ(blankMake.Get("0x0110"), "EOS 5D");
    EXPECT_FALSE(blankMake.Has("0x010f"));
}

// IFD0, the Exif IFD and the GPS IFD each get tags of several stored types. The strip is 16 * 4 *
// 3 = 192 bytes, matching width 16, height 4 and three 8-bit samples.
TEST_F(ImageTags, TiffValuesAreWrittenByTheirStoredType) {
    Bytes tiff = BuildTiff(
        {ShortTag(0x0100, {16}), ShortTag(0x0101, {4}), ShortTag(0x0102, {8, 8, 8}), ShortTag(0x0103, {5}),
         ShortTag(0x0106, {2}), ShortTag(0x0115, {3}), LongTag(0x0116, {4}), RationalTag(0x011A, {{72, 1}}),
         AsciiTag(0x0131, "  Folvane test  "), RawTag(0xC000, 1, 2, {0x01, 0xAB}), RawTag(0xC001, 9, 1, {0xFB, 0xFF, 0xFF, 0xFF}),
         RawTag(0xC002, 8, 1, {0x01, 0x00})},
        {RationalTag(0x9204, {{static_cast<std::uint32_t>(-1), 3}}, true), RawTag(0x9000, 7, 4, {'0', '2', '3', '0'})},
        {RawTag(0x0000, 1, 4, {2, 2, 0, 0})}, Bytes(16 * 4 * 3, 0x55));
    int count = 0;
    DProps tags = Read("picture.tif", tiff, false, &count);

    // Type 1 bytes come out as hex joined by ';'. Type 9 bytes FB FF FF FF read as -5, and the
    // signed rational as -1/3. Compression 5 is named LZW, and the ASCII value is trimmed. Types 7
    // and 8 give no entry.
    struct Case {
        const char* key;
        const char* text;  // null: no entry
    };
    for (Case c : {Case{"0x0100", "16"}, {"0x0102", "8;8;8"}, {"0x0103", "LZW"}, {"0x0116", "4"}, {"0x011a", "72/1"},
                   {"0x0131", "Folvane test"}, {"0xc000", "0x01;0xab"}, {"0xc001", "-5"}, {"0x9204", "-1/3"},
                   {"0x0000", "0x02;0x02;0x00;0x00"}, {"0x9000", nullptr}, {"0xc002", nullptr}}) {
        SCOPED_TRACE(c.key);
        if (c.text)
            EXPECT_STREQ(tags.Get(c.key), c.text);
        else
            EXPECT_FALSE(tags.Has(c.key));
    }
    // ReadKinds' return value matches the number of entries in the result.
    EXPECT_EQ(count, tags.Count());

    DProps labelled = Read("picture2.tif", tiff, true);
    EXPECT_STREQ(labelled.Get("Compression"), "LZW");
}

// A PNG's size comes from its header. Content that is no picture yields no entries and a count of
// 0 despite the .jpg name, and so does a file that does not exist.
TEST_F(ImageTags, PngGetsItsSizeAndFilesThatAreNoPicturesGetNothing) {
    DProps png = Read("dot.png", BuildPng(5, 3));
    EXPECT_STREQ(png.Get("0x0100"), "5");
    EXPECT_STREQ(png.Get("0x0101"), "3");

    int count = -1;
    DProps text = Read("not-a-picture.jpg", Bytes{'h', 'e', 'l', 'l', 'o'}, false, &count);
    EXPECT_EQ(text.Count(), 0);
    EXPECT_EQ(count, 0);

    DFileProps reader;
    EXPECT_EQ(reader.ReadKinds(folder_.File("missing.jpg"), static_cast<int>(FilePropsKind::ImageTags)), 0);
    EXPECT_EQ(reader.Result(FilePropsKind::ImageTags).Count(), 0);
}

TEST_F(ImageTags, DamagedDirectoriesEndTheReadingWithoutLooping) {
    Bytes good = BuildTiff({ShortTag(0x0100, {16}), ShortTag(0x0101, {4}), ShortTag(0x0103, {5})},
                           {RationalTag(0x9204, {{1, 3}}, true)}, {}, Bytes(64, 0x55));
    // Relies on IFD0 starting right after the 8-byte header: its entry count sits at offset 8, and
    // its 12-byte entries start at offset 10. entryOf returns an entry's offset; +4 is its count
    // field and +8 its value or offset field.
    const std::size_t entries = good[8] | (good[9] << 8);
    auto entryOf = [&](std::uint16_t tag) {
        for (std::size_t i = 0; i < entries; ++i)
            if ((good[10 + 12 * i] | (good[11 + 12 * i] << 8)) == tag) return 10 + 12 * i;
        return std::size_t{0};
    };
    struct Damage {
        const char* what;
        std::size_t at;
        std::uint32_t value;
    };
    // The first two damages point a directory link back at IFD0 (offset 8), which would loop
    // forever if followed. The third claims a count whose values lie far past the end of the file.
    // In each case the width tag read before the damage must survive.
    for (Damage d : {Damage{"next directory is the first one", 10 + 12 * entries, 8},
                     {"Exif directory is the first one", entryOf(0x8769) + 8, 8},
                     {"value count past the file", entryOf(0x0103) + 4, 0x7FFFFFFF}}) {
        SCOPED_TRACE(d.what);
        Bytes bad = good;
        SetLe32(bad, d.at, d.value);
        DProps tags = Read("damaged.tif", bad);
        EXPECT_STREQ(tags.Get("0x0100"), "16");
    }
}

// Known compression numbers get names, while an unknown number or a list of several values comes
// back unchanged.
TEST(ImageTagNames, CompressionNamesAndUnknownNumbers) {
    for (auto [number, name] : {std::pair{"1", "Uncompressed"}, {"4", "CCITT T.6"}, {"5", "LZW"}, {"32773", "PACKBITS"},
                                {"7", "7"}, {"5;5", "5;5"}})
        EXPECT_EQ(CompressionName(number), name) << number;
}

}  // namespace
