#pragma once
// Sectioned property files (the language files, "gui.properties"), the "${name}" variable
// expander, and the small list helpers used on their values.
//
// File layout, one entry per line:
//     [section]
//     key = value    ; comment (the tooltip of a language text)
//     ; a comment-only line
// Texts are UTF-8. Lines end in CR LF when written; CR, LF or both are accepted when read.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Props.h"

// Trims bytes up to 32 and no-break spaces from both ends: the UTF-8 no-break space (C2 A0)
// and a lone byte 160 that is not part of a UTF-8 sequence (so the Cyrillic "Р", D0 A0,
// survives at the end of a value).
std::string_view TrimSettingText(std::string_view text);

// An ordered list of sections, each a DProps named after its section. Not locked: an owner
// shared between threads guards it (the language does).
class DSettings {
public:
    explicit DSettings(std::string sourceName = {}, std::string commentMarker = ";");
    DSettings(const DSettings&) = delete;
    DSettings& operator=(const DSettings&) = delete;
    DSettings(DSettings&&) = default;
    DSettings& operator=(DSettings&&) = default;

    // Replaces every section with those read from text. Entries before the first header form
    // a section with an empty name; a section without entries is dropped; a later duplicate
    // key replaces the earlier value in the earlier position; each comment-only line is kept
    // as its own entry named after the comment marker. A leading UTF-8 byte-order mark is
    // skipped. Always true.
    bool ParseText(std::string_view text);
    // Reads and parses the file and remembers its path; false (sections unchanged) when the
    // file cannot be read.
    bool ReadFromFile(const std::string& path);
    // The sections in file form, CR LF line ends.
    std::string SectionsToText() const;
    // Writes SectionsToText through a temporary file and a rename (a failed write leaves the
    // earlier file whole). An empty path means the remembered one; false when there is none
    // or the write failed.
    bool SaveFile(const std::string& path = {}) const;

    // Copies the first section whose name equals name without case into target (replacing
    // its entries); false, target untouched, when there is none.
    bool GetSection(std::string_view name, DProps& target) const;
    // The section, created empty at the end when missing. The reference stays valid until
    // the next ParseText, ReadFromFile or Clear.
    DProps& GetOrAddSection(std::string_view name);
    bool HasSections() const { return !sections_.empty(); }
    int SectionCount() const { return static_cast<int>(sections_.size()); }
    // The section at index, or null when there is none.
    DProps* SectionAt(int index) {
        return index >= 0 && index < SectionCount() ? sections_[static_cast<size_t>(index)].get() : nullptr;
    }
    void Clear() { sections_.clear(); }

    const std::string& FilePath() const { return filePath_; }
    const std::string& SourceName() const { return sourceName_; }
    const std::string& CommentMarker() const { return commentMarker_; }

private:
    std::string commentMarker_;
    std::string filePath_;
    std::string sourceName_;
    std::vector<std::unique_ptr<DProps>> sections_;
};

// Expands "${name}" references from a list of variables.
//
// A reference is replaced by the variable's value (empty for an unknown one), and the search
// goes on at the start of the inserted value, so references inside values expand too. With
// keepUndefined set, a reference whose value is empty stays as written. With useNext, the
// result is passed on to the next expander.
//
// Bound: a variable that refers to itself, directly or through others, would expand for
// ever. One call performs at most kExtraReplacements replacements beyond the number of
// references in the original text, and never lets the text grow by more than kMaxGrowth
// bytes; when either limit is reached expansion stops and the text so far is answered.
class DParser {
public:
    static constexpr int kExtraReplacements = 1000;
    static constexpr size_t kMaxGrowth = 256 * 1024;

    DParser() = default;
    explicit DParser(const DProps& variables, bool keepUndefined = false, const DParser* next = nullptr);
    virtual ~DParser() = default;

    virtual std::string ExpandVariables(std::string_view text, bool useNext = false) const;
    // The variable's value, or empty.
    virtual std::string LookupVariable(std::string_view name) const;
    // True only when the variable exists; its value goes to out.
    virtual bool FindVariable(std::string_view name, std::string& out) const;

    DProps& Variables() { return variables_; }
    const DProps& Variables() const { return variables_; }
    void SetKeepUndefined(bool keep) { keepUndefined_ = keep; }
    bool KeepUndefined() const { return keepUndefined_; }
    void SetNext(const DParser* next) { next_ = next; }

private:
    DProps variables_;
    bool keepUndefined_ = false;
    const DParser* next_ = nullptr;
};

// Items of a list value such as { "Size", "Files", "Size \"on disk\"" }; : trims the text,
// drops a leading "{", splits at commas outside double quotes and takes the quoted part of
// each field (fields without one are skipped). Unless keepEscapes is set, a backslash in an
// item is dropped and the character after it taken literally.
std::vector<std::string> ParseList(std::string_view text, bool keepEscapes = false);

// The n-th field (from 0) of text split at separator; empty when there are fewer fields.
// With quoteAware, separators inside double-quoted stretches do not split.
std::string GetField(std::string_view text, int n, char separator = ',', bool trim = true, bool quoteAware = false);

// Joins the items with the separator.
std::string JoinList(const std::vector<std::string>& items, std::string_view separator = ";");
