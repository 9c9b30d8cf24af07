/*
 * Reads and writes sectioned settings text, expands ${name} references and splits quoted lists and
 * fields. ParseText turns lines into one DProps per section, with each key, value and comment
 * trimmed by TrimSettingText. Comment-only lines become entries named by the comment marker, so
 * SectionsToText writes them back in their place. ReadFromFile remembers the path that SaveFile
 * falls back to. DParser replaces references from its variable list and can pass the result on to
 * a chained parser.
 */
#include "Settings.h"

#include "FileUtil.h"

namespace {

bool IsContinuationByte(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Length of the UTF-8 sequence a lead byte starts; 0 for a byte that starts none.
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xC0 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF7) return 4;
    return 0;
}

// How many bytes of no-break space end the text: 2 for C2 A0, 1 for a lone A0, 0 when the
// final A0 belongs to another character or the text does not end in A0.
size_t TrailingNoBreakSpace(std::string_view s) {
    if (s.empty() || static_cast<unsigned char>(s.back()) != 0xA0) return 0;
    size_t start = s.size() - 1;
    while (start > 0 && IsContinuationByte(static_cast<unsigned char>(s[start])) && s.size() - start < 4) --start;
    const auto lead = static_cast<unsigned char>(s[start]);
    if (SequenceLength(lead) != s.size() - start) return 1;
    // The A0 belongs to a whole character only when the lead's sequence length matches that span;
    // only a whole C2 A0 is removed, and any other whole character ending in A0 stays. Example:
    // 'x' then A0 gives 1, since 'x' leads no sequence.
    return (lead == 0xC2 && s.size() - start == 2) ? 2 : 0;
}

size_t LeadingNoBreakSpace(std::string_view s) {
    if (s.empty()) return 0;
    const auto c = static_cast<unsigned char>(s[0]);
    if (c == 0xC2 && s.size() > 1 && static_cast<unsigned char>(s[1]) == 0xA0) return 2;
    return c == 0xA0 ? 1 : 0;  // a continuation byte cannot start a character
}

// Adds a comment-only line to the section. A DProps holds one entry per name, yet every
// comment line must be written back: the entry is added under a name no parsed key can have
// (trimming removes leading control bytes) and then renamed in place to the marker.
void AppendCommentLine(DProps& section, std::string_view marker, std::string_view value, std::string_view comment) {
    static constexpr std::string_view kPendingName = "\x01pending.comment";
    section.Set(kPendingName, value, comment, true);
    section.RenamePrefix(kPendingName, marker);
}

void AddEntryLine(DProps& section, std::string_view line, std::string_view marker) {
    std::string_view entry = line;
    std::string_view comment;
    // The last marker on the line starts the comment, so a value may contain the marker: "x=a;b ;
    // note" with marker ";" gives value "a;b" and comment "note".
    const size_t commentAt = line.rfind(marker);
    if (commentAt != std::string_view::npos) {
        entry = line.substr(0, commentAt);
        comment = line.substr(commentAt + marker.size());
    }
    std::string_view name = entry;
    std::string_view value;
    const size_t equals = entry.find('=');
    // Without '=', the whole entry becomes the name and the value is empty.
    if (equals != std::string_view::npos) {
        name = entry.substr(0, equals);
        value = entry.substr(equals + 1);
    }
    name = TrimSettingText(name);
    value = TrimSettingText(value);
    comment = TrimSettingText(comment);
    // An empty name, from a line starting with the marker or with '=', makes a comment-only entry;
    // its value is stored, but SectionsToText writes only the comment.
    if (name.empty()) {
        AppendCommentLine(section, marker, value, comment);
    } else {
        // A repeated key replaces the earlier value and comment and keeps the first position.
        section.Set(name, value, comment, true);
    }
}

std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash takes the next character literally, so backslash-quote yields a quote; a
        // backslash at the very end is dropped.
        if (text[i] == '\\') {
            if (++i == text.size()) break;
        }
        out += text[i];
    }
    return out;
}

// Splits at separator outside double-quoted stretches; inside a stretch a backslash takes
// the next character with it, so an escaped quote does not end the stretch.
std::vector<std::string_view> SplitFields(std::string_view text, char separator, bool quoteAware) {
    std::vector<std::string_view> fields;
    bool quoted = false;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoteAware && quoted && c == '\\') {
            ++i;
        } else if (quoteAware && c == '"') {
            quoted = !quoted;
        } else if (c == separator && !quoted) {
            fields.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // The last field is always pushed, so the result is never empty: empty text gives one empty
    // field, and "a,,b" gives a, empty, b.
    fields.push_back(text.substr(std::min(start, text.size())));
    return fields;
}

size_t CountReferences(std::string_view text) {
    size_t count = 0;
    // Counts every "${", nested ones included; ExpandVariables uses the count as its replacement
    // budget.
    for (size_t at = text.find("${"); at != std::string_view::npos; at = text.find("${", at + 2)) ++count;
    return count;
}

}  // namespace

std::string_view TrimSettingText(std::string_view s) {
    for (;;) {
        // Alternates between bytes 0 to 32 and no-break spaces until neither is at the front, so a
        // mix of space, no-break space and tab is removed whole.
        if (!s.empty() && static_cast<unsigned char>(s.front()) <= 32) {
            s.remove_prefix(1);
        } else if (size_t n = LeadingNoBreakSpace(s)) {
            s.remove_prefix(n);
        } else {
            break;
        }
    }
    for (;;) {
        if (!s.empty() && static_cast<unsigned char>(s.back()) <= 32) {
            s.remove_suffix(1);
        } else if (size_t n = TrailingNoBreakSpace(s)) {
            s.remove_suffix(n);
        } else {
            break;
        }
    }
    return s;
}

// ---------------------------------------------------------------- DSettings

DSettings::DSettings(std::string sourceName, std::string commentMarker)
    : commentMarker_(commentMarker.empty() ? std::string(";") : std::move(commentMarker)),
      sourceName_(std::move(sourceName)) {}

bool DSettings::ParseText(std::string_view text) {
    sections_.clear();
    // Drops a UTF-8 byte order mark.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    // Entries before the first header go into a section with an empty name, which SectionsToText
    // writes without a header.
    auto current = std::make_unique<DProps>();
    size_t position = 0;
    while (position < text.size()) {
        size_t end = text.find_first_of("\r\n", position);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = TrimSettingText(text.substr(position, end - position));
        position = end;
        while (position < text.size() && static_cast<unsigned char>(text[position]) < 32) ++position;
        if (line.empty()) continue;

        if (line.front() == '[') {
            const size_t close = line.find(']');
            // The name is the text between '[' and the first ']', or the rest of the line when
            // there is no ']'; text after ']' is ignored.
            const std::string_view name = line.substr(1, close == std::string_view::npos ? line.npos : close - 1);
            // A section is kept only once it holds an entry, so a header followed straight by
            // another header is replaced by it.
            if (current->Count() > 0) {
                sections_.push_back(std::move(current));
                current = std::make_unique<DProps>();
            }
            current->Clear();
            current->Name(name);
            continue;
        }
        AddEntryLine(*current, line, commentMarker_);
    }
    if (current->Count() > 0) sections_.push_back(std::move(current));
    // Always answers true; the earlier sections are discarded even for empty text.
    return true;
}

bool DSettings::ReadFromFile(const std::string& path) {
    std::string text;
    if (path.empty() || !ReadWholeFile(path, text)) return false;
    ParseText(text);
    // The path is remembered only after a successful read, so SaveFile with an empty path can use
    // it.
    filePath_ = path;
    return true;
}

std::string DSettings::SectionsToText() const {
    std::string out;
    for (size_t s = 0; s < sections_.size(); ++s) {
        const DProps& section = *sections_[s];
        // Holds the section's lock while the pointers from NameAt, ValueAt and CommentAt are in
        // use, since they stay valid only until an entry changes.
        DAutoLock guard(section.LockObject());
        const std::string name = section.Name();
        if (!name.empty()) {
            // A blank line separates named sections, except before the first.
            if (s > 0) out += "\r\n";
            out += '[';
            out += name;
            out += "]\r\n";
        }
        for (int i = 0; i < section.Count(); ++i) {
            const std::string_view key = section.NameAt(i);
            const std::string_view value = section.ValueAt(i);
            const std::string_view comment = section.CommentAt(i);
            // An entry named by the marker is a comment-only line, so its value is not written.
            const bool wroteValue = key != commentMarker_;
            if (wroteValue) {
                out += key;
                out += '=';
                out += value;
            }
            if (!comment.empty()) {
                if (wroteValue) out += "    ";
                out += commentMarker_;
                out += ' ';
                out += comment;
            } else if (wroteValue && value.find(commentMarker_) != std::string_view::npos) {
                // The comment starts at the last marker of a line: end the line with an
                // empty comment so the value reads back whole.
                out += "    ";
                // Example with marker ";": value "a;b" without a comment writes "x=a;b    ;",
                // which AddEntryLine splits at the final ';' back into value "a;b".
                out += commentMarker_;
            }
            out += "\r\n";
        }
    }
    return out;
}

bool DSettings::SaveFile(const std::string& path) const {
    const std::string& target = path.empty() ? filePath_ : path;
    // An empty path saves to the file last read; with neither path, nothing is written.
    if (target.empty()) return false;
    return WriteFileAtomically(target, SectionsToText());
}

bool DSettings::GetSection(std::string_view name, DProps& target) const {
    for (const auto& section : sections_) {
        if (NamesEqual(section->Name(), name)) {
            // The first matching section wins, and target receives a copy, so later edits to
            // target leave the stored section unchanged.
            target.Assign(*section);
            return true;
        }
    }
    return false;
}

DProps& DSettings::GetOrAddSection(std::string_view name) {
    for (const auto& section : sections_)
        if (NamesEqual(section->Name(), name)) return *section;
    // Sections are held by unique_ptr, so the returned reference survives the vector growing,
    // though not the next ParseText.
    sections_.push_back(std::make_unique<DProps>());
    sections_.back()->Name(name);
    return *sections_.back();
}

// ---------------------------------------------------------------- DParser

DParser::DParser(const DProps& variables, bool keepUndefined, const DParser* next)
    : variables_(variables), keepUndefined_(keepUndefined), next_(next) {}

std::string DParser::ExpandVariables(std::string_view text, bool useNext) const {
    std::string out(text);
    // Replacements are capped at the input's references plus kExtraReplacements, and growth at
    // kMaxGrowth, so variables that refer to each other cannot expand without end.
    size_t replacementsLeft = CountReferences(text) + kExtraReplacements;
    const size_t maxSize = text.size() + kMaxGrowth;
    size_t position = 0;
    for (;;) {
        const size_t open = out.find("${", position);
        if (open == std::string::npos) break;
        const size_t close = out.find('}', open + 2);
        if (close == std::string::npos) break;
        const std::string value = LookupVariable(std::string_view(out).substr(open + 2, close - open - 2));
        // An undefined name and a variable set to empty both read as empty; with keepUndefined_,
        // the reference stays and the search resumes one byte later.
        if (keepUndefined_ && value.empty()) {
            position = open + 1;
            continue;
        }
        const size_t referenceSize = close + 1 - open;
        // Once the budget or the size cap is reached, expansion stops and the rest of the text
        // stays as it is.
        if (replacementsLeft == 0 || out.size() - referenceSize + value.size() > maxSize) break;
        --replacementsLeft;
        out.replace(open, referenceSize, value);
        // Rescanning from open expands references inside the inserted value too: with a="${b}" and
        // b="x", "${a}" becomes "x".
        position = open;
    }
    // The chained parser receives the already expanded text, so it fills only the references this
    // parser left in place.
    if (useNext && next_) return next_->ExpandVariables(out, true);
    return out;
}

std::string DParser::LookupVariable(std::string_view name) const {
    return variables_.GetString(name);
}

bool DParser::FindVariable(std::string_view name, std::string& out) const {
    // Holding the list's lock across Has and GetString keeps the entry from being removed between
    // check and read; unlike LookupVariable, this tells a variable set to empty from an undefined
    // one.
    DAutoLock guard(variables_.LockObject());
    if (!variables_.Has(name)) return false;
    out = variables_.GetString(name);
    return true;
}

// ---------------------------------------------------------------- lists and fields

std::vector<std::string> ParseList(std::string_view text, bool keepEscapes) {
    text = TrimSettingText(text);
    // A closing '}' lies outside every quoted item and is ignored.
    if (!text.empty() && text.front() == '{') text.remove_prefix(1);
    std::vector<std::string> items;
    for (std::string_view field : SplitFields(text, ',', true)) {
        const size_t open = field.find('"');
        // A field without a quote, such as one holding only spaces, gives no item.
        if (open == std::string_view::npos) continue;
        size_t close = open + 1;
        while (close < field.size() && field[close] != '"') close += field[close] == '\\' ? 2 : 1;
        const std::string_view item = field.substr(open + 1, std::min(close, field.size()) - open - 1);
        items.push_back(keepEscapes ? std::string(item) : Unescape(item));
    }
    return items;
}

std::string GetField(std::string_view text, int n, char separator, bool trim, bool quoteAware) {
    // A negative or too-large n answers empty, the same as an empty field.
    if (n < 0) return {};
    const std::vector<std::string_view> fields = SplitFields(text, separator, quoteAware);
    if (static_cast<size_t>(n) >= fields.size()) return {};
    const std::string_view field = fields[static_cast<size_t>(n)];
    // Example: GetField("a, b ,c", 1, ',', true, false) answers "b".
    return std::string(trim ? TrimSettingText(field) : field);
}

std::string JoinList(const std::vector<std::string>& items, std::string_view separator) {
    std::string out;
    // The separator goes only between items; an empty vector gives an empty string.
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += separator;
        out += items[i];
    }
    return out;
}
