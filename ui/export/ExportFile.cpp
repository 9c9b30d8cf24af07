/*
 * Byte-level helpers for saving an export: suggesting a name, fixing the extension, composing the
 * bytes to write and building a file URL. ComposeExportFile strips the old byte-order mark with
 * WithoutByteOrderMark and writes one new mark, so repeated saves into one file keep a single mark
 * at the start. For HTML it splices the new output in where kExportEndMarker stood.
 */
#include "ExportFile.h"

#include <cctype>

#include "core/Format.h"

namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // An empty pattern would match at every position, so the text is returned unchanged.
    if (from.empty()) return;
    std::string out;
    size_t start = 0;
    // The search resumes after each match, so replaced text is not scanned again: replacing "aa"
    // with "a" in "aaaa" gives "aa".
    for (size_t found; (found = text.find(from, start)) != std::string::npos; start = found + from.size()) {
        out.append(text, start, found - start);
        out += to;
    }
    out.append(text, start, std::string::npos);
    text = std::move(out);
}

bool EndsWithNoCase(std::string_view text, std::string_view ending) {
    if (text.size() < ending.size()) return false;
    std::string_view tail = text.substr(text.size() - ending.size());
    // The bytes are cast to unsigned char because tolower on a negative char is undefined.
    for (size_t i = 0; i < ending.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(tail[i])) != std::tolower(static_cast<unsigned char>(ending[i])))
            return false;
    return true;
}

bool IsUnreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

std::string PercentEncode(std::string_view text, char alsoKept) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c) || ch == alsoKept) {
            out += ch;
        } else {
            out += '%';
            // The high nibble is written first, then the low one, so a space byte becomes "%20".
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace

std::string DefaultExportFileName(std::string_view basePath, std::string_view suffix,
                                  std::string_view nameWithoutBase) {
    if (basePath.empty()) return std::string(nameWithoutBase);
    std::string name(basePath);
    // The order matters. For "C:\Data\" the trailing backslash is dropped, ":\" becomes "_" and
    // the remaining backslashes become "_". That gives "C_Data" followed by the suffix.
    ReplaceAll(name, "/", "\\");
    if (!name.empty() && name.back() == '\\') name.pop_back();
    ReplaceAll(name, ":\\", "_");
    ReplaceAll(name, ":", "");
    ReplaceAll(name, "\\", "_");
    return name + std::string(suffix);
}

std::string FixExportExtension(std::string_view path, ExportFormat format) {
    std::string fixed(path);
    if (EndsWithNoCase(path, ".htm") || EndsWithNoCase(path, ".html") || EndsWithNoCase(path, ".txt")) return fixed;
    return fixed + (format == ExportFormat::Html ? ".htm" : ".txt");
}

std::string ExportAnchorId(FileTime localTime) {
    return FormatStamp(100, localTime);  // any kind but the listed ones gives hundredths
}

std::string_view WithoutByteOrderMark(std::string_view content) {
    // Only the leading bytes are compared, so content shorter than the mark is returned as it is.
    if (content.substr(0, kByteOrderMark.size()) == kByteOrderMark) content.remove_prefix(kByteOrderMark.size());
    return content;
}

bool CanAppendExport(ExportFormat format, std::string_view existingContent) {
    return format == ExportFormat::Text || existingContent.find(kExportEndMarker) != std::string_view::npos;
}

std::string ComposeExportFile(ExportFormat format, std::string_view newOutput, bool append,
                              std::string_view existingContent, std::string_view anchorId) {
    std::string out(kByteOrderMark);
    // A fresh file is the mark followed by the new output.
    if (!append) return out.append(newOutput);
    std::string old(WithoutByteOrderMark(existingContent));
    // Text append: one mark, the old content, CRLF, then the new output.
    if (format == ExportFormat::Text) return out.append(old).append("\r\n").append(newOutput);
    std::string fragment = "\r\n<a id=\"" + std::string(anchorId) + "\"/>" + std::string(newOutput);
    // Every marker is replaced. Old content without a marker comes back unchanged, and the new
    // output is not included.
    ReplaceAll(old, kExportEndMarker, fragment);
    return out.append(old);
}

std::string FileUrl(std::string_view absolutePath, std::string_view fragment) {
    std::string url = "file://" + PercentEncode(absolutePath, '/');
    if (!fragment.empty()) url += "#" + PercentEncode(fragment, ':');
    return url;
}
