// How the views reach files: URLs built from the path's bytes, only plain files opened (a
// pipe never blocks), and the head of a file read with its cut.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QUrl>

#include "Fixtures.h"
#include "preview/PreviewFiles.h"

TEST(PreviewFiles, FileUrlsNameExactlyTheFile) {
    const std::vector<std::string> paths = {
        "/tmp/plain.txt",
        "/tmp/with blank/and#hash?query%percent.html",
        "/tmp/\xD0\xBF\xD1\x80\xD0\xB8.html",   // UTF-8
        "/tmp/latin\xE9-not-utf8.html",         // a byte that is not UTF-8
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const QUrl url = PreviewFileUrl(path);
        ASSERT_TRUE(url.isValid());
        EXPECT_EQ(url.scheme(), "file");
        EXPECT_TRUE(url.fragment().isEmpty());
        EXPECT_TRUE(url.query().isEmpty());
        // The encoded path decodes back to the very bytes.
        const QByteArray encoded = url.path(QUrl::FullyEncoded).toLatin1();
        EXPECT_EQ(QByteArray::fromPercentEncoding(encoded).toStdString(), path);
    }
    EXPECT_TRUE(PreviewFileUrl("").isEmpty());
}

TEST(PreviewFiles, OnlyPlainFilesOpen) {
    TempFolder folder;
    const std::string pipe = folder.File("pipe.txt");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string error;
    // Returns at once (a blocking open would wait for a writer for ever).
    EXPECT_FALSE(OpenPreviewFile(pipe, &error).IsOpen());
    EXPECT_EQ(error, "is not a plain file");
    EXPECT_FALSE(IsPreviewableFile(pipe, &error));
    EXPECT_FALSE(OpenPreviewFile(folder.Path().string(), &error).IsOpen());
    EXPECT_EQ(error, "is a folder");
    EXPECT_FALSE(OpenPreviewFile(folder.File("missing"), &error).IsOpen());
    EXPECT_FALSE(error.empty());

    const std::string odd = folder.File("latin\xE9.txt");
    WriteFile(odd, std::string("content"));
    auto device = OpenPreviewDevice(odd, &error);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->readAll(), "content");
}

TEST(PreviewFiles, HeadOfAFileIsCutAtTheLimit) {
    TempFolder folder;
    std::vector<std::uint8_t> bytes;
    bool truncated = true;
    for (std::size_t size : {std::size_t(0), std::size_t(99), std::size_t(100), std::size_t(101)}) {
        SCOPED_TRACE(size);
        const std::string path = folder.File("file" + std::to_string(size));
        WriteFile(path, std::string(size, 'x'));
        ASSERT_TRUE(ReadPreviewHead(path, 100, bytes, truncated, nullptr));
        EXPECT_EQ(bytes.size(), std::min<std::size_t>(size, 100));
        EXPECT_EQ(truncated, size >= 100) << "a file of exactly the limit counts as cut";
    }
    EXPECT_FALSE(ReadPreviewHead(folder.File("missing"), 100, bytes, truncated, nullptr));
}

TEST(PreviewFiles, ExtensionsAreTheLastDotOfTheName) {
    EXPECT_EQ(PreviewExtension("/a.b/archive.tar.GZ"), "GZ");
    EXPECT_EQ(PreviewExtension("/a.b/README"), "");
    EXPECT_EQ(PreviewExtension("/folder/.hidden"), "hidden");
    EXPECT_TRUE(HasExtension("/x/Photo.JPG", {"png", "jpg"}));
    EXPECT_FALSE(HasExtension("/x.jpg/photo", {"jpg"}));
}
