#pragma once
// The report tree item: one per folder (plus a root and a pseudo item per folder that stands
// for the folder's own files). The statistics category tree is built from the same items.
//
// Children form a doubly linked list in insertion order; the order is meaningful. Items have
// no lock of their own: a subtree is written by one thread at a time and handed over whole.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/Props.h"
#include "model/EntryRecord.h"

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

    // Slots for objects attached to an item (the statistics records); released with the item.
    static constexpr int kAttachmentSlots = 3;

    explicit DItem(std::string name = {});
    DItem(const DItem&) = delete;
    DItem& operator=(const DItem&) = delete;
    // Unlinks the item, deletes its descendants and releases its data.
    virtual ~DItem();

    // Frees the record and the attachments, then runs every release callback once.
    virtual void ReleaseData();

    // A new item linked to parent with flags (none: a free item). It gets a zeroed record
    // when the parent has one. Returns null when the link fails.
    static DItem* Create(DItem* parent, std::string_view name, int flags = kAppendChild, int kind = 0);
    // Unlinks, then links to target as the flags say; updates the depth of the moved subtree.
    bool Link(DItem* target, int flags);
    void Unlink();
    // Deletes the item with its subtree; answers null so callers can write p = Delete(p).
    static DItem* Delete(DItem* item);

    // Record (the data block of folder and pseudo items).
    bool HasRecord() const { return record_.has_value(); }
    EntryRecord* Record() { return record_ ? &*record_ : nullptr; }
    const EntryRecord* Record() const { return record_ ? &*record_ : nullptr; }
    EntryRecord& EnsureRecord();
    void SetRecord(const EntryRecord& record);
    void DropRecord() { record_.reset(); }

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

    // Plain fields.
    std::string name;
    std::string key;
    DProps props;
    int kind = 0;

    int Depth() const { return depth_; }
    DItem* Parent() const { return parent_; }
    DItem* FirstChild() const { return first_; }
    DItem* LastChild() const { return last_; }
    DItem* Previous() const { return prev_; }
    DItem* Next() const { return next_; }

private:
    void LinkAsChild(DItem* parent, bool atEnd);
    void LinkAsSibling(DItem* target, int flags);
    void UpdateDepths();

    int depth_ = 0;
    DItem* parent_ = nullptr;
    DItem* first_ = nullptr;
    DItem* last_ = nullptr;
    DItem* prev_ = nullptr;
    DItem* next_ = nullptr;
    // Held in place: every folder item has one, and a separate allocation per item costs
    // more than the few unused bytes of the items that have none.
    std::optional<EntryRecord> record_;
    std::array<std::unique_ptr<UBaseObject>, kAttachmentSlots> attachments_;
    std::vector<std::function<void(DItem*)>> releaseCallbacks_;
};
