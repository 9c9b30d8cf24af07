#pragma once
// A small XML document reader for the property parts of zip-based office documents. It
// never fetches anything: document type declarations and external entities are ignored.
#include <memory>
#include <string>
#include <string_view>

namespace XMLDOM {

// An element: its name as written (with its prefix, such as "dc:title") and the text of its
// first text child ("" when it has none).
struct Node {
    std::string name;
    std::string text;
};

class Document {
public:
    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // False with Error() "File not found" for a missing file and "Cannot get document
    // object" for a file that cannot be read or parsed; ErrorDetail() then says why.
    bool Load(const std::string& path);
    bool LoadText(std::string_view xml);
    const std::string& Error() const { return error_; }
    const std::string& ErrorDetail() const { return detail_; }

    // The child elements of the document element.
    int ChildCount() const;
    Node ChildAt(int index) const;

private:
    struct Parsed;
    std::unique_ptr<Parsed> parsed_;
    std::string error_;
    std::string detail_;
};

}  // namespace XMLDOM
