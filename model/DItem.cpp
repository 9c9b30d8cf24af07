/*
 * Implements the report tree item: parent, first and last child, and previous and next sibling
 * links with cached depths. A name from Create lives in the bytes right after the object, while
 * long names, keys, stored properties, attachments and release callbacks go into a Side block made
 * on first need. Numbers are held either as compact totals_ or as a full EntryRecord built on
 * demand, and flags_ tells which holds. ItemProps answers "path", "name", "base" and the error
 * keys from the tree and the error code, and stores them once a caller needs a lasting pointer or
 * the plain list. Deletion, depth updates and Walk run without recursion.
 */
#include "DItem.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <new>

#include "core/TextUtil.h"
#include "model/FileErrors.h"

// The text after the last dot, with ASCII letters lowercased: "archive.TAR.GZ" gives "gz",
// ".profile" gives "profile", and a trailing dot or no dot gives "".
std::string MakeExtension(const std::string& name) {
    size_t dot = name.rfind('.');
    if (dot == std::string::npos) return {};
    std::string extension = name.substr(dot + 1);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

// What few items need: kept out of the item until it is first needed.
struct DItem::Side {
    std::string name;  // when it does not fit after the item
    std::string key;
    DProps props;      // the stored properties
    std::array<std::unique_ptr<UBaseObject>, kAttachmentSlots> attachments;
    std::vector<std::function<void(DItem*)>> releaseCallbacks;
};

namespace {

// Inline names are limited by the 16-bit nameLength_ and nameCapacity_.
constexpr std::size_t kMaxInlineName = std::numeric_limits<std::uint16_t>::max();

// The value a list stores under name, copied under its lock.
std::optional<std::string> StoredValue(const DProps* stored, std::string_view name) {
    if (!stored) return std::nullopt;
    // The value is copied while the list's lock is held, so the returned string cannot change
    // under the caller.
    DAutoLock guard(stored->LockObject());
    const char* value = stored->Get(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

bool IsErrorKey(std::string_view name) { return NamesEqual(name, "error"); }
bool IsErrorTextKey(std::string_view name) { return NamesEqual(name, "error.text"); }
bool IsPathKey(std::string_view name) { return NamesEqual(name, "path"); }
bool IsNameKey(std::string_view name) { return NamesEqual(name, "name"); }
bool IsBaseKey(std::string_view name) { return NamesEqual(name, "base"); }

// The keys an item may answer without storing them, in the order a plain list held them.
constexpr std::string_view kAnsweredKeys[] = {"path", "name", "base", "error", "error.text"};

}  // namespace

// ---------------------------------------------------------------------------------------
// Life

void* DItem::operator new(std::size_t size) { return ::operator new(size); }

// Items from Create get extra bytes from ::operator new and are built by placement new; delete on
// them comes here and frees the whole block with plain ::operator delete, which needs no size.
void DItem::operator delete(void* memory) { ::operator delete(memory); }

DItem::DItem(std::string_view itemName) {
    // This constructor serves names longer than kMaxInlineName, which cannot fit a 16-bit inline
    // capacity and so go to the side block.
    if (!itemName.empty()) SetName(itemName);
}

// Only valid on memory from Create, which reserves itemName.size() + 1 bytes after the object for
// the name and its terminator.
DItem::DItem(std::string_view itemName, std::uint16_t inlineCapacity) : nameCapacity_(inlineCapacity) {
    std::memcpy(InlineName(), itemName.data(), itemName.size());
    InlineName()[itemName.size()] = '\0';
    nameLength_ = static_cast<std::uint16_t>(itemName.size());
}

DItem::~DItem() {
    // The item leaves its parent first, so the child walk below touches only its own subtree.
    Unlink();
    // Delete the subtree without recursion (trees can be thousands of levels deep): delete
    // the deepest first leaf, then continue from its parent.
    DItem* node = first_;
    while (node) {
        while (node->first_) node = node->first_;
        DItem* parent = node->parent_;
        delete node;  // a leaf: its destructor only unlinks and releases it
        node = parent == this ? first_ : parent;
    }
    // Children are gone and the side block still exists when release callbacks run, so they can
    // read this item's properties.
    ReleaseData();
    delete side_.load(std::memory_order_acquire);
}

void DItem::ReleaseData() {
    DropRecord();
    DropCounters();
    Side* side = SideBlock();
    if (!side) return;
    for (auto& attachment : side->attachments) attachment.reset();
    // The callbacks are moved out first, so each runs once, and a callback that adds callbacks
    // does not change the vector being iterated.
    std::vector<std::function<void(DItem*)>> callbacks;
    callbacks.swap(side->releaseCallbacks);
    for (auto& callback : callbacks) callback(this);
}

DItem* DItem::Create(DItem* parent, std::string_view itemName, int flags, int itemKind) {
    DItem* item = nullptr;
    // A name up to kMaxInlineName shares one allocation with the item: "docs" takes sizeof(DItem)
    // + 5 bytes, with an inline capacity of 4.
    if (itemName.size() <= kMaxInlineName) {
        void* memory = ::operator new(sizeof(DItem) + itemName.size() + 1);
        item = ::new (memory) DItem(itemName, static_cast<std::uint16_t>(itemName.size()));
    } else {
        item = new DItem(itemName);
    }
    item->kind = itemKind;
    if (parent) {
        // A child of an item with a record starts with empty totals, and tree-names mode is
        // inherited.
        if (parent->HasRecord()) item->SetTotals({});
        if (parent->UsesTreeNames()) item->UseTreeNames();
        // A refused link deletes the new item and returns null; ReadTree treats that null as
        // corrupt data.
        if (!item->Link(parent, flags)) {
            delete item;
            return nullptr;
        }
    }
    return item;
}

DItem* DItem::Delete(DItem* item) {
    delete item;
    return nullptr;
}

DItem::Side& DItem::EnsureSide() const {
    Side* side = side_.load(std::memory_order_acquire);
    if (side) return *side;
    auto* fresh = new Side;
    // On a lost race compare_exchange_strong loads the winner's pointer into side, and the block
    // made here is deleted.
    if (side_.compare_exchange_strong(side, fresh, std::memory_order_acq_rel)) return *fresh;
    delete fresh;  // another thread made it first
    return *side;
}

const DProps* DItem::StoredProps() const {
    const Side* side = SideBlock();
    return side ? &side->props : nullptr;
}

std::size_t DItem::MemoryBytes() const {
    // An estimate: the inline name bytes count only when the item has inline capacity.
    std::size_t bytes = sizeof(DItem) + (nameCapacity_ > 0 ? nameCapacity_ + 1u : 0u);
    if (const Side* side = SideBlock()) {
        bytes += sizeof(Side) + side->name.capacity() + side->key.capacity();
        for (int i = 0; i < side->props.Count(); ++i)
            bytes += 3 * sizeof(std::string) + std::strlen(side->props.NameAt(i)) + std::strlen(side->props.ValueAt(i));
    }
    if (const EntryRecord* record = record_.load(std::memory_order_acquire)) {
        bytes += sizeof(EntryRecord);
        for (const std::string* text : {&record->name, &record->shortName, &record->extension})
            if (text->capacity() > 15) bytes += text->capacity() + 1;
    }
    return bytes + counters_.MemoryBytes();
}

// ---------------------------------------------------------------------------------------
// Names and keys

std::string_view DItem::NameView() const {
    // Once kNameInSide is set, the name always comes from the side block.
    if (flags_ & kNameInSide) return SideBlock()->name;
    if (nameLength_ == 0) return {};
    return {InlineName(), nameLength_};
}

void DItem::SetName(std::string_view text) {
    // The inline buffer is reused only if the name fits and has never moved to the side block;
    // memmove allows text to point into that same buffer.
    if (!(flags_ & kNameInSide) && text.size() <= nameCapacity_) {
        std::memmove(InlineName(), text.data(), text.size());
        InlineName()[text.size()] = '\0';
        nameLength_ = static_cast<std::uint16_t>(text.size());
        return;
    }
    EnsureSide().name.assign(text);
    flags_ |= kNameInSide;
}

std::string_view DItem::KeyView() const {
    const Side* side = SideBlock();
    return side ? std::string_view(side->key) : std::string_view{};
}

void DItem::SetKey(std::string_view text) {
    // With no side block KeyView is already empty, so an empty key creates nothing.
    if (text.empty() && !SideBlock()) return;
    EnsureSide().key.assign(text);
}

void DItem::UseTreeNames() { flags_ |= kTreeNames; }

void DItem::SetErrorCode(int code) {
    // Codes from 0 to 65535 stay in the compact field; negative or larger codes go to stored
    // "error" and "error.text" instead.
    if (code >= 0 && code <= std::numeric_limits<std::uint16_t>::max()) {
        errorCode_ = static_cast<std::uint16_t>(code);
        return;
    }
    // A code this large never comes from the file-system layer; keep it as it is.
    errorCode_ = 0;
    props.PutLong("error", code);
    props.Put("error.text", ErrorCodeText(code, false));
}

// ---------------------------------------------------------------------------------------
// Record, counters, attachments

EntryRecord& DItem::FullRecord() const {
    // The full record is made lazily even from const code: it starts from totals_ and, with
    // kOwnEntryNames, takes the item's name, short name and extension from NameView. A race is
    // settled by compare_exchange.
    EntryRecord* record = record_.load(std::memory_order_acquire);
    if (record) return *record;
    auto fresh = std::make_unique<EntryRecord>();
    totals_.CopyTo(*fresh);
    if (flags_ & kOwnEntryNames) {
        fresh->name.assign(NameView());
        fresh->shortName = fresh->name;
        fresh->extension = MakeExtension(fresh->name);
    }
    // If another thread installed its record first, the unique_ptr frees this one.
    if (record_.compare_exchange_strong(record, fresh.get(), std::memory_order_acq_rel)) return *fresh.release();
    return *record;  // another reader made it first
}

std::uint32_t DItem::RecordType() const {
    const EntryRecord* record = record_.load(std::memory_order_acquire);
    return record ? record->type : totals_.type;
}

EntryRecord& DItem::EnsureRecord() {
    // Setting kHasRecord before FullRecord makes the new record count as the item's record.
    flags_ |= kHasRecord;
    return FullRecord();
}

void DItem::SetRecord(const EntryRecord& record) {
    flags_ |= kHasRecord;
    // Once a full record exists it is always overwritten in place, never dropped back to totals.
    if (EntryRecord* full = record_.load(std::memory_order_acquire)) {
        *full = record;
        return;
    }
    // Records without texts, and an empty folder's whose texts are its own name, keep only
    // their numbers.
    const bool noTexts = record.name.empty() && record.shortName.empty() && record.extension.empty();
    // Texts count as the item's own when all three follow from its name: an item "Report.PDF"
    // whose record has that name, the same short name and extension "pdf".
    const bool ownNames = !noTexts && record.name == NameView() && record.shortName == record.name &&
                          record.extension == MakeExtension(record.name);
    if (noTexts || ownNames) {
        // In both compact cases no EntryRecord is allocated; kOwnEntryNames rebuilds the texts if
        // FullRecord is ever asked for.
        SetTotals(EntryTotals::Of(record), ownNames);
        return;
    }
    // FullRecord first builds a record from the totals, which the assignment then replaces
    // entirely.
    FullRecord() = record;
}

EntryTotals DItem::Totals() const {
    // Without kHasRecord the totals are empty, whatever totals_ holds.
    if (!HasRecord()) return {};
    const EntryRecord* record = record_.load(std::memory_order_acquire);
    return record ? EntryTotals::Of(*record) : totals_;
}

void DItem::SetTotals(const EntryTotals& totals, bool ownEntryNames) {
    flags_ |= kHasRecord;
    // An existing full record is reset and refilled, so its allocation stays.
    if (EntryRecord* full = record_.load(std::memory_order_acquire)) {
        *full = EntryRecord{};
        totals.CopyTo(*full);
        if (ownEntryNames) {
            full->name.assign(NameView());
            full->shortName = full->name;
            full->extension = MakeExtension(full->name);
        }
        return;
    }
    totals_ = totals;
    if (ownEntryNames) flags_ |= kOwnEntryNames;
    else flags_ &= ~kOwnEntryNames;
}

void DItem::DropRecord() {
    // Flags, compact totals and any full record are all cleared, so the item is left with no
    // record at all.
    flags_ &= ~(kHasRecord | kOwnEntryNames);
    totals_ = {};
    delete record_.exchange(nullptr, std::memory_order_acq_rel);
}

DStatsRec& DItem::EnsureCounters() {
    flags_ |= kHasCounters;
    return counters_;
}

void DItem::DropCounters() {
    flags_ &= ~kHasCounters;
    counters_.Clear();
}

UBaseObject* DItem::Attachment(int slot) const {
    const Side* side = SideBlock();
    // Out-of-range slots and items without a side block give null instead of indexing the array.
    if (!side || slot < 0 || slot >= kAttachmentSlots) return nullptr;
    return side->attachments[static_cast<size_t>(slot)].get();
}

void DItem::SetAttachment(int slot, std::unique_ptr<UBaseObject> object) {
    if (slot < 0 || slot >= kAttachmentSlots) return;
    // Clearing a slot on an item without a side block does nothing and makes no block.
    if (!object && !SideBlock()) return;
    EnsureSide().attachments[static_cast<size_t>(slot)] = std::move(object);
}

void DItem::AddReleaseCallback(std::function<void(DItem*)> callback) {
    EnsureSide().releaseCallbacks.push_back(std::move(callback));
}

// ---------------------------------------------------------------------------------------
// Links

bool DItem::Link(DItem* target, int flags) {
    if (!target || target == this) return false;
    // An item can never become its own descendant (only an item with children can be an
    // ancestor of the target, so new leaves skip the walk up).
    if (first_) {
        for (DItem* p = target; p; p = p->parent_)
            if (p == this) return false;
    }
    // A sibling link needs a target with a parent. All checks run before Unlink, so a refused Link
    // leaves the item where it was.
    if (!(flags & kAsChild) && !target->parent_) return false;
    Unlink();
    if (flags & kAsChild) {
        LinkAsChild(target, (flags & kAtEnd) != 0);
    } else {
        LinkAsSibling(target, flags);
    }
    // Depths are recomputed for the moved item and everything below it.
    UpdateDepths();
    return true;
}

void DItem::LinkAsChild(DItem* parent, bool atEnd) {
    parent_ = parent;
    if (atEnd) {
        prev_ = parent->last_;
        if (prev_) prev_->next_ = this;
        else parent->first_ = this;
        parent->last_ = this;
    } else {
        next_ = parent->first_;
        if (next_) next_->prev_ = this;
        else parent->last_ = this;
        parent->first_ = this;
    }
}

void DItem::LinkAsSibling(DItem* target, int flags) {
    DItem* parent = target->parent_;
    if (flags & kAtEnd) {
        // kAtEnd overrides kBefore and appends the item to the end of the target's parent.
        LinkAsChild(parent, true);
        return;
    }
    parent_ = parent;
    // Without kBefore the item goes right after target; parent->first_ or last_ changes only when
    // it lands at an end.
    if (flags & kBefore) {
        prev_ = target->prev_;
        next_ = target;
        if (prev_) prev_->next_ = this;
        else parent->first_ = this;
        target->prev_ = this;
    } else {
        prev_ = target;
        next_ = target->next_;
        if (next_) next_->prev_ = this;
        else parent->last_ = this;
        target->next_ = this;
    }
}

void DItem::Unlink() {
    if (parent_) {
        // The parent's first_ and last_ are fixed before the siblings are joined, while next_ and
        // prev_ still hold the neighbours.
        if (parent_->first_ == this) parent_->first_ = next_;
        if (parent_->last_ == this) parent_->last_ = prev_;
    }
    if (prev_) prev_->next_ = next_;
    if (next_) next_->prev_ = prev_;
    parent_ = prev_ = next_ = nullptr;
    // A now-detached item gets depth 0 and its subtree is renumbered, unless its depth was already
    // 0.
    if (depth_ != 0) UpdateDepths();
}

void DItem::UpdateDepths() {
    // Depths follow from the item's own depth, so they stay correct below a detached root.
    depth_ = parent_ ? parent_->depth_ + 1 : 0;
    // Iterative pre-order walk of the subtree below this item.
    DItem* node = first_;
    while (node) {
        node->depth_ = node->parent_->depth_ + 1;
        if (node->first_) {
            node = node->first_;
            continue;
        }
        while (node && node != this && !node->next_) node = node->parent_;
        if (!node || node == this) break;
        node = node->next_;
    }
}

// ---------------------------------------------------------------------------------------
// Children and search

DItem* DItem::FindChild(std::string_view childName, int occurrence, bool create) {
    for (DItem* c = first_; c; c = c->next_)
        if (c->NameView() == childName && occurrence-- == 0) return c;
    // With create, a missing match appends a new child, even when earlier matches exist and only a
    // later occurrence was asked for.
    return create ? Create(this, childName, kAppendChild, 0) : nullptr;
}

DItem* DItem::FindChildByKey(std::string_view childKey, int occurrence) const {
    for (DItem* c = first_; c; c = c->next_)
        if (c->KeyView() == childKey && occurrence-- == 0) return c;
    return nullptr;
}

DItem* DItem::FindByKey(std::string_view wanted, int flags) {
    // The item itself is checked first, then its children depth first, then siblings in the chosen
    // direction; siblings are searched with their children only under kSearchChildren and never
    // with their own siblings.
    if (KeyView() == wanted) return this;
    if (flags & kSearchChildren) {
        for (DItem* c = first_; c; c = c->next_) {
            if (DItem* found = c->FindByKey(wanted, kSearchChildren)) return found;
        }
    }
    if (flags & kSearchSiblings) {
        const int childFlags = flags & kSearchChildren;
        for (DItem* s = (flags & kSearchForward) ? next_ : prev_; s;
             s = (flags & kSearchForward) ? s->next_ : s->prev_) {
            if (DItem* found = s->FindByKey(wanted, childFlags)) return found;
        }
    }
    return nullptr;
}

int DItem::CountChildren(bool recursive) const {
    int count = 0;
    for (const DItem* c = first_; c; c = c->next_) {
        ++count;
        // With recursive, the count is of all descendants, not only direct children.
        if (recursive) count += c->CountChildren(true);
    }
    return count;
}

int DItem::Walk(const std::function<void(DItem*)>& visit, bool recursive, const std::atomic<bool>* stop) {
    // Without recursive only this item is visited, and a set stop flag gives 0.
    if (!recursive) {
        if (stop && stop->load()) return 0;
        visit(this);
        return 1;
    }
    // Iterative post-order: descend to the first leaf, visit, move to the next sibling's
    // first leaf or up to the parent.
    int visited = 0;
    DItem* node = this;
    while (node->first_) node = node->first_;
    for (;;) {
        // The stop flag is checked before each visit, and the count visited so far is returned.
        if (stop && stop->load()) return visited;
        DItem* next = nullptr;
        DItem* parent = node->parent_;
        if (node != this) {
            if (node->next_) {
                next = node->next_;
                while (next->first_) next = next->first_;
            } else {
                next = parent;
            }
        }
        visit(node);  // the visitor may not unlink items the walk has yet to reach
        ++visited;
        if (node == this || !next) return visited;
        node = next;
    }
}

void DItem::SortChildren(const std::function<int(const DItem*, const DItem*)>& compare, bool recursive) {
    std::vector<DItem*> children;
    for (DItem* c = first_; c; c = c->next_) children.push_back(c);
    // compare < 0 is used as "less", and stable_sort keeps items that compare equal in their old
    // order.
    std::stable_sort(children.begin(), children.end(),
                     [&](const DItem* a, const DItem* b) { return compare(a, b) < 0; });
    // Only the sibling links change; parent_ and depths stay as they were.
    first_ = last_ = nullptr;
    for (DItem* c : children) {
        c->prev_ = last_;
        c->next_ = nullptr;
        if (last_) last_->next_ = c;
        else first_ = c;
        last_ = c;
    }
    if (recursive)
        for (DItem* c : children) c->SortChildren(compare, true);
}

bool DItem::Swap(DItem* a, DItem* b) {
    // Both items must be direct children of this item; swapping an item with itself is accepted as
    // done.
    if (!a || !b || a->parent_ != this || b->parent_ != this) return false;
    if (a == b) return true;
    std::vector<DItem*> children;
    for (DItem* c = first_; c; c = c->next_) children.push_back(c == a ? b : c == b ? a : c);
    first_ = last_ = nullptr;
    for (DItem* c : children) {
        c->prev_ = last_;
        c->next_ = nullptr;
        if (last_) last_->next_ = c;
        else first_ = c;
        last_ = c;
    }
    return true;
}

DItem* DItem::Clone(const DItem* item, DItem* newParent) {
    if (!item) return nullptr;
    // Name, key, kind and properties are copied, while a record is copied only as present with
    // empty totals. Assign from ItemProps goes through Snapshot, so the copy stores its answered
    // "path", "name" and "base".
    DItem* copy = Create(nullptr, item->NameView());
    copy->SetKey(item->KeyView());
    copy->kind = item->kind;
    copy->props.Assign(item->props);
    if (item->HasRecord()) copy->SetTotals({});
    if (newParent && !copy->Link(newParent, kAppendChild)) {
        delete copy;
        return nullptr;
    }
    // Children are cloned in order and appended, so sibling order is kept; the recursion is one
    // call per level.
    for (const DItem* c = item->first_; c; c = c->next_) Clone(c, copy);
    return copy;
}

// ---------------------------------------------------------------------------------------
// Properties answered from the tree

// An item's "name" as the tree answers it: its own name; a pseudo item's is its folder's;
// the root's is empty. Stored names of the items on the way win.
std::string ItemProps::TreeName(const DItem& item) {
    const DItem* current = &item;
    for (;;) {
        // The starting item's own stored props are skipped here because Lookup checks them before
        // calling TreeName.
        if (current != &item) {
            if (auto stored = StoredValue(current->StoredProps(), "name")) return *stored;
        }
        if (!current->parent_) return {};
        // A pseudo item takes the name of the nearest ancestor that is not a pseudo item.
        if (!current->IsPseudo()) return std::string(current->NameView());
        current = current->parent_;
    }
}

std::optional<std::string> ItemProps::Lookup(std::string_view key) const {
    const DItem& item = Owner();
    // Stored values win, then the error code, then the tree; with no tree-names mode nothing else
    // is answered.
    if (auto stored = StoredValue(item.StoredProps(), key)) return stored;
    if (item.errorCode_ != 0) {
        if (IsErrorKey(key)) return std::to_string(item.errorCode_);
        if (IsErrorTextKey(key)) return ErrorCodeText(item.errorCode_, false);
    }
    if (!item.UsesTreeNames()) return std::nullopt;

    if (IsPathKey(key)) {
        // Up to the item that stores its path (the root), then the names back down.
        std::vector<std::string_view> names;
        const DItem* current = &item;
        std::optional<std::string> path;
        // The climb fails when an item on the way is out of tree-names mode or the root holds no
        // stored path.
        while (!(path = StoredValue(current->StoredProps(), "path"))) {
            if (!current->UsesTreeNames() || !current->parent_) return std::nullopt;
            if (!current->IsPseudo()) names.push_back(current->NameView());
            current = current->parent_;
        }
        // Names are joined from the top down onto the stored path, and pseudo items add none, so a
        // pseudo item has its folder's path.
        for (auto it = names.rbegin(); it != names.rend(); ++it) *path = JoinPath(*path, *it);
        return path;
    }
    if (IsNameKey(key)) return TreeName(item);
    if (IsBaseKey(key)) {
        // The folder's place: a pseudo item has its folder's base.
        const DItem* folder = &item;
        // A pseudo item climbs to its folder, and a stored "base" on any item passed on the way is
        // returned as it is.
        while (folder->IsPseudo() && folder->parent_) {
            folder = folder->parent_;
            if (auto stored = StoredValue(folder->StoredProps(), "base")) return stored;
        }
        // The names of the folder's ancestors below the root, nearest last.
        std::vector<std::string> names;
        std::string base;
        // The root is left out by requiring ancestor->parent_. An ancestor with a stored base ends
        // the climb, and its base plus its name becomes the start.
        for (const DItem* ancestor = folder->parent_; ancestor && ancestor->parent_; ancestor = ancestor->parent_) {
            if (auto stored = StoredValue(ancestor->StoredProps(), "base")) {
                base = JoinPath(*stored, TreeName(*ancestor));
                break;
            }
            names.push_back(TreeName(*ancestor));
        }
        // For an item at R/a/b/c, names holds b then a; reversed, they give the base joined from a
        // then b.
        for (auto it = names.rbegin(); it != names.rend(); ++it) base = JoinPath(base, *it);
        return base;
    }
    return std::nullopt;
}

const char* ItemProps::Get(std::string_view key, const char* def) const {
    const DItem& item = Owner();
    if (const DProps* stored = item.StoredProps()) {
        if (const char* value = stored->Get(key)) return value;
    }
    std::optional<std::string> value = Lookup(key);
    if (!value) return def;
    // An answered value needs a home for its text: it is stored from now on.
    DProps& list = item.EnsureSide().props;
    list.Put(key, *value);
    return list.Get(key, def);
}

std::string ItemProps::GetString(std::string_view key, std::string_view def) const {
    std::optional<std::string> value = Lookup(key);
    // GetString and the numeric getters answer through Lookup without storing anything.
    return value ? std::move(*value) : std::string(def);
}

// The 64-bit value is cast to 32 bits, so a value out of range does not keep its number.
std::int32_t ItemProps::GetInt(std::string_view key) const { return static_cast<std::int32_t>(GetInt64(key, 0)); }

std::int32_t ItemProps::GetInt(std::string_view key, std::int32_t def) const {
    return static_cast<std::int32_t>(GetInt64(key, def));
}

std::int64_t ItemProps::GetInt64(std::string_view key) const { return GetInt64(key, 0); }

std::int64_t ItemProps::GetInt64(std::string_view key, std::int64_t def) const {
    std::optional<std::string> value = Lookup(key);
    return value ? LeadingInt64(*value) : def;
}

double ItemProps::GetDouble(std::string_view key) const { return GetDouble(key, 0.0); }

double ItemProps::GetDouble(std::string_view key, double def) const {
    std::optional<std::string> value = Lookup(key);
    return value ? LeadingDouble(*value) : def;
}

void* ItemProps::GetPointer(std::string_view key, void* def) const {
    std::optional<std::string> value = Lookup(key);
    if (!value) return def;
    // An empty stored text reads as a null pointer.
    return value->empty() ? nullptr : TextToPointer(*value);
}

bool ItemProps::Has(std::string_view key) const {
    const DItem& item = Owner();
    if (const DProps* stored = item.StoredProps(); stored && stored->Has(key)) return true;
    if (item.errorCode_ != 0 && (IsErrorKey(key) || IsErrorTextKey(key))) return true;
    if (!item.UsesTreeNames()) return false;
    // In tree-names mode "name" and "base" can always be answered, and "path" only when a stored
    // path is found before the chain leaves that mode.
    if (IsNameKey(key) || IsBaseKey(key)) return true;
    if (!IsPathKey(key)) return false;
    for (const DItem* current = &item; current; current = current->parent_) {
        if (const DProps* stored = current->StoredProps(); stored && stored->Has("path")) return true;
        if (!current->UsesTreeNames()) return false;
    }
    return false;
}

const char* ItemProps::GetComment(std::string_view key, const char* def) const {
    const DProps* stored = Owner().StoredProps();
    return stored ? stored->GetComment(key, def) : def;
}

DProps ItemProps::Snapshot() const {
    DProps copy;
    if (const DProps* stored = Owner().StoredProps()) copy.Assign(*stored);
    for (std::string_view key : kAnsweredKeys) {
        // Stored values come first and win, and answered keys are added only where nothing is
        // stored.
        if (copy.Has(key)) continue;
        if (std::optional<std::string> value = Lookup(key)) copy.PutString(key, std::move(*value));
    }
    return copy;
}

bool ItemProps::Equals(const DProps& other) const { return Snapshot().Equals(other); }

ItemProps& ItemProps::Put(std::string_view key, std::string_view value, std::string_view comment) {
    // Written values are stored, so from then on they win over what the tree would answer.
    Owner().EnsureSide().props.Put(key, value, comment);
    return *this;
}

ItemProps& ItemProps::PutString(std::string_view key, std::string value, std::string_view comment) {
    Owner().EnsureSide().props.PutString(key, std::move(value), comment);
    return *this;
}

ItemProps& ItemProps::PutLong(std::string_view key, std::int32_t value, std::string_view comment) {
    Owner().EnsureSide().props.PutLong(key, value, comment);
    return *this;
}

ItemProps& ItemProps::PutInt64(std::string_view key, std::int64_t value, std::string_view comment) {
    Owner().EnsureSide().props.PutInt64(key, value, comment);
    return *this;
}

ItemProps& ItemProps::PutDouble(std::string_view key, double value, const char* format, std::string_view comment) {
    Owner().EnsureSide().props.PutDouble(key, value, format, comment);
    return *this;
}

ItemProps& ItemProps::PutPointer(std::string_view key, const void* pointer, std::string_view comment) {
    Owner().EnsureSide().props.PutPointer(key, pointer, comment);
    return *this;
}

bool ItemProps::Set(std::string_view key, std::string_view value, std::string_view comment, bool overwrite) {
    // Has counts answered keys too, so Set without overwrite refuses a key the tree can answer.
    if (!overwrite && Has(key)) return false;
    return Owner().EnsureSide().props.Set(key, value, comment, true);
}

bool ItemProps::SetString(std::string_view key, std::string value, std::string_view comment, bool overwrite) {
    if (!overwrite && Has(key)) return false;
    return Owner().EnsureSide().props.SetString(key, std::move(value), comment, true);
}

int ItemProps::CopyFrom(const SProps* source, int first, int end) {
    return Owner().EnsureSide().props.CopyFrom(source, first, end);
}

int ItemProps::CopyPrefixed(const DProps* source, std::string_view prefix) {
    return Owner().EnsureSide().props.CopyPrefixed(source, prefix);
}

int ItemProps::CopyKeys(const DProps* source, const std::vector<std::string>* names) {
    return Owner().EnsureSide().props.CopyKeys(source, names);
}

// List stores the answered keys first, so a prefix removal reaches them too.
int ItemProps::RemovePrefixed(std::string_view prefix, int n) { return List().RemovePrefixed(prefix, n); }

ItemProps& ItemProps::Assign(const DProps& source) {
    // Clear ends tree-names mode and the error code, so after Assign the item answers only what
    // source held.
    Clear();
    Owner().EnsureSide().props.Assign(source);
    return *this;
}

ItemProps& ItemProps::Assign(const ItemProps& source) {
    if (&source == this) return *this;
    // The self check matters because Clear would otherwise empty source before it is copied.
    return Assign(source.Snapshot());
}

void ItemProps::Reserve(int count) { Owner().EnsureSide().props.Reserve(count); }

void ItemProps::AppendNew(std::initializer_list<std::pair<std::string_view, std::string_view>> entries) {
    Owner().EnsureSide().props.AppendNew(entries);
}

void ItemProps::Clear() {
    DItem& item = Owner();
    // After Clear nothing is answered from the tree or the error code any more.
    item.flags_ &= ~DItem::kTreeNames;
    item.errorCode_ = 0;
    if (DItem::Side* side = item.SideBlock()) side->props.Clear();
}

DProps& ItemProps::List() {
    DItem& item = Owner();
    DProps& list = item.EnsureSide().props;
    for (std::string_view key : kAnsweredKeys) {
        // Each answered key is stored once, with keys already stored left as they are.
        if (list.Has(key)) continue;
        if (std::optional<std::string> value = Lookup(key)) list.PutString(key, std::move(*value));
    }
    // From here on the list holds everything, as a plain list would.
    item.flags_ &= ~DItem::kTreeNames;
    item.errorCode_ = 0;
    return list;
}

// Index-based access needs one plain list, so each of these calls takes the item out of tree-names
// mode for good.
int ItemProps::Count() { return List().Count(); }
int ItemProps::Find(std::string_view key) { return List().Find(key); }
const char* ItemProps::NameAt(int index) { return List().NameAt(index); }
const char* ItemProps::ValueAt(int index) { return List().ValueAt(index); }
bool ItemProps::SetValueAt(int index, std::string_view value) { return List().SetValueAt(index, value); }
bool ItemProps::RemoveAt(int index) { return List().RemoveAt(index); }
