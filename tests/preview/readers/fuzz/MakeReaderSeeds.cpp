// Writes a small starting corpus for each fuzz target, made with the test fixture writers:
//   make_reader_seeds <folder>   ->  <folder>/{compound_file,property_set,version_resource,id3v1}/
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Fixtures.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    // Anything other than exactly one folder argument prints the usage line and exits with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    fs::path root = argv[1];
    // Each call creates the target folder, and the root with it, before writing; folders that
    // already exist are left as they are.
    auto write = [&](const char* target, const std::string& name, const Bytes& content) {
        fs::create_directories(root / target);
        WriteFile(root / target / name, content);
    };

    // The summary seed adds a second file time and a two-byte raw property to the mix the
    // robustness test uses.
    Bytes summary = BuildPropertySetStream(
        {{"F29F85E0-4FF9-1068-AB91-08002B27B3D9",
          {PropCodePage(1252), PropString(2, "Title"), PropWString(4, u"Author"), PropFileTime(10, 54000000000),
           PropFileTime(12, 132593367000000000), PropI4(14, 3), PropRaw(11, 11, {0xFF, 0xFF})}}});
    Bytes docSummary = BuildPropertySetStream(
        {{"D5CDD502-2E9C-101B-9397-08002B2CF9AE", {PropCodePage(1200), PropWString(15, u"Company")}},
         {"D5CDD505-2E9C-101B-9397-08002B2CF9AE",
          {PropCodePage(1252), PropDictionary({{2, "Name"}}), PropString(2, "value")}}});
    write("property_set", "summary", summary);
    write("property_set", "doc_summary", docSummary);
    // Compound files with one stream, with three streams including a 700-byte filler, and with one
    // long stream.
    write("compound_file", "small", BuildCompoundFile({{u"\x05SummaryInformation", summary}}));
    write("compound_file", "two",
          BuildCompoundFile({{u"WordDocument", Bytes(700, 7)}, {u"\x05SummaryInformation", summary},
                             {u"\x05" u"DocumentSummaryInformation", docSummary}}));
    Bytes large = summary;
    // Padding with zeros to 5000 bytes gives a much longer stream made from the same section.
    large.resize(5000, 0);
    write("compound_file", "large", BuildCompoundFile({{u"\x05SummaryInformation", large}}));

    Bytes info = BuildVersionInfo({{u"040904b0", {{u"ProductName", u"Folvane"}, {u"FileVersion", u"1.4"}}},
                                   {u"041904e3", {{u"CompanyName", u"Marlith"}}}},
                                  {{0x0409, 0x04B0}, {0x0419, 0x04E3}});
    // The same block is written both inside a PE file and bare, the two ways
    // RunVersionResourceReader reads its input.
    write("version_resource", "pe", BuildPeWithVersion(info));
    write("version_resource", "block", info);

    // The 64 filler bytes make the file longer than the 128-byte tag, which the reader needs
    // before it reads a tag.
    Bytes song(64, 0xFF);
    Bytes tag = BuildId3v1({.title = "Song", .artist = "Band", .comment = "Nice", .genre = 17});
    song.insert(song.end(), tag.begin(), tag.end());
    write("id3v1", "song", song);
    return 0;
}
