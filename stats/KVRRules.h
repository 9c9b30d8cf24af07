#pragma once
// A rule set fed by the folder scanner: the receiver of "scan.enter", "scan.item",
// "scan.leave" and "reset", owning the category tree the rules classify files into.
// KVRStats fills in the categories and the classification.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "core/Command.h"
#include "model/CategoryKeys.h"
#include "model/DItem.h"
#include "model/EntryRecord.h"

class KVRRules : public DPropsCommandWithState {
public:
    KVRRules();
    ~KVRRules() override;
    KVRRules(const KVRRules&) = delete;
    KVRRules& operator=(const KVRRules&) = delete;

    // The command form of the scan hooks. "scan.item" reads "item" (the folder item that
    // receives the file, a pointer), "kvrx" (the file's entry record, a pointer) and "path"
    // (the folder's path). Answers 1 when carried out; 0 for unknown commands, missing
    // arguments or when there is no category tree.
    std::intptr_t OnCommand(std::string_view command, DProps* props) override;

    // Makes the rules ready for a scan; false when there is no tree.
    virtual bool Prepare();
    // Frees the category tree.
    virtual void Detach();
    // Empties the object's own property list (then "name" is empty).
    virtual void Reset();
    // Called before each folder; false when there is no tree.
    virtual bool ScanEnter();
    virtual bool ScanLeave();
    // The fast path the scanner calls for every file: counts the file into the folder's
    // counters. folderPath is the path of the folder holding the file. False when there is no
    // tree or no folder.
    virtual bool ScanItem(DItem* folder, const EntryRecord& file, std::string_view folderPath);
    // The categories the last ScanItem counted its file into (empty when it counted none).
    virtual std::span<const CategoryId> LastCountedCategories() const { return {}; }

    bool HasTree() const { return root_ != nullptr; }
    // The root of the category tree, or null.
    DItem* Root() const { return root_.get(); }

protected:
    std::unique_ptr<DItem> root_;
};
