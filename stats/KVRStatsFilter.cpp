// Asking whether one file belongs to a category: the statistics filter of the folder views,
// the category file lists and the duplicate search.
#include <algorithm>

#include "stats/KVRStats.h"

// Answers nullptr at the basic level. A file without an extension belongs to the undefined
// association, but only if scanning already created it, because this const lookup never adds one.
// For any other file it is the association of its extension slot, or nullptr when that extension
// was never classified.
const DItem* KVRStats::AssociationNodeOf(const EntryRecord& file) const {
    if (!extended_) return nullptr;
    if (file.extension.empty()) {
        auto it = associations_.find(UndefinedLabel());
        return it == associations_.end() ? nullptr : it->second.node;
    }
    const ExtensionSlot* slot = FindSlot(file.extension);
    return slot ? slot->association.node : nullptr;
}

// A group matches through recursion over its children. A leaf is judged by the prefix of its key,
// the same way ScanItem counts files into time ranges, size classes, extensions, associations and
// types.
bool KVRStats::MatchFile(const DItem* node, const EntryRecord& file) const {
    if (!node) return false;
    if (node->kind == kCategoryGroup) {
        for (const DItem* child = node->FirstChild(); child; child = child->Next())
            if (MatchFile(child, file)) return true;
        return false;
    }
    const std::string_view key = node->key;
    if (key.starts_with("md.")) {
        const CategoryRange* range = FindRange(timeRanges_, key);
        return range && range->AcceptsTime(file.modified);
    }
    if (key.starts_with("sz.")) {
        const CategoryRange* range = FindRange(sizeRanges_, key);
        return range && range->AcceptsSize(static_cast<std::int64_t>(file.size));
    }
    // Only a leaf matches, and only when the text after "ext." equals the file's extension
    // exactly.
    if (key.starts_with("ext.")) return node->kind == kCategoryLeaf && key.substr(4) == file.extension;
    // An association category holds the files its extensions were counted with.
    if (key.starts_with("ass.")) return AssociationNodeOf(file) == node;
    // Any other key is a file type category (or matches nothing).
    if (temporary_.node == node && FollowsTildeRule(file)) return true;
    // A type category matches when the extension's slot points to a type node with this key. The
    // Temporary node also matches any file that follows the tilde rule.
    const ExtensionSlot* slot = file.extension.empty() ? nullptr : FindSlot(file.extension);
    return slot && slot->type && slot->type.node->key == key;
}

bool KVRStats::FilterFile(std::string_view key, const EntryRecord& file) const {
    return MatchFile(FindCategory(key), file);
}

// Checks the categories in the same order ScanItem counts them. It stops at the first counted node
// whose key is the one asked for, and otherwise collects every counted node for the final search.
bool KVRStats::MarkMatches(const EntryRecord& file, std::string_view key, std::vector<const DItem*>* marks) const {
    std::vector<const DItem*> localMarks;
    std::vector<const DItem*>& marked = marks ? *marks : localMarks;
    marked.clear();
    // Each category the file is counted in: answer at once when it is the asked one.
    auto reached = [&](const DItem* node) {
        if (!node) return false;
        if (node->key == key) return true;
        marked.push_back(node);
        return false;
    };
    for (const CategoryRange& range : timeRanges_)
        if (range.AcceptsTime(file.modified) && reached(range.node)) return true;
    for (const CategoryRange& range : sizeRanges_)
        if (range.AcceptsSize(static_cast<std::int64_t>(file.size)) && reached(range.node)) return true;
    const ExtensionSlot* slot = file.extension.empty() ? nullptr : FindSlot(file.extension);
    if (slot && reached(slot->type.node)) return true;
    // The Temporary node is only collected here, with no early answer, so an asked Temporary key
    // is found by the search below.
    if (temporary_ && FollowsTildeRule(file)) marked.push_back(temporary_.node);
    if (extended_) {
        if (slot && reached(slot->extension.node)) return true;
        if (reached(AssociationNodeOf(file))) return true;
    }

    // A leaf key is answered by whether its node was collected. A group key, such as a whole
    // branch, is answered by whether any collected node has it as an ancestor.
    const DItem* asked = FindCategory(key);
    if (!asked) return false;
    if (asked->kind != kCategoryGroup) return std::find(marked.begin(), marked.end(), asked) != marked.end();
    for (const DItem* node : marked)
        for (const DItem* parent = node->Parent(); parent; parent = parent->Parent())
            if (parent == asked) return true;
    return false;
}
