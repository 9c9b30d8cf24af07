/*
 * Keeps ordered lists of name/value/comment entries whose names compare without regard to ASCII
 * case. SProps holds the entries and does linear lookups with no locking. DProps wraps each
 * operation in its lock_ and adds typed readers and writers, prefix searches, renames and
 * removals, and lookup through a parent chain. OBJProps releases objects whose pointer is stored
 * as a value and whose comment carries a "${release:…}" attribute. ToText and FromText convert a
 * list to and from "{ "name": "value", … }" text. SaveTable and LoadTable keep many such lists,
 * one line per 32-bit key.
 */
#include "Props.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "FileUtil.h"
#include "TextUtil.h"

namespace {

// Only 'A' to 'Z' are folded; every other byte, including bytes above 127, must match exactly.
char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool NamesEqualFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

// A null format means "%.3f". When the text does not fit the 512-byte buffer, snprintf still
// reports the full length, so a second pass formats into a string of that length plus one and then
// drops the terminating NUL.
std::string FormatDouble(const char* format, double value) {
    char buffer[512];
    int n = std::snprintf(buffer, sizeof buffer, format ? format : "%.3f", value);
    if (n < 0) return {};
    if (static_cast<size_t>(n) < sizeof buffer) return std::string(buffer, static_cast<size_t>(n));
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), format ? format : "%.3f", value);
    big.resize(static_cast<size_t>(n));
    return big;
}

// Backslash before a backslash or a double quote.
std::string Escape(std::string_view text) {
    // Example: the text a"b\c becomes a\"b\\c, which Unescape turns back into a"b\c.
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out;
}

// A backslash is dropped and the character after it taken literally.
std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        else if (text[i] == '\\') continue;
        out += text[i];
    }
    return out;
}

// Splits at separators outside double-quoted stretches. A backslash inside a stretch takes
// the next character with it, so an escaped quote neither opens nor closes a stretch.
std::vector<std::string_view> SplitOutsideQuotes(std::string_view text, char separator, size_t maxParts) {
    // Once parts.size() + 1 reaches maxParts, further separators stay in the last part: "a:b:c"
    // with maxParts 2 gives "a" and "b:c". The result always holds at least one part; empty text
    // gives one empty part.
    std::vector<std::string_view> parts;
    bool quoted = false;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Only inside quotes does a backslash shield the next character; outside them it is an
        // ordinary character.
        if (quoted && c == '\\') {
            ++i;
            continue;
        }
        if (c == '"') {
            quoted = !quoted;
        } else if (c == separator && !quoted && parts.size() + 1 < maxParts) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(text.substr(start));
    return parts;
}

// Content of the first double-quoted stretch; false when there is none. An unterminated
// stretch runs to the end of the text.
bool FirstQuoted(std::string_view text, std::string_view& content) {
    size_t open = text.find('"');
    if (open == std::string_view::npos) return false;
    size_t i = open + 1;
    for (; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
            continue;
        }
        if (text[i] == '"') break;
    }
    content = text.substr(open + 1, std::min(i, text.size()) - open - 1);
    return true;
}

// Lists rarely repeat a name (RenamePrefix can make them do so); a quadratic check over a
// handful of entries is cheaper than copying entry by entry.
template <typename EntryList>
bool HasRepeatedNames(const EntryList& entries) {
    // Comparing sizes first skips the folded comparison for most pairs.
    for (size_t i = 1; i < entries.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (entries[i].name.size() == entries[j].name.size() && NamesEqualFolded(entries[i].name, entries[j].name))
                return true;
    return false;
}

}  // namespace

bool NamesEqual(std::string_view a, std::string_view b) {
    return NamesEqualFolded(a, b);
}

bool NameHasPrefix(std::string_view name, std::string_view prefix) {
    return name.size() >= prefix.size() && NamesEqual(name.substr(0, prefix.size()), prefix);
}

// Skips blanks (space and '\t' through '\r'), then reads an optional sign and the digits up to the
// first non-digit. " -42kb" gives -42, and text without digits gives 0. The value is accumulated
// unsigned and negated as 0 - value.
std::int64_t LeadingInt64(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::uint64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
    return negative ? static_cast<std::int64_t>(0 - value) : static_cast<std::int64_t>(value);
}

double LeadingDouble(std::string_view text) {
    // At most 400 characters are copied so strtod gets a terminated string. Text that does not
    // start with a number gives 0.
    std::string copy(text.substr(0, 400));
    return std::strtod(copy.c_str(), nullptr);
}

// Upper-case hexadecimal without "0x", zero-padded to two digits per pointer byte: 16 digits with
// 8-byte pointers.
std::string PointerToText(const void* pointer) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*" PRIXPTR, static_cast<int>(sizeof(void*) * 2),
                  reinterpret_cast<std::uintptr_t>(pointer));
    return buffer;
}

void* TextToPointer(std::string_view text) {
    text = TrimBlanks(text);
    // An optional "0x" is skipped and reading stops at the first non-hex character. Blank or empty
    // text gives a null pointer.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
    std::uintptr_t value = 0;
    for (char c : text) {
        int digit = (c >= '0' && c <= '9') ? c - '0'
                  : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                  : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
        if (digit < 0) break;
        value = value * 16 + static_cast<std::uintptr_t>(digit);
    }
    return reinterpret_cast<void*>(value);
}

// ---------------------------------------------------------------- SProps

int SProps::FindUnlocked(std::string_view name) const {
    // An empty name is never found. Otherwise the first match in list order wins.
    if (name.empty()) return -1;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (NamesEqual(entries_[i].name, name)) return static_cast<int>(i);
    return -1;
}

// New names are appended, so existing indices never shift. With overwrite false, an existing entry
// keeps its value and comment and the call answers false.
bool SProps::SetUnlocked(std::string_view name, std::string_view value, std::string_view comment,
                         bool overwrite) {
    int index = FindUnlocked(name);
    if (index < 0) {
        entries_.push_back({std::string(name), std::string(value), std::string(comment)});
        return true;
    }
    if (!overwrite) return false;
    entries_[index].value.assign(value);
    entries_[index].comment.assign(comment);
    return true;
}

const char* SProps::Get(std::string_view name, const char* def) const {
    int index = FindUnlocked(name);
    // The pointer refers to the entry's own storage. It stays valid only until that entry is
    // changed or removed.
    return index < 0 ? def : entries_[index].value.c_str();
}

// A negative end means all of the source, and a negative first is treated as 0. Copying stops at
// the first empty name. Entries are set with overwrite, and the answer is this list's own count,
// not the number copied.
int SProps::CopyFrom(const SProps* source, int first, int end) {
    if (!source || source->Count() == 0) return 0;
    if (source == this) return Count();
    int last = end < 0 ? source->Count() : std::min(end, source->Count());
    for (int i = std::max(first, 0); i < last; ++i) {
        const char* name = source->NameAt(i);
        if (!name || !*name) break;
        Set(name, source->ValueAt(i), source->CommentAt(i), true);
    }
    return Count();
}

bool SProps::Set(std::string_view name, std::string_view value, std::string_view comment, bool overwrite) {
    return SetUnlocked(name, value, comment, overwrite);
}

const char* SProps::GetComment(std::string_view name, const char* def) const {
    int index = FindUnlocked(name);
    return index < 0 ? def : entries_[index].comment.c_str();
}

int SProps::Find(std::string_view name) const {
    return FindUnlocked(name);
}

const char* SProps::NameAt(int index) const {
    return ValidIndex(index) ? entries_[index].name.c_str() : nullptr;
}

const char* SProps::ValueAt(int index) const {
    return ValidIndex(index) ? entries_[index].value.c_str() : nullptr;
}

const char* SProps::CommentAt(int index) const {
    return ValidIndex(index) ? entries_[index].comment.c_str() : nullptr;
}

bool SProps::SetValueAt(int index, std::string_view value) {
    if (!ValidIndex(index)) return false;
    entries_[index].value.assign(value);
    return true;
}

bool SProps::SetCommentAt(int index, std::string_view comment) {
    if (!ValidIndex(index)) return false;
    entries_[index].comment.assign(comment);
    return true;
}

bool SProps::RemoveAt(int index) {
    if (!ValidIndex(index)) return false;
    entries_.erase(entries_.begin() + index);
    return true;
}

void SProps::Clear() {
    entries_.clear();
}

// n picks the n-th match counted from 0. With names "a.x", "b", "a.y", prefix "a." and n 1, the
// answer is 2. An empty prefix answers the first index (or -1 when the list is empty) whatever n
// is.
int SProps::FindPrefix(std::string_view prefix, int n) const {
    if (prefix.empty()) return entries_.empty() ? -1 : 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        // Because of && short-circuiting, n is decremented only for names that match the prefix.
        if (NameHasPrefix(entries_[i].name, prefix) && n-- == 0) return static_cast<int>(i);
    }
    return -1;
}

bool SProps::SetPrefixed(std::string_view prefix, std::string_view name, std::string_view value,
                         std::string_view comment, bool overwrite) {
    std::string full(prefix);
    full += name;
    return Set(full, value, comment, overwrite);
}

int SProps::Count() const {
    return static_cast<int>(entries_.size());
}

SProps& SProps::Reset() {
    Clear();
    return *this;
}

SProps& SProps::SetDouble(std::string_view name, double value, std::string_view comment, bool overwrite,
                          const char* format) {
    return SetText(name, FormatDouble(format, value), comment, overwrite);
}

SProps& SProps::SetLong(std::string_view name, std::int32_t value, std::string_view comment, bool overwrite) {
    return SetText(name, std::to_string(value), comment, overwrite);
}

SProps& SProps::SetPointer(std::string_view name, const void* pointer, std::string_view comment,
                           bool overwrite) {
    return SetText(name, PointerToText(pointer), comment, overwrite);
}

SProps& SProps::SetText(std::string_view name, std::string_view value, std::string_view comment,
                        bool overwrite) {
    Set(name, value, comment, overwrite);
    return *this;
}

// ---------------------------------------------------------------- DProps

DProps::DProps(const DProps& other) : SProps() {
    Assign(other);
}

DProps& DProps::operator=(const DProps& other) {
    return Assign(other);
}

const char* DProps::Get(std::string_view name, const char* def) const {
    DAutoLock guard(lock_);
    return SProps::Get(name, def);
}

int DProps::CopyFrom(const SProps* source, int first, int end) {
    // Unlike SProps::CopyFrom, copying into itself answers 0 here.
    if (!source || source == this) return 0;
    DAutoLock guard(lock_);
    return SProps::CopyFrom(source, first, end);
}

bool DProps::Set(std::string_view name, std::string_view value, std::string_view comment, bool overwrite) {
    // An empty name is refused before the lock is taken.
    if (name.empty()) return false;
    DAutoLock guard(lock_);
    return SetUnlocked(name, value, comment, overwrite);
}

const char* DProps::GetComment(std::string_view name, const char* def) const {
    DAutoLock guard(lock_);
    return SProps::GetComment(name, def);
}

int DProps::Find(std::string_view name) const {
    DAutoLock guard(lock_);
    return FindUnlocked(name);
}

bool DProps::SetValueAt(int index, std::string_view value) {
    DAutoLock guard(lock_);
    return SProps::SetValueAt(index, value);
}

bool DProps::RemoveAt(int index) {
    DAutoLock guard(lock_);
    return SProps::RemoveAt(index);
}

void DProps::Clear() {
    DAutoLock guard(lock_);
    SProps::Clear();
}

int DProps::FindPrefix(std::string_view prefix, int n) const {
    DAutoLock guard(lock_);
    return SProps::FindPrefix(prefix, n);
}

// This list's own entry wins; otherwise each parent is asked in turn while this list's lock stays
// held. def is returned only when no list in the chain has the name.
const char* DProps::GetInherited(std::string_view name, const char* def) const {
    DAutoLock guard(lock_);
    int index = FindUnlocked(name);
    if (index >= 0) return entries_[index].value.c_str();
    return parent_ ? parent_->GetInherited(name, def) : def;
}

// Each pass asks the source for its k-th match, so entries are copied in source order. The answer
// counts only the Set calls that succeeded.
int DProps::CopyPrefixed(const DProps* source, std::string_view prefix) {
    if (!source || source == this || prefix.empty() || source->Count() == 0) return 0;
    int copied = 0;
    for (int k = 0; k < source->Count(); ++k) {
        int index = source->FindPrefix(prefix, k);
        if (index < 0) break;
        if (Set(source->NameAt(index), source->ValueAt(index), source->CommentAt(index), true)) ++copied;
    }
    return copied;
}

// With no name list, everything is copied and the answer is the source's count. With a list, only
// names found in the source are copied and counted.
int DProps::CopyKeys(const DProps* source, const std::vector<std::string>* names) {
    if (!source || source == this) return 0;
    if (!names) {
        DAutoLock guard(lock_);
        SProps::CopyFrom(source, 0, -1);
        return source->Count();
    }
    int copied = 0;
    for (const std::string& name : *names) {
        DAutoLock sourceGuard(source->lock_);
        int index = source->FindUnlocked(name);
        if (index < 0) continue;
        if (Set(source->NameAt(index), source->ValueAt(index), source->CommentAt(index), true)) ++copied;
    }
    return copied;
}

// The value string is moved into the entry rather than copied. Otherwise this follows the same
// rules as Set.
bool DProps::SetString(std::string_view name, std::string value, std::string_view comment, bool overwrite) {
    if (name.empty()) return false;
    DAutoLock guard(lock_);
    int index = FindUnlocked(name);
    if (index < 0) {
        entries_.push_back({std::string(name), std::move(value), std::string(comment)});
        return true;
    }
    if (!overwrite) return false;
    entries_[index].value = std::move(value);
    entries_[index].comment.assign(comment);
    return true;
}

bool DProps::SetPrefixedValue(std::string_view prefix, std::string_view name, std::string_view value,
                              bool overwrite) {
    std::string full(prefix);
    full += name;
    return Set(full, value, {}, overwrite);
}

// With a non-empty old prefix, each pass renames the first entry still carrying it, e.g.
// "view.width" becomes "pane.width" for "view." to "pane.". With an empty old prefix, every entry
// gets newPrefix in front. There are at most Count() passes.
int DProps::RenamePrefix(std::string_view oldPrefix, std::string_view newPrefix) {
    // Prefixes that match regardless of case leave nothing to rename.
    if (!oldPrefix.empty() && NamesEqual(oldPrefix, newPrefix)) return 0;
    if (oldPrefix.empty() && newPrefix.empty()) return 0;
    int renamed = 0;
    for (int i = 0; i < Count(); ++i) {
        DAutoLock guard(lock_);
        int index = oldPrefix.empty() ? i : SProps::FindPrefix(oldPrefix, 0);
        if (index < 0 || !ValidIndex(index)) break;
        std::string newName(newPrefix);
        newName += std::string_view(entries_[index].name).substr(oldPrefix.size());
        // A name that would become empty is left as it is; with a non-empty old prefix it
        // would be found again, so the walk stops there.
        if (newName.empty()) {
            if (!oldPrefix.empty()) break;
            continue;
        }
        entries_[index].name = std::move(newName);
        ++renamed;
    }
    return renamed;
}

int DProps::RemovePrefixed(std::string_view prefix, int n) {
    // n of 0 or more removes only the n-th match. A negative n removes all matches, searching from
    // the start each time because every removal shifts later indices.
    if (n >= 0) {
        DAutoLock guard(lock_);
        int index = SProps::FindPrefix(prefix, n);
        return (index >= 0 && SProps::RemoveAt(index)) ? 1 : 0;
    }
    int removed = 0;
    for (;;) {
        DAutoLock guard(lock_);
        int index = SProps::FindPrefix(prefix, 0);
        if (index < 0) break;
        SProps::RemoveAt(index);
        ++removed;
    }
    return removed;
}

DProps& DProps::PutDouble(std::string_view name, double value, const char* format, std::string_view comment) {
    return Put(name, FormatDouble(format, value), comment);
}

DProps& DProps::PutInt64(std::string_view name, std::int64_t value, std::string_view comment) {
    return Put(name, std::to_string(value), comment);
}

DProps& DProps::PutLong(std::string_view name, std::int32_t value, std::string_view comment) {
    return Put(name, std::to_string(value), comment);
}

DProps& DProps::PutPointer(std::string_view name, const void* pointer, std::string_view comment) {
    return Put(name, PointerToText(pointer), comment);
}

DProps& DProps::PutString(std::string_view name, std::string value, std::string_view comment) {
    SetString(name, std::move(value), comment, true);
    return *this;
}

DProps& DProps::Put(std::string_view name, std::string_view value, std::string_view comment) {
    Set(name, value, comment, true);
    return *this;
}

// Requires equal counts and, for each own entry, an entry of the same name (any case) in other
// with exactly the same value. Comments and order are ignored. other's lock is held only for one
// lookup at a time.
bool DProps::Equals(const DProps& other) const {
    if (Count() != other.Count()) return false;
    for (const Entry& e : entries_) {
        std::string theirs;
        {
            DAutoLock guard(other.lock_);
            int index = other.FindUnlocked(e.name);
            if (index < 0) return false;
            theirs = other.entries_[index].value;
        }
        if (theirs != e.value) return false;
    }
    return true;
}

std::string DProps::GetString(std::string_view name, std::string_view def) const {
    DAutoLock guard(lock_);
    int index = FindUnlocked(name);
    return index < 0 ? std::string(def) : entries_[index].value;
}

// The 64-bit reading is narrowed to 32 bits by the cast.
std::int32_t DProps::GetInt(std::string_view name) const {
    return static_cast<std::int32_t>(GetInt64(name));
}

std::int32_t DProps::GetInt(std::string_view name, std::int32_t def) const {
    return static_cast<std::int32_t>(GetInt64(name, def));
}

std::int64_t DProps::GetInt64(std::string_view name) const {
    return GetInt64(name, 0);
}

std::int64_t DProps::GetInt64(std::string_view name, std::int64_t def) const {
    DAutoLock guard(lock_);
    int index = FindUnlocked(name);
    // A missing name gives def, but a present value that is not a number gives 0.
    return index < 0 ? def : LeadingInt64(entries_[index].value);
}

double DProps::GetDouble(std::string_view name) const {
    return GetDouble(name, 0.0);
}

double DProps::GetDouble(std::string_view name, double def) const {
    DAutoLock guard(lock_);
    int index = FindUnlocked(name);
    return index < 0 ? def : LeadingDouble(entries_[index].value);
}

void* DProps::GetPointer(std::string_view name, void* def) const {
    DAutoLock guard(lock_);
    int index = FindUnlocked(name);
    if (index < 0) return def;
    // An empty value gives null, not def.
    return entries_[index].value.empty() ? nullptr : TextToPointer(entries_[index].value);
}

std::string DProps::Name() const {
    DAutoLock guard(lock_);
    return name_;
}

// Answers a copy of the name just set.
std::string DProps::Name(std::string_view newName) {
    DAutoLock guard(lock_);
    name_.assign(newName);
    return name_;
}

std::string DProps::Label() const {
    DAutoLock guard(lock_);
    return label_;
}

std::string DProps::Label(std::string_view newLabel) {
    DAutoLock guard(lock_);
    label_.assign(newLabel);
    return label_;
}

DProps& DProps::Assign(const DProps& source) {
    if (&source == this) return *this;
    // Copy the source under its own lock first, so two lists assigned to each other from
    // two threads never hold both locks at once.
    std::vector<Entry> copied;
    std::string name, label;
    {
        DAutoLock guard(source.lock_);
        copied = source.entries_;
        name = source.name_;
        label = source.label_;
    }
    DAutoLock guard(lock_);
    // A copied list can repeat a name, for example after RenamePrefix. Re-adding through
    // SetUnlocked collapses entries "A" and "a" into one entry named "A" holding the value and
    // comment of "a".
    if (HasRepeatedNames(copied)) {
        // Entries added one by one, so a later repeat of a name overwrites the first.
        entries_.clear();
        for (Entry& e : copied) SetUnlocked(e.name, e.value, e.comment, true);
    } else {
        entries_ = std::move(copied);
    }
    name_ = std::move(name);
    label_ = std::move(label);
    return *this;
}

void DProps::Reserve(int count) {
    DAutoLock guard(lock_);
    if (count > 0) entries_.reserve(static_cast<size_t>(count));
}

// Appends without looking up existing names, so the caller must pass names not already present.
// Comments are left empty.
void DProps::AppendNew(std::initializer_list<std::pair<std::string_view, std::string_view>> entries) {
    DAutoLock guard(lock_);
    entries_.reserve(entries_.size() + entries.size());
    for (const auto& [name, value] : entries) entries_.push_back({std::string(name), std::string(value), {}});
}

// ---------------------------------------------------------------- OBJProps

OBJProps::~OBJProps() {
    ReleaseObjects();
}

// An entry qualifies when its comment has a "release" attribute such as "${release:free}" and its
// value is a non-null pointer text. Released entries get an empty value and comment, so a later
// call, including the one in the destructor, skips them. Entries with an unknown rule stay
// untouched.
int OBJProps::ReleaseObjects() {
    if (Count() == 0) return 0;
    DAutoLock guard(LockObject());
    int released = 0;
    for (int i = 0; i < Count(); ++i) {
        const char* comment = CommentAt(i);
        if (!comment || !*comment) continue;
        DProps attributes;
        if (ParseAttributes(comment, attributes) == 0) continue;
        std::string kind = attributes.GetString("release");
        if (kind.empty()) continue;
        std::string value = ValueAt(i);
        if (value.empty()) continue;
        void* object = TextToPointer(value);
        if (!object) continue;
        if (kind == "free") {
            std::free(object);
        } else if (kind == "delete.UBaseObject") {
            delete static_cast<UBaseObject*>(object);
        } else {
            continue;  // not a rule this list knows: leave the entry alone
        }
        ++released;
        SetValueAt(i, "");
        SetCommentAt(i, "");
    }
    return released;
}

// ---------------------------------------------------------------- text form

std::string ToText(const SProps& list, int style, bool escape) {
    if (list.Count() == 0) return {};
    std::string out = "{ ";
    bool first = true;
    for (int i = 0; i < list.Count(); ++i) {
        std::string_view name = list.NameAt(i);
        if (name.empty()) continue;
        std::string_view rawValue = list.ValueAt(i);
        std::string_view rawComment = list.CommentAt(i);
        std::string value = escape ? Escape(rawValue) : std::string(rawValue);
        std::string comment = escape ? Escape(rawComment) : std::string(rawComment);
        if (!first) out += ", ";
        first = false;
        out += '"';
        out += name;
        out += "\": ";
        // The type test uses the unescaped comment, so the type words always match.
        if (style == 2 && rawComment == "long") {
            out += std::to_string(static_cast<std::int32_t>(LeadingInt64(rawValue)));
        } else if (style == 2 && rawComment == "double") {
            out += FormatDouble("%f", LeadingDouble(rawValue));
        } else if (style == 2 && rawComment == "bool") {
            out += (rawValue == "true" || rawValue == "1") ? "true" : "false";
        } else {
            out += '"';
            out += value;
            if (style == 1 && !comment.empty()) {
                out += '#';
                out += comment;
            }
            out += '"';
        }
    }
    out += " }";
    return out;
}

// Items are split at commas outside quotes, and each item at its first colon outside quotes. The
// name is the text between the first two quotes of the left half; items without one are skipped.
// The answer is always true.
bool FromText(std::string_view text, DProps& target, int style, bool unescape) {
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == '{') text.remove_prefix(1);
    // A closing brace is not part of the last value.
    text = TrimBlanks(text);
    if (!text.empty() && text.back() == '}') text.remove_suffix(1);

    for (std::string_view item : SplitOutsideQuotes(text, ',', SIZE_MAX)) {
        std::vector<std::string_view> halves = SplitOutsideQuotes(item, ':', 2);
        std::string_view namePart = TrimBlanks(halves[0]);
        std::string_view valuePart = halves.size() > 1 ? TrimBlanks(halves[1]) : std::string_view{};

        size_t q1 = namePart.find('"');
        size_t q2 = q1 == std::string_view::npos ? q1 : namePart.find('"', q1 + 1);
        if (q2 == std::string_view::npos) continue;
        std::string_view name = namePart.substr(q1 + 1, q2 - q1 - 1);

        std::string value;
        std::string comment;
        std::string_view quoted;
        if (FirstQuoted(valuePart, quoted)) {
            value.assign(quoted);
            if (style == 1) {
                // Everything after the first '#' of the quoted value becomes the comment.
                size_t hash = value.find('#');
                if (hash != std::string::npos) {
                    comment = value.substr(hash + 1);
                    value.resize(hash);
                }
            }
        } else if (style == 2 && (valuePart == "true" || valuePart == "false")) {
            value = valuePart == "true" ? "1" : "0";
            comment = "bool";
        } else if (style == 2 && !valuePart.empty() && valuePart.front() >= '0' && valuePart.front() <= '9') {
            value = std::to_string(static_cast<std::int32_t>(LeadingInt64(valuePart)));
            comment = "long";
        } else {
            value.assign(valuePart);
        }
        if (unescape) {
            value = Unescape(value);
            comment = Unescape(comment);
        }
        // Overwrite is set, so a repeated name in the text keeps its last value.
        target.SetString(name, std::move(value), comment, true);
    }
    return true;
}

// ---------------------------------------------------------------- keyed table file

bool SaveTable(const std::string& path, const PropsTable& table, bool escape) {
    // Each line is the key as eight upper-case hex digits, '=', the list in style 0, and CR LF;
    // key 0x1A2B with one entry gives 00001A2B={ "a": "1" }. Lines follow the table's iteration
    // order.
    std::string text;
    for (const auto& [key, list] : table) {
        char head[16];
        std::snprintf(head, sizeof head, "%08X=", key);
        text += head;
        text += ToText(list, 0, escape);
        text += "\r\n";
    }
    // Written through a temporary file: a failed write never destroys the earlier table.
    if (!WriteFileAtomically(path, text)) return false;
    // An empty table still writes an empty file, but answers false.
    return !text.empty();
}

// The file is split at CR LF, and empty lines are skipped. A key with any non-hex character reads
// as 0. Each list is parsed into a fresh list and assigned over the table entry, so a repeated key
// keeps its last line. A missing file answers true and adds nothing.
bool LoadTable(const std::string& path, PropsTable& table, bool unescape) {
    if (path.empty()) return false;
    std::string text;
    ReadWholeFile(path, text);  // a missing file reads as empty text
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        // After the last line this steps past the text's end, which ends the loop.
        start = end + 2;
        if (line.empty()) continue;

        size_t eq = line.find('=');
        std::string_view keyText = line.substr(0, eq);
        std::string_view listText = eq == std::string_view::npos ? std::string_view{} : line.substr(eq + 1);
        if (keyText.size() > 2 && keyText[0] == '0' && (keyText[1] == 'x' || keyText[1] == 'X'))
            keyText.remove_prefix(2);
        std::uint32_t key = 0;
        for (char c : keyText) {
            int digit = (c >= '0' && c <= '9') ? c - '0'
                      : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                      : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
            if (digit < 0) {
                key = 0;
                break;
            }
            key = key * 16 + static_cast<std::uint32_t>(digit);
        }
        DProps scratch;
        FromText(listText, scratch, 0, unescape);
        table[key].Assign(scratch);
    }
    return true;
}

// Reads "${name:value}" attributes. The value stops at a second colon, so "${release:free:x}" sets
// release to free. An attribute without a colon gets an empty value, an empty name is skipped, and
// the scan ends at the first "${" with no closing brace. The answer counts the attributes set.
int ParseAttributes(std::string_view text, DProps& target) {
    int count = 0;
    size_t position = 0;
    for (;;) {
        size_t open = text.find("${", position);
        if (open == std::string_view::npos) break;
        size_t close = text.find('}', open + 2);
        if (close == std::string_view::npos) break;
        std::string_view inner = text.substr(open + 2, close - open - 2);
        size_t colon = inner.find(':');
        std::string_view name = TrimBlanks(inner.substr(0, colon));
        std::string_view value;
        if (colon != std::string_view::npos) {
            std::string_view rest = inner.substr(colon + 1);
            value = TrimBlanks(rest.substr(0, rest.find(':')));
        }
        if (!name.empty()) {
            target.SetString(name, std::string(value), {}, true);
            ++count;
        }
        // The next search starts just after this "${", not after its closing brace.
        position = open + 1;
    }
    return count;
}
