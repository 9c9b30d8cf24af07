// Classifying scanned files, the categories created while scanning, and taking over those
// another statistics object created.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/Language.h"
#include "core/NameHash.h"
#include "core/TextUtil.h"
#include "stats/CategoryPalette.h"
#include "stats/KVRStats.h"

namespace {

// Extensions whose files belong to the operating system rather than to an application.
constexpr std::string_view kSystemExtensions[] = {"exe", "dll", "bat", "sys", "drv",
                                                   "lib", "scr", "cmd", "com", "msc"};

// An association description stops growing at this length and ends in "..." instead.
constexpr size_t kDescriptionLimit = 77;

// The name's hash is cut to 32 bits and made positive, giving "ass." plus decimal digits. Names
// whose hashes match, or differ only in sign, share one key. Widening to long long before llabs
// keeps INT32_MIN from overflowing.
std::string AssociationKey(std::string_view applicationName) {
    const auto hash = static_cast<std::int32_t>(NameHash(applicationName));
    return "ass." + std::to_string(std::llabs(static_cast<long long>(hash)));
}

// Case-insensitive order of titles, for the dynamic branches.
int CompareTitles(const DItem* a, const DItem* b) {
    // Only ASCII letters are lowered, and other bytes compare by unsigned value. When one title is
    // a prefix of the other, the shorter sorts first, so "Word" comes before "WordPad".
    const std::string& x = a->name;
    const std::string& y = b->name;
    const size_t n = std::min(x.size(), y.size());
    for (size_t i = 0; i < n; ++i) {
        auto lower = [](char c) { return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
        const unsigned char cx = lower(x[i]);
        const unsigned char cy = lower(y[i]);
        if (cx != cy) return cx < cy ? -1 : 1;
    }
    return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

}  // namespace

// Either rule is enough: "~lock.docx" follows it by its name, and "report.bak~" by the last
// character of its extension.
bool KVRStats::FollowsTildeRule(const EntryRecord& file) {
    const std::string& extension = file.extension;
    return (!file.name.empty() && file.name.front() == '~') ||
           (!extension.empty() && (extension.front() == '~' || extension.back() == '~'));
}

// The count is reset before the early return, so LastCountedCategories is empty for a rejected
// file. Otherwise it shows exactly the ids counted for this file.
bool KVRStats::ScanItem(DItem* folder, const EntryRecord& file, std::string_view folderPath) {
    lastCategoryCount_ = 0;
    if (!root_ || !folder) return false;
    const auto size = static_cast<std::int64_t>(file.size);
    const std::int64_t time = file.modified;
    // The categories of the file are gathered first and counted in one pass.
    std::array<CategoryId, kMaxCategoriesPerFile>& ids = lastCategories_;
    size_t& count = lastCategoryCount_;
    count = 0;
    auto add = [&](CategoryId id) {
        // Ids beyond the array are dropped, but kMaxCategoriesPerFile allows one per
        // classification step.
        if (count < ids.size()) ids[count++] = id;
    };

    for (const CategoryRange& range : timeRanges_)
        if (range.AcceptsTime(time)) add(range.id);
    for (const CategoryRange& range : sizeRanges_)
        if (range.AcceptsSize(size)) add(range.id);

    const ExtensionSlot* slot = file.extension.empty() ? nullptr : FindSlot(file.extension);
    bool countedAsTemporary = false;
    if (slot && slot->type) {
        add(slot->type.id);
        // When the extension's type is Temporary itself, the tilde rule below must not add
        // Temporary a second time.
        countedAsTemporary = slot->type.node == temporary_.node;
    }
    // A "~" in front of the name or at either end of the extension marks a temporary file
    // whatever its type; a file is counted once in Temporary files even when both rules hold.
    if (temporary_ && !countedAsTemporary && FollowsTildeRule(file)) add(temporary_.id);

    if (extended_) {
        CategoryRef association;
        if (file.extension.empty()) {
            association = UndefinedAssociation();
        } else {
            // An extension seen for the first time at the extended level gets its category now,
            // even when its slot already carries a type. The pointer stays valid because elements
            // of an unordered_map keep their address when others are inserted.
            if (!slot || !slot->extension) slot = &AddExtensionCategory(file, folderPath);
            if (slot->extension) add(slot->extension.id);
            association = slot->association;
        }
        // The association stays empty when no application name or undefined label could be found.
        if (association) add(association.id);
    }
    // Every category of the file is counted in one call with the same size and time.
    folder->EnsureCounters().AddFile(std::span(ids.data(), count), size, time);
    return true;
}

// operator[] creates the slot even when no node can be made. Such a slot keeps an empty extension
// reference, so ScanItem comes back here for every later file with that extension.
const KVRStats::ExtensionSlot& KVRStats::AddExtensionCategory(const EntryRecord& file, std::string_view folderPath) {
    const std::string& extension = file.extension;
    ExtensionSlot& slot = extensions_[extension];
    if (!extensionBranch_) return slot;
    DItem* node = DItem::Create(extensionBranch_, extension, DItem::kAppendChild, kCategoryLeaf);
    if (!node) return slot;
    node->key = "ext." + extension;
    node->props.Put("display", LanguageText("exten.item", "extension") + " '" + extension + "'");
    node->props.Put("desc", ExtensionDescription(file));
    const std::string application(TrimBlanks(FileAssociation(folderPath, file)));
    node->props.Put("assoc", application);
    nodesByKey_.emplace(node->key, node);
    slot.extension = RefOf(node);
    // A blank application name leaves the extension without an association.
    if (!application.empty()) slot.association = AssociationFor(application, extension);
    branchesNeedSorting_ = true;
    return slot;
}

// An application already known gains the new extension in its texts instead of getting a second
// category.
CategoryRef KVRStats::AssociationFor(std::string_view applicationName, std::string_view newExtension) {
    auto it = associations_.find(applicationName);
    if (it != associations_.end()) {
        ExtendAssociationTexts(it->second.node, newExtension);
        return it->second;
    }
    return AddAssociationCategory(applicationName, newExtension);
}

// This category is created on first use with no extension, so its "desc" is just "*." and its
// "list" is empty.
CategoryRef KVRStats::UndefinedAssociation() {
    const std::string label = UndefinedLabel();
    if (label.empty()) return {};
    auto it = associations_.find(label);
    if (it != associations_.end()) return it->second;
    return AddAssociationCategory(label, "");
}

// The key comes from the hash, so the application name itself stays in associations_. When emplace
// meets an existing name or key, it keeps the entry already there.
CategoryRef KVRStats::AddAssociationCategory(std::string_view applicationName, std::string_view extension) {
    if (!associationBranch_) return {};
    DItem* node = DItem::Create(associationBranch_, applicationName, DItem::kAppendChild, kCategoryLeaf);
    if (!node) return {};
    node->key = AssociationKey(applicationName);
    node->props.Put("desc", "*." + std::string(extension));
    node->props.Put("list", extension);
    const CategoryRef ref = RefOf(node);
    associations_.emplace(std::string(applicationName), ref);
    nodesByKey_.emplace(node->key, node);
    branchesNeedSorting_ = true;
    return ref;
}

// Starting from "*.doc", adding "rtf" gives "*.doc, *.rtf". Once the description reaches 77
// characters, "..." is appended once, and the final '.' check stops it from growing again. The
// "list" always receives every extension, joined by " | ".
void KVRStats::ExtendAssociationTexts(DItem* association, std::string_view extension) {
    std::string description = association->props.GetString("desc");
    if (description.size() < kDescriptionLimit) {
        if (!description.empty()) description += ", ";
        description += "*.";
        description += extension;
    } else if (description.back() != '.') {
        description += "...";
    }
    association->props.Put("desc", description);
    std::string list = association->props.GetString("list");
    if (!list.empty()) list += " | ";
    list += extension;
    association->props.Put("list", list);
}

// System extensions are named by the system label before any source is asked. The source receives
// the file's full path as well as its extension.
std::string KVRStats::FileAssociation(std::string_view folderPath, const EntryRecord& file) const {
    const std::string& extension = file.extension;
    if (extension.empty()) return {};
    for (std::string_view system : kSystemExtensions)
        if (NamesEqual(system, extension)) return SystemLabel();
    IAssociationSource& source = associationSource_ ? *associationSource_ : DesktopAssociations();
    std::string application = source.ApplicationName(JoinPath(folderPath, file.name), extension);
    return application.empty() ? UndefinedLabel() : application;
}

std::string KVRStats::ExtensionDescription(const EntryRecord& file) const {
    if (file.extension.empty()) return {};
    IAssociationSource& source = associationSource_ ? *associationSource_ : DesktopAssociations();
    std::string description = source.DocumentTypeName(file.extension);
    return description.empty() ? UndefinedLabel() : description;
}

// --- Taking over another object's dynamic categories ---

void KVRStats::MergeDynamicCategories(KVRStats& other) {
    // The children are gathered first because Link moves a node out of the other object's branch,
    // which would break walking its siblings.
    if (&other == this || !extensionBranch_ || !associationBranch_) return;
    DProps& colours = colourStore_ ? *colourStore_ : GlobalSettings();

    std::vector<DItem*> extensionNodes;
    if (other.extensionBranch_)
        for (DItem* node = other.extensionBranch_->FirstChild(); node; node = node->Next()) extensionNodes.push_back(node);
    std::vector<DItem*> associationNodes;
    if (other.associationBranch_)
        for (DItem* node = other.associationBranch_->FirstChild(); node; node = node->Next())
            associationNodes.push_back(node);

    std::vector<DItem*> movedExtensions;
    for (DItem* node : extensionNodes) {
        // Extensions already known here stay behind in the other object, and so do keys with
        // nothing after "ext.".
        if (FindCategory(node->key) || node->key.size() <= 4) continue;
        node->Link(extensionBranch_, DItem::kAppendChild);
        nodesByKey_.emplace(node->key, node);
        // operator[] keeps any type reference the slot already has here.
        extensions_[node->key.substr(4)].extension = RefOf(node);
        movedExtensions.push_back(node);
    }
    // Every incoming association goes through here. One whose application is already known only
    // adds its extensions to this object's node and stays in the other tree.
    for (DItem* node : associationNodes) TakeAssociationNode(node, colours);
    // The extensions that came over now point at this object's association categories.
    for (DItem* node : movedExtensions) {
        auto association = associations_.find(node->props.GetString("assoc"));
        if (association != associations_.end()) extensions_[node->key.substr(4)].association = association->second;
    }

    // Reindexing makes the other object's lookups forget the nodes that were linked out of its
    // tree.
    other.IndexTree();  // forget the nodes that moved out
    if (!movedExtensions.empty() || !associationNodes.empty()) branchesNeedSorting_ = true;
    SortDynamicBranches();
}

void KVRStats::TakeAssociationNode(DItem* node, DProps& colours) {
    // A colour is settled before the lookup, so even a node that only merges texts is given a
    // colour remembered under its name.
    if (!node->props.Has("color")) node->props.PutInt64("color", RememberedAssociationColour(node->name, colours));
    auto existing = associations_.find(node->name);
    if (existing == associations_.end()) {
        node->Link(associationBranch_, DItem::kAppendChild);
        associations_.emplace(node->name, RefOf(node));
        nodesByKey_.emplace(node->key, node);
        return;
    }
    DItem* mine = existing->second.node;
    if (!mine->props.Has("color")) mine->props.Put("color", node->props.GetString("color"));
    // Extensions seen by both objects are listed once.
    const std::vector<std::string> known = SplitExtensionList(mine->props.GetString("list"));
    for (const std::string& extension : SplitExtensionList(node->props.GetString("list"))) {
        if (std::find(known.begin(), known.end(), extension) == known.end())
            ExtendAssociationTexts(mine, extension);
    }
}

// The lock makes the check, the counter read and both writes one step on the shared store. For
// example, counter 3 gives AssociationColour(3) and is saved as 4.
std::uint32_t KVRStats::RememberedAssociationColour(std::string_view applicationName, DProps& colours) {
    // One application keeps one colour across reports; new ones take the next table entry.
    DAutoLock guard(colours.LockObject());
    const std::string name = "assoc." + std::string(applicationName);
    if (colours.Has(name)) return static_cast<std::uint32_t>(colours.GetInt64(name));
    const std::int64_t counter = colours.GetInt64("assoc");
    const std::uint32_t colour = AssociationColour(counter);
    colours.PutInt64("assoc", counter + 1);
    colours.PutInt64(name, colour);
    return colour;
}

// Sorting runs only after the dynamic branches changed, and the flag is cleared so an unchanged
// tree is not sorted again.
void KVRStats::SortDynamicBranches() {
    if (!branchesNeedSorting_) return;
    if (associationBranch_) associationBranch_->SortChildren(CompareTitles);
    if (extensionBranch_) extensionBranch_->SortChildren(CompareTitles);
    branchesNeedSorting_ = false;
}
