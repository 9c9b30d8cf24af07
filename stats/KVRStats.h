#pragma once
// The statistics of a report: the category tree that classifies every scanned file by
// modification time, file type, size class and (extended level) extension and associated
// application, the counting of files into folder counters, and everything the views ask of
// those counters.
//
// Each report, each folder scan task and each view that fills values owns its own object;
// one object is used by one thread at a time. Counters live in the report's folder items
// (DStatsRec), not here, so any object built at the same level can read them.
//
// Typical use by a scan task:
//     KVRStats stats;
//     stats.BuildCategories(extended);
//     stats.PrepareRanges();
//     for every file: stats.ScanItem(folderItem, record, folderPath);
//     when subtasks are done: stats.MergeDynamicCategories(child.stats);
//                             stats.MergeSubfolders(folderItem, false);
#include <array>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/FileTime.h"
#include "stats/AssociationSource.h"
#include "stats/CategoryKeys.h"
#include "stats/CategoryRange.h"
#include "stats/CategoryTable.h"
#include "stats/DStatsRec.h"
#include "stats/KVRRules.h"

// A category node together with the id its counters are kept under.
struct CategoryRef {
    DItem* node = nullptr;
    CategoryId id = 0;
    explicit operator bool() const { return node != nullptr; }
};

// The values of one category in one folder.
struct CategoryFolderValues {
    std::int64_t files = 0;  // in the folder and its subfolders
    std::int64_t size = 0;
    std::int64_t time = 0;
    std::int64_t ownFiles = 0;  // directly in the folder
    std::int64_t ownSize = 0;
    std::int64_t ownTime = 0;
};

class KVRStats : public KVRRules {
public:
    KVRStats();
    ~KVRStats() override;

    // Adds "filter.file" ("filter.id" = a category key, "kvrx" = a file record) to the scan
    // commands: answers 1 when the file belongs to the category.
    std::intptr_t OnCommand(std::string_view command, DProps* props) override;
    // Computes the time ranges for now.
    bool Prepare() override;
    void Detach() override;
    // Also forgets the selected category.
    void Reset() override;
    bool ScanEnter() override;
    bool ScanItem(DItem* folder, const EntryRecord& file, std::string_view folderPath) override;
    std::span<const CategoryId> LastCountedCategories() const override {
        return std::span(lastCategories_.data(), lastCategoryCount_);
    }

    // --- Building ---

    // Builds the category tree (titles from the language section "stats"), the type map and
    // the range records; with extended the Extensions and Associations branches too. The time
    // ranges stay open until PrepareRanges.
    bool BuildCategories(bool extended);
    // Sets the time ranges and their descriptions from the local date and time; false
    // without a tree.
    bool PrepareRanges();
    // The same for a given local time and first day of the week (0 = Sunday .. 6).
    bool PrepareRanges(FileTime now, int firstDayOfWeek);
    // Without a source: a fresh basic tree with prepared ranges. Otherwise a deep copy of the
    // source's tree, maps and ranges; the selected category is cleared.
    bool CloneStatistics(const KVRStats* source);
    // Takes over the extension and association categories another object created while
    // scanning (a finished subfolder task's); they move out of the other object. Association
    // categories coming in without a colour get one remembered in the colour store.
    void MergeDynamicCategories(KVRStats& other);

    // Where association and document type names come from (default: the desktop's).
    void SetAssociationSource(IAssociationSource* source);
    // Where association colours and their counter "assoc" are kept (default: the
    // application settings). Not owned.
    void SetColourStore(DProps* colours);

    // --- The tree ---

    bool Extended() const { return extended_; }
    DItem* FindCategory(std::string_view key) const;
    DItem* TypeCategory(std::string_view extension) const;
    DItem* ExtensionCategory(std::string_view extension) const;
    DItem* AssociationCategory(std::string_view applicationName) const;
    const std::vector<CategoryRange>& TimeRanges() const { return timeRanges_; }
    const std::vector<CategoryRange>& SizeRanges() const { return sizeRanges_; }
    // The labels used as application names (extended level only).
    std::string SystemLabel() const;
    std::string UndefinedLabel() const;

    // The category last selected in the statistics view; a plain reference into the tree.
    void SetSelectedCategory(DItem* node) { selected_ = node; }
    DItem* SelectedCategory() const { return selected_; }

    // --- Filters ---

    // Whether the file belongs to the category node (a group: to any of its children).
    bool MatchFile(const DItem* node, const EntryRecord& file) const;
    // MatchFile on the category with that key; false for an unknown key.
    bool FilterFile(std::string_view key, const EntryRecord& file) const;
    // Whether the file belongs to the category with that key, by the rules of counting.
    // When marks is given it receives the categories the file was found in on the way
    // (answering early stops collecting). Writes nothing into the tree, so several threads
    // may ask one object at once.
    bool MarkMatches(const EntryRecord& file, std::string_view key,
                     std::vector<const DItem*>* marks = nullptr) const;

    // --- Names ---

    // The application name of a file: empty without an extension, the "system" label for
    // system extensions, the "undefined" label when nothing opens it.
    std::string FileAssociation(std::string_view folderPath, const EntryRecord& file) const;
    // The document type name of the file's extension; empty without an extension, the
    // "undefined" label when unknown.
    std::string ExtensionDescription(const EntryRecord& file) const;

    // --- Values ---

    // Writes "numb", "size" and "time" of the folder into every category node.
    void FillValues(const DItem* folder);
    // Adds the counters of each item's direct children into the item, from the leaves up
    // (recursive) or for root alone; then sorts the dynamic branches by title. Each folder
    // must be merged exactly once.
    void MergeSubfolders(DItem* root, bool recursive);
    // The values of a category in a folder; zeros for an unknown key or a folder without
    // counters.
    CategoryFolderValues ValuesOf(const DItem* folder, std::string_view key) const;
    // The same written into out ("nobj", "size", "time", "nobj.files", "size.files",
    // "time.files"); answers the number of files.
    std::int64_t CategoryValues(const DItem* folder, std::string_view key, DProps& out) const;
    // Whether a folder tree filtered by the category shows the folder; writes the values and
    // "children" (how many child rows it should show) into out.
    bool FolderHasCategory(const DItem* folder, std::string_view key, DProps& out, bool filesOnly) const;
    // "rbar.fill" (1..100) and "rbar.dark" for the node's filled size against the size in
    // compared; both removed when the node's size is 0.
    void RelativeBar(const DItem* node, const EntryRecord& compared, DProps& target) const;

private:
    // What the statistics know about one extension, found with one hash lookup per file.
    struct ExtensionSlot {
        CategoryRef type;         // its file type category
        CategoryRef extension;    // its extension category (extended level)
        CategoryRef association;  // the association category of that extension category
    };
    struct TransparentHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    template <typename V>
    using TextMap = std::unordered_map<std::string, V, TransparentHash, std::equal_to<>>;

    void Clear();
    // A text of the language section, or the built-in default when it has none.
    std::string LanguageText(std::string_view key, std::string_view builtInDefault) const;
    DItem* AddBuiltInNode(const BuiltInCategory& category, DItem* parent);
    // Rebuilds every lookup from the tree (after building or copying it).
    void IndexTree();
    void IndexNode(DItem* node);
    CategoryRef RefOf(DItem* node) const;
    ExtensionSlot* FindSlot(std::string_view extension);
    const ExtensionSlot* FindSlot(std::string_view extension) const;

    // Classification steps.
    // Time ranges, one size class, a type, the temporary rule, an extension, an application.
    static constexpr size_t kMaxCategoriesPerFile = std::size(kTimeKeys) + 1 + 1 + 1 + 1 + 1;
    const ExtensionSlot& AddExtensionCategory(const EntryRecord& file, std::string_view folderPath);
    CategoryRef AssociationFor(std::string_view applicationName, std::string_view newExtension);
    CategoryRef AddAssociationCategory(std::string_view applicationName, std::string_view extension);
    CategoryRef UndefinedAssociation();
    const DItem* AssociationNodeOf(const EntryRecord& file) const;
    static bool FollowsTildeRule(const EntryRecord& file);
    static void ExtendAssociationTexts(DItem* association, std::string_view extension);

    // Merging.
    void TakeAssociationNode(DItem* node, DProps& colours);
    static std::uint32_t RememberedAssociationColour(std::string_view applicationName, DProps& colours);
    void SortDynamicBranches();

    const CategoryRange* FindRange(const std::vector<CategoryRange>& ranges, std::string_view key) const;
    CategoryCounter NodeValue(const DItem* node, const DStatsRec* counters, int depth) const;
    static const DItem* PseudoItemOf(const DItem* folder);
    static bool IsPseudoItem(const DItem* item);

    bool extended_ = false;
    std::array<CategoryId, kMaxCategoriesPerFile> lastCategories_{};
    size_t lastCategoryCount_ = 0;
    std::vector<CategoryRange> timeRanges_;
    std::vector<CategoryRange> sizeRanges_;
    TextMap<ExtensionSlot> extensions_;     // the type map and the extension map in one
    TextMap<CategoryRef> associations_;     // application name -> association category
    TextMap<DItem*> nodesByKey_;            // first node of each key, in tree order
    CategoryRef temporary_;
    DItem* associationBranch_ = nullptr;
    DItem* extensionBranch_ = nullptr;
    DItem* selected_ = nullptr;
    bool branchesNeedSorting_ = false;
    DProps language_;
    IAssociationSource* associationSource_ = nullptr;
    DProps* colourStore_ = nullptr;
};
