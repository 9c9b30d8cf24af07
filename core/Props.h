#pragma once
// Property lists: the ordered (name, value, comment) text lists that carry settings,
// messages, command arguments and item properties between all components.
//
// Names match without regard to ASCII case; the first match wins; an empty name never
// matches. Everything is stored as text; numbers and pointers are converted on the way in
// and parsed on the way out. Lookups are linear: lists are small.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Lock.h"

// Root of objects an OBJProps can own ("${release:delete.UBaseObject}").
class UBaseObject {
public:
    virtual ~UBaseObject() = default;
};

// ASCII case-insensitive comparison used by every name lookup.
bool NamesEqual(std::string_view a, std::string_view b);
bool NameHasPrefix(std::string_view name, std::string_view prefix);

// Leading-number parsing shared by the typed getters: optional leading blanks, an optional
// sign, digits up to the first other character; 0 when there is none.
std::int64_t LeadingInt64(std::string_view text);
double LeadingDouble(std::string_view text);

// The unlocked base list.
class SProps {
public:
    SProps() = default;
    SProps(const SProps&) = default;
    SProps& operator=(const SProps&) = default;
    virtual ~SProps() = default;

    // Value of the entry, else def (which may be null). The pointer stays valid only until
    // the entry changes; copy it at once when the list is shared.
    virtual const char* Get(std::string_view name, const char* def = nullptr) const;
    // Copies source entries first..end-1 (end < 0: source count) with overwrite, stopping at
    // the first entry with an empty name; answers this list's count afterwards.
    virtual int CopyFrom(const SProps* source, int first = 0, int end = -1);
    // Adds the entry, or replaces value and comment when overwrite is set (keeping the first
    // spelling of the name and its position). False when it exists and overwrite is clear.
    virtual bool Set(std::string_view name, std::string_view value, std::string_view comment = {},
                     bool overwrite = true);
    virtual const char* GetComment(std::string_view name, const char* def = nullptr) const;
    virtual int Find(std::string_view name) const;
    virtual const char* NameAt(int index) const;
    virtual const char* ValueAt(int index) const;
    virtual const char* CommentAt(int index) const;
    virtual bool SetValueAt(int index, std::string_view value);
    virtual bool SetCommentAt(int index, std::string_view comment);
    virtual bool RemoveAt(int index);
    virtual void Clear();
    // Index of the (n+1)-th entry whose name begins with prefix, or -1. An empty prefix
    // answers 0 on a non-empty list.
    virtual int FindPrefix(std::string_view prefix, int n = 0) const;
    virtual bool SetPrefixed(std::string_view prefix, std::string_view name, std::string_view value,
                             std::string_view comment = {}, bool overwrite = true);
    virtual int Count() const;
    virtual SProps& Reset();
    virtual SProps& SetDouble(std::string_view name, double value, std::string_view comment = {},
                              bool overwrite = true, const char* format = nullptr);
    virtual SProps& SetLong(std::string_view name, std::int32_t value, std::string_view comment = {},
                            bool overwrite = true);
    virtual SProps& SetPointer(std::string_view name, const void* pointer, std::string_view comment = {},
                               bool overwrite = true);
    virtual SProps& SetText(std::string_view name, std::string_view value, std::string_view comment = {},
                            bool overwrite = true);

protected:
    struct Entry {
        std::string name;
        std::string value;
        std::string comment;
    };
    bool ValidIndex(int index) const { return index >= 0 && index < static_cast<int>(entries_.size()); }
    int FindUnlocked(std::string_view name) const;
    bool SetUnlocked(std::string_view name, std::string_view value, std::string_view comment, bool overwrite);

    std::vector<Entry> entries_;
};

// The thread-safe list every component uses. Operations by name run under the list's own
// DLock; a thread that holds the lock may call any operation of the list.
class DProps : public SProps {
public:
    DProps() = default;
    DProps(const DProps& other);
    DProps& operator=(const DProps& other);
    ~DProps() override = default;

    const char* Get(std::string_view name, const char* def = nullptr) const override;
    int CopyFrom(const SProps* source, int first = 0, int end = -1) override;
    bool Set(std::string_view name, std::string_view value, std::string_view comment = {},
             bool overwrite = true) override;
    const char* GetComment(std::string_view name, const char* def = nullptr) const override;
    int Find(std::string_view name) const override;
    bool SetValueAt(int index, std::string_view value) override;
    bool RemoveAt(int index) override;
    void Clear() override;
    int FindPrefix(std::string_view prefix, int n = 0) const override;

    // The entry's value, else the parent's (recursively), else def.
    virtual const char* GetInherited(std::string_view name, const char* def = nullptr) const;
    // Copies every source entry whose name begins with prefix; answers how many were set.
    virtual int CopyPrefixed(const DProps* source, std::string_view prefix);
    // Without names: copies all of source and answers its count. With names: copies those
    // entries the source holds and answers how many were set.
    virtual int CopyKeys(const DProps* source, const std::vector<std::string>* names = nullptr);
    virtual bool SetString(std::string_view name, std::string value, std::string_view comment = {},
                           bool overwrite = true);
    virtual bool SetPrefixedValue(std::string_view prefix, std::string_view name, std::string_view value,
                                  bool overwrite = true);
    // Renames every name that begins with oldPrefix to newPrefix + the rest, in place (two
    // entries may then share a name). An empty oldPrefix prepends newPrefix to every name.
    virtual int RenamePrefix(std::string_view oldPrefix, std::string_view newPrefix);
    // n < 0 removes every entry with the prefix; n >= 0 removes FindPrefix(prefix, n).
    virtual int RemovePrefixed(std::string_view prefix, int n = -1);
    virtual DProps& PutDouble(std::string_view name, double value, const char* format,
                              std::string_view comment = {});
    virtual DProps& PutInt64(std::string_view name, std::int64_t value, std::string_view comment = {});
    virtual DProps& PutLong(std::string_view name, std::int32_t value, std::string_view comment = {});
    virtual DProps& PutPointer(std::string_view name, const void* pointer, std::string_view comment = {});
    virtual DProps& PutString(std::string_view name, std::string value, std::string_view comment = {});
    virtual DProps& Put(std::string_view name, std::string_view value, std::string_view comment = {});
    // Same count and every entry's value found, byte for byte, under its name in other.
    virtual bool Equals(const DProps& other) const;

    // Typed getters: each holds the lock for one lookup only and returns a copy.
    std::string GetString(std::string_view name, std::string_view def = {}) const;
    std::int32_t GetInt(std::string_view name) const;
    std::int32_t GetInt(std::string_view name, std::int32_t def) const;
    std::int64_t GetInt64(std::string_view name) const;
    std::int64_t GetInt64(std::string_view name, std::int64_t def) const;
    double GetDouble(std::string_view name) const;
    double GetDouble(std::string_view name, double def) const;
    void* GetPointer(std::string_view name, void* def = nullptr) const;
    bool Has(std::string_view name) const { return Find(name) >= 0; }

    // Name and label of the list (section name and its free label in settings files).
    std::string Name() const;
    std::string Name(std::string_view newName);
    std::string Label() const;
    std::string Label(std::string_view newLabel);

    // Replaces every entry, the name and the label with the source's (not the parent link).
    DProps& Assign(const DProps& source);
    // Room for count entries, so a list filled once is allocated once.
    void Reserve(int count);
    // Appends the entries (name, value) under one lock without looking for names already in
    // the list: for a list the caller has just made and knows holds none of these names.
    void AppendNew(std::initializer_list<std::pair<std::string_view, std::string_view>> entries);

    void SetParent(const DProps* parent) { parent_ = parent; }
    const DProps* Parent() const { return parent_; }
    DLock& LockObject() const { return lock_; }

private:
    std::string name_;
    std::string label_;
    mutable DLock lock_;
    const DProps* parent_ = nullptr;
};

// A list whose values are pointers to objects it owns; each comment names the release rule
// ("${release:delete.UBaseObject}" or "${release:free}").
class OBJProps : public DProps {
public:
    OBJProps() = default;
    OBJProps(const OBJProps&) = delete;
    OBJProps& operator=(const OBJProps&) = delete;
    ~OBJProps() override;

    // Releases every owned object once; the entries stay with empty values.
    virtual int ReleaseObjects();
};

// Pointer text form: "0x" is not written; upper-case hex digits, padded to the pointer width.
std::string PointerToText(const void* pointer);
void* TextToPointer(std::string_view text);

// One-line text form. Style 0: "name": "value"; style 1 adds "#comment" inside the quotes;
// style 2 writes values whose comment is "long", "double" or "bool" unquoted.
std::string ToText(const SProps& list, int style = 0, bool escape = true);
bool FromText(std::string_view text, DProps& target, int style = 0, bool unescape = true);

// Keyed table file: one line per key, "%08X=" and the list's text form, CR LF.
using PropsTable = std::map<std::uint32_t, DProps>;
bool SaveTable(const std::string& path, const PropsTable& table, bool escape = true);
bool LoadTable(const std::string& path, PropsTable& table, bool unescape = true);

// Reads "${name:value}" attributes into target; answers how many were found.
int ParseAttributes(std::string_view text, DProps& target);

// Locked ordered map with a default value for missing keys. ReleaseValue is called for
// every value that leaves the map.
template <typename K, typename V>
class UMap {
public:
    UMap() = default;
    UMap(const UMap&) = delete;
    UMap& operator=(const UMap&) = delete;
    virtual ~UMap() = default;  // derived maps call Clear in their own destructor

    virtual void SetDefault(V value) { DAutoLock guard(lock_); default_ = value; }
    virtual V Default() const { return default_; }
    virtual void ReleaseValue(V value) { (void)value; }
    virtual void Clear() {
        DAutoLock guard(lock_);
        while (!items_.empty()) RemoveIndex(0);
    }
    virtual bool Insert(const K& key, V value, bool replace = true) {
        DAutoLock guard(lock_);
        auto it = LowerBound(key);
        if (it != items_.end() && !(key < it->first)) {
            if (!replace) return false;
            V old = it->second;
            it->second = value;
            ReleaseValue(old);
            return true;
        }
        items_.insert(it, {key, value});
        return true;
    }
    virtual bool Remove(const K& key) {
        DAutoLock guard(lock_);
        auto it = LowerBound(key);
        if (it == items_.end() || key < it->first) return false;
        RemoveIndex(static_cast<int>(it - items_.begin()));
        return true;
    }
    virtual bool RemoveAt(int position) {
        DAutoLock guard(lock_);
        if (position < 0 || position >= static_cast<int>(items_.size())) return false;
        RemoveIndex(position);
        return true;
    }
    virtual V Lookup(const K& key) const {
        DAutoLock guard(lock_);
        auto it = LowerBound(key);
        return (it == items_.end() || key < it->first) ? default_ : it->second;
    }
    virtual V ValueAt(int position) const {
        DAutoLock guard(lock_);
        return InRange(position) ? items_[position].second : default_;
    }
    virtual bool KeyAt(int position, K& key) const {
        DAutoLock guard(lock_);
        if (!InRange(position)) return false;
        key = items_[position].first;
        return true;
    }
    virtual std::pair<K, V> PairAt(int position) const {
        DAutoLock guard(lock_);
        return InRange(position) ? items_[position] : std::pair<K, V>{K{}, default_};
    }
    virtual int PositionOfKey(const K& key) const {
        DAutoLock guard(lock_);
        auto it = LowerBound(key);
        return (it == items_.end() || key < it->first) ? -1 : static_cast<int>(it - items_.begin());
    }
    virtual int PositionOfValue(V value) const {
        DAutoLock guard(lock_);
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i].second == value) return static_cast<int>(i);
        return -1;
    }
    int Count() const { DAutoLock guard(lock_); return static_cast<int>(items_.size()); }
    DLock& LockObject() const { return lock_; }

private:
    using Item = std::pair<K, V>;
    bool InRange(int position) const { return position >= 0 && position < static_cast<int>(items_.size()); }
    typename std::vector<Item>::const_iterator LowerBound(const K& key) const {
        return std::lower_bound(items_.begin(), items_.end(), key,
                                [](const Item& item, const K& k) { return item.first < k; });
    }
    typename std::vector<Item>::iterator LowerBound(const K& key) {
        return std::lower_bound(items_.begin(), items_.end(), key,
                                [](const Item& item, const K& k) { return item.first < k; });
    }
    void RemoveIndex(int position) {
        V value = items_[position].second;
        items_.erase(items_.begin() + position);
        ReleaseValue(value);
    }

    std::vector<Item> items_;
    V default_{};
    mutable DLock lock_;
};
