/*
 * A base rule set whose command dispatcher sends scanner commands to virtual hooks. Here the hooks
 * only check that a category tree exists and count nothing. Subclasses such as KVRStats override
 * them to build the tree and classify files.
 */
#include "KVRRules.h"

KVRRules::KVRRules() = default;

KVRRules::~KVRRules() = default;

std::intptr_t KVRRules::OnCommand(std::string_view command, DProps* props) {
    // "reset" is handled before the tree check, so it works even when no tree exists.
    if (command == "reset") {
        Reset();
        return 1;
    }
    // Every other command answers 0 while there is no tree.
    if (!root_) return 0;
    if (command == "scan.enter") return ScanEnter() ? 1 : 0;
    if (command == "scan.leave") return ScanLeave() ? 1 : 0;
    if (command == "scan.item") {
        if (!props) return 0;
        // The pointers are taken from the property list untyped. The caller must store a DItem
        // under "item" and an EntryRecord under "kvrx".
        auto* folder = static_cast<DItem*>(props->GetPointer("item"));
        auto* file = static_cast<const EntryRecord*>(props->GetPointer("kvrx"));
        if (!folder || !file) return 0;
        const std::string path = props->GetString("path");
        return ScanItem(folder, *file, path) ? 1 : 0;
    }
    return 0;
}

bool KVRRules::Prepare() {
    return root_ != nullptr;
}

void KVRRules::Detach() {
    root_.reset();
}

void KVRRules::Reset() {
    state_.Clear();
    // Puts "name" back as an empty entry after clearing the list.
    state_.Put("name", "");
}

bool KVRRules::ScanEnter() {
    return root_ != nullptr;
}

bool KVRRules::ScanLeave() {
    return root_ != nullptr;
}

bool KVRRules::ScanItem(DItem* folder, const EntryRecord& file, std::string_view folderPath) {
    (void)file;
    (void)folderPath;
    return root_ != nullptr && folder != nullptr;
}
