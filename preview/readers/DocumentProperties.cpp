/*
 * Builds the properties list shown for a document, choosing the reading method by the file's
 * extension. Old binary documents and programs go through a DFileProps reader and have several of
 * its per-kind lists appended into one result. Office XML documents are zip archives whose
 * "docProps" parts are loaded into memory and parsed, and their elements are taken as entries. A
 * failure at any step keeps whatever entries were gathered before it.
 */
#include "preview/readers/DocumentProperties.h"

#include <exception>

#include "preview/readers/DZIP.h"
#include "preview/readers/XMLDOM.h"

namespace {

// The property parts are a few kilobytes; anything far larger is not worth a preview.
constexpr std::size_t kMaxPartBytes = 4u << 20;

// Only "/" separates folders; the extension is what follows the last dot of the last part, so
// "a.b/c" gives "" and "x.tar.docx" gives "docx".
std::string_view ExtensionOf(std::string_view path) {
    std::size_t slash = path.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::size_t dot = name.find_last_of('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

bool IsOneOf(std::string_view extension, std::initializer_list<std::string_view> list) {
    for (std::string_view item : list)
        if (NamesEqual(extension, item)) return true;
    return false;
}

void ReadOfficeXmlParts(const std::string& path, DProps& result) {
    DZIP zip;
    // A file that is not a readable zip gives no entries and no error.
    if (zip.Open(path) < 0) return;
    for (const char* part : {"docProps/core.xml", "docProps/app.xml"}) {
        std::string content;
        // A missing part gives index -1, which ReadEntry refuses, so that part is simply skipped.
        if (!zip.ReadEntry(zip.FindEntry(part), kMaxPartBytes, content)) continue;
        XMLDOM::Document document;
        if (!document.LoadText(content)) continue;
        for (int i = 0; i < document.ChildCount(); ++i) {
            XMLDOM::Node node = document.ChildAt(i);
            // Only direct children of the document element are taken, and children without text
            // are left out.
            if (!node.text.empty()) result.Put(node.name, node.text);
        }
    }
}

void AppendList(const DProps& from, DProps& to) {
    // The source list stays locked while it is copied, so it cannot change mid-copy.
    DAutoLock guard(from.LockObject());
    for (int i = 0; i < from.Count(); ++i) to.Put(from.NameAt(i), from.ValueAt(i));
}

}  // namespace

std::string DocumentPropertiesMethod(std::string_view path) {
    std::string_view extension = ExtensionOf(path);
    if (IsOneOf(extension, {"doc", "ppt", "xls", "vsd"})) return "props";
    if (IsOneOf(extension, {"docx", "pptx", "xlsx"})) return "docProps";
    if (IsOneOf(extension, {"exe", "dll"})) return "binary";
    return {};
}

int ReadDocumentProperties(const std::string& path, DFileProps& reader, const DProps& docxLabels, DProps& result) {
    // An unknown extension leaves result empty, and the call answers 0.
    result.Clear();
    std::string method = DocumentPropertiesMethod(path);
    try {
        if (method == "props" || method == "binary") {
            // Bit 1 is not passed, so the kind 1 list is not cleared here and whatever it already
            // holds is appended below.
            reader.ReadKinds(path, static_cast<int>(FilePropsKind::VersionStrings) |
                                       static_cast<int>(FilePropsKind::PropertySets) |
                                       static_cast<int>(FilePropsKind::ImageTags) |
                                       static_cast<int>(FilePropsKind::SongTag));
            // The song tag is read along with the rest but never appended to result.
            for (FilePropsKind kind : {FilePropsKind::Clear, FilePropsKind::VersionStrings,
                                       FilePropsKind::PropertySets, FilePropsKind::ImageTags})
                AppendList(reader.Result(kind), result);
        } else if (method == "docProps") {
            ReadOfficeXmlParts(path, result);
            // Labels are applied once to the whole result, after both parts are read.
            ApplyLabelList(docxLabels, result);
        }
    } catch (const std::exception&) {
        // What was read so far stays.
    }
    return result.Count();
}
