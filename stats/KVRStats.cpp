// Building, copying and preparing the category tree, and the lookups over it.
#include "KVRStats.h"

#include <array>

#include "core/Format.h"
#include "core/Language.h"
#include "stats/CategoryPalette.h"
#include "stats/TimeRanges.h"

namespace {

constexpr std::string_view kRootTitle = "Embedded Stats";
constexpr std::string_view kLanguageSection = "stats";

struct SizeClass {
    std::string_view key;
    std::int64_t lower;
    std::int64_t lowerMode;
    std::int64_t upper;
    std::int64_t upperMode;
};

// Every non-empty file is in exactly one class: each class starts where the previous ends.
constexpr std::int64_t kMiB = 1024 * 1024;
// Example: 0 bytes matches only sz.null, where lower must be exactly 0. 1 byte is sz.small (above
// 0, below 5 MiB). Exactly 5 MiB (5242880) is sz.medium, because its lower bound is "at least".
// 500 MiB and more is sz.extra, which has no upper bound.
constexpr SizeClass kSizeClasses[] = {
    {"sz.null", 0, CategoryRange::kExactly, CategoryRange::kNoSizeBound, 0},
    {"sz.small", 0, CategoryRange::kAbove, 5 * kMiB, CategoryRange::kBelow},
    {"sz.medium", 5 * kMiB, CategoryRange::kAtLeast, 50 * kMiB, CategoryRange::kBelow},
    {"sz.large", 50 * kMiB, CategoryRange::kAtLeast, 500 * kMiB, CategoryRange::kBelow},
    {"sz.extra", 500 * kMiB, CategoryRange::kAtLeast, CategoryRange::kNoSizeBound, 0},
};

// Description texts of the time categories, in the order of kTimeKeys.
struct TimeDescription {
    std::string_view languageKey;
    std::string_view builtInDefault;
};
// Indexed by TimeKeyIndex, so this array must stay in kTimeKeys order, with one entry per key.
constexpr TimeDescription kTimeDescriptions[] = {
    {"desc.time.mo", "Changes since %s"},       {"desc.time.mo.lawe", "Changes since %s"},
    {"desc.time.mo.cuwe", "Changes since %s"},  {"desc.time.mo.cuda", "Modified today (%s)"},
    {"desc.time.year", "Modified after %s"},    {"desc.time.2years", "Modified after %s"},
    {"desc.time.old", "Modified before %s"},
};

// Answers -1 for a key that is not a time key. PrepareRanges skips such ranges.
int TimeKeyIndex(std::string_view key) {
    for (size_t i = 0; i < std::size(kTimeKeys); ++i)
        if (NamesEqual(kTimeKeys[i], key)) return static_cast<int>(i);
    return -1;
}

}  // namespace

KVRStats::KVRStats() = default;

KVRStats::~KVRStats() = default;

std::intptr_t KVRStats::OnCommand(std::string_view command, DProps* props) {
    // "filter.file" is handled here and needs a tree, props and a "kvrx" record. All other
    // commands go to the base dispatcher.
    if (command == "filter.file") {
        if (!root_ || !props) return 0;
        auto* file = static_cast<const EntryRecord*>(props->GetPointer("kvrx"));
        if (!file) return 0;
        return FilterFile(props->GetString("filter.id"), *file) ? 1 : 0;
    }
    return KVRRules::OnCommand(command, props);
}

bool KVRStats::Prepare() {
    // Recomputes the time ranges from the current local time each time a scan is prepared.
    return PrepareRanges();
}

// Unlike the base, which only frees the tree, this drops every index and range that points into
// the tree.
void KVRStats::Detach() {
    Clear();
}

void KVRStats::Reset() {
    KVRRules::Reset();
    selected_ = nullptr;
}

bool KVRStats::ScanEnter() {
    return KVRRules::ScanEnter();
}

// Freeing root_ leaves every cached node pointer dangling, so the ranges, maps, refs and branches
// are reset in the same step. The language texts, state_, association source and colour store are
// left as they are.
void KVRStats::Clear() {
    selected_ = nullptr;
    root_.reset();
    extended_ = false;
    timeRanges_.clear();
    sizeRanges_.clear();
    extensions_.clear();
    associations_.clear();
    nodesByKey_.clear();
    temporary_ = {};
    associationBranch_ = nullptr;
    extensionBranch_ = nullptr;
    branchesNeedSorting_ = false;
}

std::string KVRStats::LanguageText(std::string_view key, std::string_view builtInDefault) const {
    std::string text = language_.GetString(key);
    // An empty language text falls back to the compiled default, so a language cannot blank out a
    // title.
    return text.empty() ? std::string(builtInDefault) : text;
}

DItem* KVRStats::AddBuiltInNode(const BuiltInCategory& category, DItem* parent) {
    // DItem::Create may return null, and the caller treats that as a failed build.
    DItem* node = DItem::Create(parent, LanguageText(category.lookup, category.title), DItem::kAppendChild,
                                category.kind);
    if (!node) return nullptr;
    node->key = std::string(category.key);
    // Only non-leaf nodes get a "type" property. Leaves are told apart by having none.
    if (category.kind != kCategoryLeaf)
        node->props.Put("type", std::to_string(category.kind), CategoryKindLabel(category.kind));
    if (!category.description.empty())
        node->props.Put("desc", LanguageText("desc." + std::string(category.lookup), category.description));
    if (category.hue >= 0) node->props.PutInt64("color", CategoryColour(category.hue, category.shade));
    return node;
}

// Builds the tree from the built-in table in order and fails as a whole, leaving the object
// cleared, when a node cannot be created or a parent is missing. Entries marked extendedOnly are
// skipped without extended. A child of a skipped entry would then find no parent, unless it is
// skipped too.
bool KVRStats::BuildCategories(bool extended) {
    Clear();
    LoadSection(kLanguageSection, language_);
    extended_ = extended;
    root_ = std::make_unique<DItem>(std::string(kRootTitle));

    // Nodes built so far, in creation order. parentOf searches them linearly, which only finds
    // parents created earlier.
    std::vector<std::pair<std::string_view, DItem*>> byLookup;
    auto parentOf = [&](std::string_view lookup) -> DItem* {
        if (lookup.empty()) return root_.get();
        for (const auto& [name, node] : byLookup)
            if (name == lookup) return node;
        return nullptr;
    };
    for (const BuiltInCategory& category : BuiltInCategories()) {
        if (category.extendedOnly && !extended) continue;
        DItem* parent = parentOf(category.parentLookup);
        DItem* node = parent ? AddBuiltInNode(category, parent) : nullptr;
        if (!node) {
            Clear();
            return false;
        }
        byLookup.emplace_back(category.lookup, node);
    }

    // Must come before the range loops, because FindCategory reads the index that IndexTree fills.
    IndexTree();
    // Time ranges get only key, node and id here, with all bounds 0. AcceptsTime treats a 0 bound
    // as no bound, so until PrepareRanges runs, every known time would match every time range.
    for (std::string_view key : kTimeKeys) {
        CategoryRange range;
        range.key = std::string(key);
        range.node = FindCategory(key);
        range.id = CategoryKeys::Intern(key);
        timeRanges_.push_back(range);
    }
    // Size ranges are complete at build time, because their bounds do not depend on the date.
    for (const SizeClass& sizeClass : kSizeClasses) {
        CategoryRange range{sizeClass.lower, sizeClass.lowerMode, sizeClass.upper, sizeClass.upperMode,
                            FindCategory(sizeClass.key), std::string(sizeClass.key),
                            CategoryKeys::Intern(sizeClass.key)};
        sizeRanges_.push_back(range);
    }
    // The labels that stand in for application names exist only with the extended section.
    for (const char* label : {"system", "undefined"}) state_.RemoveAt(state_.Find(label));
    if (extended) {
        state_.Put("system", LanguageText("assoc.system", "System files"));
        state_.Put("undefined", LanguageText("assoc.undefined", "Undefined association"));
    }
    return true;
}

bool KVRStats::PrepareRanges() {
    return PrepareRanges(CurrentLocalFileTime(), FirstDayOfWeek());
}

bool KVRStats::PrepareRanges(FileTime now, int firstDayOfWeek) {
    if (!root_) return false;
    const TimeRangeStarts starts = ComputeTimeRangeStarts(now, firstDayOfWeek);
    // Starts in the order of kTimeKeys; old files end where the last two years begin.
    const std::array<FileTime, std::size(kTimeKeys)> startOf = {
        starts.lastMonth, starts.lastWeek, starts.currentWeek, starts.today,
        starts.lastYear,  starts.twoYears, starts.twoYears,
    };
    // The last time key, "md.old", is the only range bounded above by its start.
    constexpr int kOldIndex = static_cast<int>(std::size(kTimeKeys)) - 1;
    for (CategoryRange& range : timeRanges_) {
        const int index = TimeKeyIndex(range.key);
        // Skips ranges whose key is not a time key, for example ones copied from another object.
        if (index < 0) continue;
        const FileTime start = startOf[static_cast<size_t>(index)];
        const TimeDescription& description = kTimeDescriptions[index];
        if (range.node) {
            const std::string text = LanguageText(description.languageKey, description.builtInDefault);
            const std::string date = FormatValue(valuekind::kDate, start);
            // Each time node's description shows its start date. For "md.old" that is the start of
            // the last two years.
            range.node->props.Put("desc", FormatLang(text, description.builtInDefault, {date}));
        }
        if (index == kOldIndex) {
            // Old files are those changed before the last two years began, so the two
            // categories never share a file.
            range.lower = 0;
            // A lower bound of 0 is no bound, so every known time before the start matches.
            range.lowerMode = CategoryRange::kAtLeast;
            range.upper = start;
            range.upperMode = CategoryRange::kBelow;
        } else if (start != 0) {
            range.lower = start;
            range.lowerMode = CategoryRange::kAtLeast;
            range.upper = starts.end;
            range.upperMode = CategoryRange::kBelow;
        }
    }
    return true;
}

bool KVRStats::CloneStatistics(const KVRStats* source) {
    // Cloning onto itself only reports whether a tree exists.
    if (source == this) return root_ != nullptr;
    // A missing or empty source leads to a fresh non-extended build with ranges for the current
    // time.
    if (!source || !source->root_) {
        if (!BuildCategories(false)) return false;
        return PrepareRanges();
    }
    // Clears first, so if the clone fails the object is left empty and answers false.
    Clear();
    root_.reset(DItem::Clone(source->root_.get(), nullptr));
    if (!root_) return false;
    extended_ = source->extended_;
    language_.Assign(source->language_);
    state_.Assign(source->state_);
    associationSource_ = source->associationSource_;
    colourStore_ = source->colourStore_;
    IndexTree();
    timeRanges_ = source->timeRanges_;
    sizeRanges_ = source->sizeRanges_;
    // The copied ranges still point into the source's tree. They are pointed again at the cloned
    // nodes by key.
    for (CategoryRange& range : timeRanges_) range.node = FindCategory(range.key);
    for (CategoryRange& range : sizeRanges_) range.node = FindCategory(range.key);
    branchesNeedSorting_ = source->branchesNeedSorting_;
    return true;
}

void KVRStats::SetAssociationSource(IAssociationSource* source) {
    // Stored as given. Clear leaves it in place, and CloneStatistics copies it from the source.
    associationSource_ = source;
}

void KVRStats::SetColourStore(DProps* colours) {
    colourStore_ = colours;
}

CategoryRef KVRStats::RefOf(DItem* node) const {
    // A null node gives an empty ref, which IndexTree skips.
    if (!node) return {};
    return CategoryRef{node, CategoryKeys::Intern(node->key)};
}

void KVRStats::IndexNode(DItem* node) {
    // Depth-first from the given node. When a key repeats, emplace keeps the first node met.
    if (!node->key.empty()) nodesByKey_.emplace(node->key, node);
    for (DItem* child = node->FirstChild(); child; child = child->Next()) IndexNode(child);
}

void KVRStats::IndexTree() {
    // Rebuilds all three lookup maps from scratch, so it can run again after the tree changes.
    extensions_.clear();
    associations_.clear();
    nodesByKey_.clear();
    if (!root_) return;
    IndexNode(root_.get());

    // The type map, from the built-in lists; an extension listed twice keeps the later entry.
    for (const BuiltInCategory& category : BuiltInCategories()) {
        if (category.extensions.empty()) continue;
        const CategoryRef ref = RefOf(FindCategory(category.key));
        // Skips categories whose node is not in the tree.
        if (!ref) continue;
        for (const std::string& extension : SplitExtensionList(category.extensions)) extensions_[extension].type = ref;
    }
    temporary_ = RefOf(FindCategory(kTemporaryKey));

    DItem* associations = FindCategory(kAssociationsKey);
    DItem* extensions = FindCategory(kExtensionsKey);
    // Only nodes whose kind is branch become branches. Without extended statistics these nodes are
    // not built, and both stay null.
    associationBranch_ = associations && associations->kind == kCategoryBranch ? associations : nullptr;
    extensionBranch_ = extensions && extensions->kind == kCategoryBranch ? extensions : nullptr;
    if (associationBranch_) {
        for (DItem* node = associationBranch_->FirstChild(); node; node = node->Next())
            associations_.emplace(node->name, RefOf(node));
    }
    if (extensionBranch_) {
        for (DItem* node = extensionBranch_->FirstChild(); node; node = node->Next()) {
            // Keys of 4 bytes or fewer are skipped. Otherwise the first 4 bytes are dropped, so a
            // 7-byte key gives a 3-byte extension. This slot may already hold a type from the
            // built-in lists, and the extension and association refs are added beside it.
            if (node->key.size() <= 4) continue;
            ExtensionSlot& slot = extensions_[node->key.substr(4)];
            slot.extension = RefOf(node);
            // Links the extension to the association node named by its "assoc" property. An
            // unknown name leaves the slot's association empty.
            auto association = associations_.find(node->props.GetString("assoc"));
            if (association != associations_.end()) slot.association = association->second;
        }
    }
}

DItem* KVRStats::FindCategory(std::string_view key) const {
    auto it = nodesByKey_.find(key);
    return it == nodesByKey_.end() ? nullptr : it->second;
}

KVRStats::ExtensionSlot* KVRStats::FindSlot(std::string_view extension) {
    auto it = extensions_.find(extension);
    return it == extensions_.end() ? nullptr : &it->second;
}

const KVRStats::ExtensionSlot* KVRStats::FindSlot(std::string_view extension) const {
    auto it = extensions_.find(extension);
    return it == extensions_.end() ? nullptr : &it->second;
}

// Null for an extension with no slot or with no type category.
DItem* KVRStats::TypeCategory(std::string_view extension) const {
    const ExtensionSlot* slot = FindSlot(extension);
    return slot ? slot->type.node : nullptr;
}

DItem* KVRStats::ExtensionCategory(std::string_view extension) const {
    const ExtensionSlot* slot = FindSlot(extension);
    return slot ? slot->extension.node : nullptr;
}

// Null when no association node has that name.
DItem* KVRStats::AssociationCategory(std::string_view applicationName) const {
    auto it = associations_.find(applicationName);
    return it == associations_.end() ? nullptr : it->second.node;
}

// Set only by an extended build. Otherwise it reads an entry that BuildCategories removed.
std::string KVRStats::SystemLabel() const {
    return state_.GetString("system");
}

std::string KVRStats::UndefinedLabel() const {
    return state_.GetString("undefined");
}

const CategoryRange* KVRStats::FindRange(const std::vector<CategoryRange>& ranges, std::string_view key) const {
    // Returns the first range whose key matches, or null when none does.
    for (const CategoryRange& range : ranges)
        if (NamesEqual(range.key, key)) return &range;
    return nullptr;
}
