#pragma once
// Files of every kind the preview shows, written by the tests: pictures (with EXIF tags), a
// PDF, a song with an ID3 tag, office documents and a program; and a way to let a host's
// background loads finish.
#include <string>

class DCView;

// A PNG of width x height pixels, a gradient.
void WritePngPicture(const std::string& path, int width, int height);
// A PNG that holds only its header (width x height) and its end: its size can be read, its
// pixels cannot.
void WritePngHeader(const std::string& path, unsigned width, unsigned height);
// A JPEG whose EXIF block names the camera (make and model).
void WriteTaggedJpeg(const std::string& path, int width, int height, const std::string& make, const std::string& model);
// A two-page PDF whose first page carries a black box and a line of text.
void WritePdfDocument(const std::string& path, const std::string& title);
// A few MPEG audio frames of silence followed by an ID3 version 1 tag.
void WriteTaggedMp3(const std::string& path, const std::string& title, const std::string& artist);
// A .docx whose core properties hold a title and an author.
void WriteDocx(const std::string& path, const std::string& title, const std::string& author);
// A Word 97 file (compound file) whose summary holds an author and a title.
void WriteWordFile(const std::string& path, const std::string& author, const std::string& title);
// A program with a version resource naming the product and its version.
void WriteProgram(const std::string& path, const std::u16string& product, const std::u16string& version);

// Lets every background load of the host finish and its results arrive.
void Settle(DCView& host);
