#pragma once
// The report tree item: one per folder (plus a root and a pseudo item per folder that stands
// for the folder's own files). The statistics category tree, snapshot trees, comparison
// results and the history listing are built from the same items.
//
// Children form a doubly linked list in insertion order; the order is meaningful. Items have
// no lock of their own: a subtree is written by one thread at a time and handed over whole.
//
// Storage. A report of a million folders holds a million items, so an item is kept small:
// the links, depth, kind, flags, an error code, the numbers of its record (EntryTotals) and
// the statistics counters sit in the item itself, and its name right after it in the same
// allocation (DItem::Create). Everything rare is made the first time it is needed: the full
// entry record with its texts (Record(); an empty folder's record texts are its own name,
// filled in then), and a side block with a name given later that does not fit, the key,
// the property list, attachments and release callbacks. The engine reads and writes records
// through Totals and SetTotals, which never make the full record.
//
// Names from the tree. An item of a report answers "path", "name" and "base" from its
// place in the tree instead of storing them (UseTreeNames; children created under such an
// item do the same): "path" is its parent's path joined with its name (a pseudo item has its
// folder's path), up to an item that stores its "path" (the root); "name" is its name (a
// pseudo item's is its folder's "name"; the root's is empty); "base" is the path of its
// parent below the root. A folder that could not be listed answers "error" and "error.text"
// from its error code (SetErrorCode). Stored properties always win over these answers.
//
// `name`, `key` and `props` are members that read and write like the string and the
// property list they stand for (see ItemText and ItemProps below).
#include <atomic>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Props.h"
#include "model/EntryRecord.h"
#include "model/FolderCounters.h"

class DItem;

// The item's name or key: reads like a std::string_view of the text (compare, index, find,
// convert) and takes new text by assignment. It lives inside its item and cannot be copied;
// copy the text (std::string text = item->name) to keep it.
class ItemText {
public:
    enum class Field : std::uint8_t { Name, Key };

    explicit ItemText(Field field) : field_(field) {}
    ItemText(const ItemText&) = delete;
    ItemText& operator=(const ItemText& other) { return *this = other.View(); }
    ItemText& operator=(std::string_view text);

    std::string_view View() const;
    operator std::string_view() const { return View(); }
    operator std::string() const { return std::string(View()); }
    std::string str() const { return std::string(View()); }

    const char* data() const { return View().data(); }
    // The text ended by a zero byte.
    const char* c_str() const;
    std::size_t size() const { return View().size(); }
    std::size_t length() const { return size(); }
    bool empty() const { return View().empty(); }
    char operator[](std::size_t i) const { return View()[i]; }
    char front() const { return View().front(); }
    char back() const { return View().back(); }
    std::string_view::const_iterator begin() const { return View().begin(); }
    std::string_view::const_iterator end() const { return View().end(); }
    std::string substr(std::size_t position, std::size_t count = std::string_view::npos) const {
        return std::string(View().substr(position, count));
    }
    std::size_t find(std::string_view text, std::size_t position = 0) const { return View().find(text, position); }
    std::size_t find(char c, std::size_t position = 0) const { return View().find(c, position); }
    std::size_t rfind(std::string_view text, std::size_t position = std::string_view::npos) const {
        return View().rfind(text, position);
    }
    std::size_t rfind(char c, std::size_t position = std::string_view::npos) const { return View().rfind(c, position); }
    std::size_t find_first_of(std::string_view chars, std::size_t position = 0) const {
        return View().find_first_of(chars, position);
    }
    std::size_t find_last_of(std::string_view chars, std::size_t position = std::string_view::npos) const {
        return View().find_last_of(chars, position);
    }
    int compare(std::string_view other) const { return View().compare(other); }
    bool starts_with(std::string_view prefix) const { return View().starts_with(prefix); }
    bool ends_with(std::string_view suffix) const { return View().ends_with(suffix); }

    friend bool operator==(const ItemText& a, std::string_view b) { return a.View() == b; }
    friend bool operator==(const ItemText& a, const ItemText& b) { return a.View() == b.View(); }
    friend std::strong_ordering operator<=>(const ItemText& a, std::string_view b) { return a.View() <=> b; }
    friend std::string operator+(const ItemText& a, std::string_view b) { return std::string(a.View()).append(b); }
    friend std::string operator+(const ItemText& a, const char* b) { return std::string(a.View()).append(b); }
    friend std::string operator+(const ItemText& a, char b) { return std::string(a.View()) + b; }
    friend std::string operator+(std::string_view a, const ItemText& b) { return std::string(a).append(b.View()); }
    friend std::string operator+(const char* a, const ItemText& b) { return std::string(a).append(b.View()); }
    friend std::string operator+(const std::string& a, const ItemText& b) { return std::string(a).append(b.View()); }
    friend std::ostream& operator<<(std::ostream& out, const ItemText& text) { return out << text.View(); }

private:
    const DItem& Owner() const;
    DItem& Owner() { return const_cast<DItem&>(static_cast<const ItemText*>(this)->Owner()); }

    const Field field_;
};

// The item's property list: the operations of DProps, over the properties the item stores
// and those it answers from the tree (see the header comment). Value pointers (Get) stay
// valid until the entry changes, as with DProps.
//
// Operations by index (Count, Find, NameAt, ValueAt, RemoveAt) and taking the list as a
// DProps& first store every answered property, so the item then holds them all, as a
// plain list would.
class ItemProps {
public:
    ItemProps() = default;
    ItemProps(const ItemProps&) = delete;
    ItemProps& operator=(const ItemProps&) = delete;

    // --- Reading ---
    const char* Get(std::string_view name, const char* def = nullptr) const;
    std::string GetString(std::string_view name, std::string_view def = {}) const;
    std::int32_t GetInt(std::string_view name) const;
    std::int32_t GetInt(std::string_view name, std::int32_t def) const;
    std::int64_t GetInt64(std::string_view name) const;
    std::int64_t GetInt64(std::string_view name, std::int64_t def) const;
    double GetDouble(std::string_view name) const;
    double GetDouble(std::string_view name, double def) const;
    void* GetPointer(std::string_view name, void* def = nullptr) const;
    bool Has(std::string_view name) const;
    const char* GetComment(std::string_view name, const char* def = nullptr) const;
    // Every property, stored and answered, as a plain list.
    DProps Snapshot() const;
    // Same count and every value equal, as DProps::Equals.
    bool Equals(const DProps& other) const;

    // --- Writing (always stored) ---
    ItemProps& Put(std::string_view name, std::string_view value, std::string_view comment = {});
    ItemProps& PutString(std::string_view name, std::string value, std::string_view comment = {});
    ItemProps& PutLong(std::string_view name, std::int32_t value, std::string_view comment = {});
    ItemProps& PutInt64(std::string_view name, std::int64_t value, std::string_view comment = {});
    ItemProps& PutDouble(std::string_view name, double value, const char* format, std::string_view comment = {});
    ItemProps& PutPointer(std::string_view name, const void* pointer, std::string_view comment = {});
    bool Set(std::string_view name, std::string_view value, std::string_view comment = {}, bool overwrite = true);
    bool SetString(std::string_view name, std::string value, std::string_view comment = {}, bool overwrite = true);
    int CopyFrom(const SProps* source, int first = 0, int end = -1);
    int CopyPrefixed(const DProps* source, std::string_view prefix);
    int CopyKeys(const DProps* source, const std::vector<std::string>* names = nullptr);
    int RemovePrefixed(std::string_view prefix, int n = -1);
    // Replaces every property (stored and answered) with the source's.
    ItemProps& Assign(const DProps& source);
    ItemProps& Assign(const ItemProps& source);
    void Reserve(int count);
    void AppendNew(std::initializer_list<std::pair<std::string_view, std::string_view>> entries);
    // Forgets every property, the answered ones included.
    void Clear();

    // --- By index (store the answered properties first) ---
    int Count();
    int Find(std::string_view name);
    const char* NameAt(int index);
    const char* ValueAt(int index);
    bool SetValueAt(int index, std::string_view value);
    bool RemoveAt(int index);

    // The stored list, holding every property.
    DProps& List();
    operator DProps&() { return List(); }
    DLock& LockObject() { return List().LockObject(); }

private:
    friend class DItem;
    const DItem& Owner() const;
    DItem& Owner();
    // The stored value, else the answered one; nothing when neither exists.
    std::optional<std::string> Lookup(std::string_view name) const;
    // The "name" the tree answers for item.
    static std::string TreeName(const DItem& item);
};

class DItem {
public:
    // Link flags.
    static constexpr int kAsChild = 1;        // become a child of the target (else its sibling)
    static constexpr int kAtEnd = 2;          // last child / after the last sibling
    static constexpr int kBefore = 4;         // sibling only: before the target
    static constexpr int kAppendChild = kAsChild | kAtEnd;

    // FindByKey flags.
    static constexpr int kSearchForward = 0x10;
    static constexpr int kSearchSiblings = 0x20;
    static constexpr int kSearchChildren = 0x80;

    // Slots for objects attached to an item; released with the item.
    static constexpr int kAttachmentSlots = 3;

    explicit DItem(std::string_view name = {});
    DItem(const DItem&) = delete;
    DItem& operator=(const DItem&) = delete;
    // Unlinks the item, deletes its descendants and releases its data.
    virtual ~DItem();

    // Items made by Create carry their name in the same allocation.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory);

    // Frees the record, the counters and the attachments, then runs every release callback
    // once.
    virtual void ReleaseData();

    // A new item linked to parent with flags (none: a free item, owned by the caller). It
    // gets a zeroed record when the parent has one, and answers its names from the tree when
    // the parent does. Returns null when the link fails.
    static DItem* Create(DItem* parent, std::string_view name, int flags = kAppendChild, int kind = 0);
    // Unlinks, then links to target as the flags say; updates the depth of the moved subtree.
    bool Link(DItem* target, int flags);
    void Unlink();
    // Deletes the item with its subtree; answers null so callers can write p = Delete(p).
    static DItem* Delete(DItem* item);

    // Record (the data block of folder and pseudo items). Record and EnsureRecord make the
    // full record (once; safe from any number of readers of a finished tree).
    bool HasRecord() const { return (flags_ & kHasRecord) != 0; }
    EntryRecord* Record() { return HasRecord() ? &FullRecord() : nullptr; }
    const EntryRecord* Record() const { return HasRecord() ? &FullRecord() : nullptr; }
    EntryRecord& EnsureRecord();
    void SetRecord(const EntryRecord& record);
    void DropRecord();
    // The record's numbers (zeros without a record), without making the full record.
    EntryTotals Totals() const;
    // Gives the item a record with these numbers and no texts; with ownEntryNames its texts
    // are the item's name (an empty folder's record: its own directory entry).
    void SetTotals(const EntryTotals& totals, bool ownEntryNames = false);
    // A pseudo item: the child whose record has type 3 (its folder's own files).
    bool IsPseudo() const { return HasRecord() && RecordType() == kEntryFilesOf; }

    // Statistics counters (null when the item has none).
    DStatsRec* Counters() { return (flags_ & kHasCounters) ? &counters_ : nullptr; }
    const DStatsRec* Counters() const { return (flags_ & kHasCounters) ? &counters_ : nullptr; }
    DStatsRec& EnsureCounters();
    void DropCounters();

    // "path", "name" and "base" come from the tree (see the header comment).
    void UseTreeNames();
    bool UsesTreeNames() const { return (flags_ & kTreeNames) != 0; }
    // The error code of a folder that could not be listed; 0 clears it. "error" and
    // "error.text" answer from it.
    void SetErrorCode(int code);
    int ErrorCode() const { return errorCode_; }

    UBaseObject* Attachment(int slot) const;
    // Takes ownership; the previous object in the slot is deleted.
    void SetAttachment(int slot, std::unique_ptr<UBaseObject> object);
    void AddReleaseCallback(std::function<void(DItem*)> callback);

    // Children and search.
    DItem* FindChild(std::string_view name, int occurrence = 0, bool create = false);
    DItem* FindChildByKey(std::string_view key, int occurrence = 0) const;
    DItem* FindByKey(std::string_view key, int flags);
    int CountChildren(bool recursive = false) const;
    // Post-order walk (children before parent) when recursive, else the item alone; stops when
    // *stop becomes true. Answers the number of items visited.
    int Walk(const std::function<void(DItem*)>& visit, bool recursive = true,
             const std::atomic<bool>* stop = nullptr);
    // Orders the children so that compare(a, b) > 0 never holds for a before b. Stable.
    void SortChildren(const std::function<int(const DItem*, const DItem*)>& compare, bool recursive = false);
    // Exchanges the positions of two children of this item.
    bool Swap(DItem* a, DItem* b);
    // Deep copy (name, key, kind, properties, descendants) appended under newParent; records
    // are copied as zeroed records of the same presence.
    static DItem* Clone(const DItem* item, DItem* newParent);

    // Bytes the item occupies: itself, its name, its side block and its counters' entries.
    std::size_t MemoryBytes() const;

    int Depth() const { return depth_; }
    DItem* Parent() const { return parent_; }
    DItem* FirstChild() const { return first_; }
    DItem* LastChild() const { return last_; }
    DItem* Previous() const { return prev_; }
    DItem* Next() const { return next_; }

private:
    friend class ItemText;
    friend class ItemProps;
    struct Side;

    enum Flag : std::uint16_t {
        kHasRecord = 1,
        kHasCounters = 2,
        kTreeNames = 4,
        kNameInSide = 8,      // the name lives in the side block, not after the item
        kOwnEntryNames = 16,  // the record's texts are the item's name
    };

    // Create's allocation: the item followed by room for its name.
    DItem(std::string_view name, std::uint16_t inlineCapacity);
    char* InlineName() { return reinterpret_cast<char*>(this + 1); }
    const char* InlineName() const { return reinterpret_cast<const char*>(this + 1); }

    std::uint32_t RecordType() const;
    EntryRecord& FullRecord() const;
    std::string_view NameView() const;
    void SetName(std::string_view text);
    std::string_view KeyView() const;
    void SetKey(std::string_view text);
    Side* SideBlock() const { return side_.load(std::memory_order_acquire); }
    Side& EnsureSide() const;
    const DProps* StoredProps() const;

    void LinkAsChild(DItem* parent, bool atEnd);
    void LinkAsSibling(DItem* target, int flags);
    void UpdateDepths();

    int depth_ = 0;
    std::uint16_t flags_ = 0;
    std::uint16_t errorCode_ = 0;
    std::uint16_t nameLength_ = 0;    // of the name after the item
    std::uint16_t nameCapacity_ = 0;  // room after the item, without the closing zero

public:
    // Plain fields (declared here to pack them with the counts above).
    int kind = 0;
    ItemText name{ItemText::Field::Name};
    ItemText key{ItemText::Field::Key};
    [[no_unique_address]] ItemProps props;

private:
    DItem* parent_ = nullptr;
    DItem* first_ = nullptr;
    DItem* last_ = nullptr;
    DItem* prev_ = nullptr;
    DItem* next_ = nullptr;
    // Made once, by whichever thread first needs it (readers of a finished tree may).
    mutable std::atomic<Side*> side_{nullptr};
    // The full record once it was asked for; from then on it holds the numbers too.
    mutable std::atomic<EntryRecord*> record_{nullptr};
    EntryTotals totals_;
    DStatsRec counters_;
};

// --- ItemText ---

inline std::string_view ItemText::View() const {
    return field_ == Field::Name ? Owner().NameView() : Owner().KeyView();
}

inline ItemText& ItemText::operator=(std::string_view text) {
    if (field_ == Field::Name) Owner().SetName(text);
    else Owner().SetKey(text);
    return *this;
}

inline const char* ItemText::c_str() const {
    // Every place a text is kept ends it with a zero byte.
    const std::string_view text = View();
    return text.empty() ? "" : text.data();
}

// The members find their item from their own address: they sit at a fixed place inside it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
inline const DItem& ItemText::Owner() const {
    const std::size_t offset = field_ == Field::Name ? offsetof(DItem, name) : offsetof(DItem, key);
    return *reinterpret_cast<const DItem*>(reinterpret_cast<const char*>(this) - offset);
}

inline const DItem& ItemProps::Owner() const {
    return *reinterpret_cast<const DItem*>(reinterpret_cast<const char*>(this) - offsetof(DItem, props));
}

inline DItem& ItemProps::Owner() { return const_cast<DItem&>(static_cast<const ItemProps*>(this)->Owner()); }
#pragma GCC diagnostic pop
