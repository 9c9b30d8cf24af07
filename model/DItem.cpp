#include "DItem.h"

#include <algorithm>
#include <vector>

std::string MakeExtension(const std::string& name) {
    size_t dot = name.rfind('.');
    if (dot == std::string::npos) return {};
    std::string extension = name.substr(dot + 1);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

DItem::DItem(std::string itemName) : name(std::move(itemName)) {}

DItem::~DItem() {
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
    ReleaseData();
}

void DItem::ReleaseData() {
    record_.reset();
    for (auto& attachment : attachments_) attachment.reset();
    std::vector<std::function<void(DItem*)>> callbacks;
    callbacks.swap(releaseCallbacks_);
    for (auto& callback : callbacks) callback(this);
}

DItem* DItem::Create(DItem* parent, std::string_view itemName, int flags, int itemKind) {
    auto* item = new DItem(std::string(itemName));
    item->kind = itemKind;
    if (parent) {
        if (parent->HasRecord()) item->EnsureRecord();
        if (!item->Link(parent, flags)) {
            delete item;
            return nullptr;
        }
    }
    return item;
}

bool DItem::Link(DItem* target, int flags) {
    if (!target || target == this) return false;
    // An item can never become its own descendant (only an item with children can be an
    // ancestor of the target, so new leaves skip the walk up).
    if (first_) {
        for (DItem* p = target; p; p = p->parent_)
            if (p == this) return false;
    }
    if (!(flags & kAsChild) && !target->parent_) return false;
    Unlink();
    if (flags & kAsChild) {
        LinkAsChild(target, (flags & kAtEnd) != 0);
    } else {
        LinkAsSibling(target, flags);
    }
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
        LinkAsChild(parent, true);
        return;
    }
    parent_ = parent;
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
        if (parent_->first_ == this) parent_->first_ = next_;
        if (parent_->last_ == this) parent_->last_ = prev_;
    }
    if (prev_) prev_->next_ = next_;
    if (next_) next_->prev_ = prev_;
    parent_ = prev_ = next_ = nullptr;
    if (depth_ != 0) UpdateDepths();
}

void DItem::UpdateDepths() {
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

DItem* DItem::Delete(DItem* item) {
    delete item;
    return nullptr;
}

EntryRecord& DItem::EnsureRecord() {
    if (!record_) record_.emplace();
    return *record_;
}

void DItem::SetRecord(const EntryRecord& record) {
    EnsureRecord() = record;
}

UBaseObject* DItem::Attachment(int slot) const {
    return (slot >= 0 && slot < kAttachmentSlots) ? attachments_[slot].get() : nullptr;
}

void DItem::SetAttachment(int slot, std::unique_ptr<UBaseObject> object) {
    if (slot >= 0 && slot < kAttachmentSlots) attachments_[slot] = std::move(object);
}

void DItem::AddReleaseCallback(std::function<void(DItem*)> callback) {
    releaseCallbacks_.push_back(std::move(callback));
}

DItem* DItem::FindChild(std::string_view childName, int occurrence, bool create) {
    for (DItem* c = first_; c; c = c->next_)
        if (c->name == childName && occurrence-- == 0) return c;
    return create ? Create(this, childName, kAppendChild, 0) : nullptr;
}

DItem* DItem::FindChildByKey(std::string_view childKey, int occurrence) const {
    for (DItem* c = first_; c; c = c->next_)
        if (c->key == childKey && occurrence-- == 0) return c;
    return nullptr;
}

DItem* DItem::FindByKey(std::string_view wanted, int flags) {
    if (key == wanted) return this;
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
        if (recursive) count += c->CountChildren(true);
    }
    return count;
}

int DItem::Walk(const std::function<void(DItem*)>& visit, bool recursive, const std::atomic<bool>* stop) {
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
    std::stable_sort(children.begin(), children.end(),
                     [&](const DItem* a, const DItem* b) { return compare(a, b) < 0; });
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
    auto* copy = new DItem(item->name);
    copy->key = item->key;
    copy->kind = item->kind;
    copy->props.Assign(item->props);
    if (item->HasRecord()) copy->EnsureRecord();
    if (newParent && !copy->Link(newParent, kAppendChild)) {
        delete copy;
        return nullptr;
    }
    for (const DItem* c = item->first_; c; c = c->next_) Clone(c, copy);
    return copy;
}
