#include "FolderFacts.h"

#include "engine/FolderTotals.h"

const DItem* FindPseudoChild(const DItem& folder) {
    const DItem* first = folder.FirstChild();
    if (first && IsPseudoItem(*first)) return first;
    const DItem* last = folder.LastChild();
    if (last && IsPseudoItem(*last)) return last;
    return nullptr;
}

FolderFacts ReadFolderFacts(const DItem& folder) {
    FolderFacts facts;
    const DItem* pseudo = FindPseudoChild(folder);
    if (folder.HasRecord()) {
        const EntryTotals record = folder.Totals();
        facts.size = static_cast<std::int64_t>(record.size);
        facts.files = record.Files();
    }
    // The pseudo item counts the subfolders its folder listed, also those a cut snapshot left
    // out; without one, every child is a subfolder.
    const bool pseudoRecord = pseudo && pseudo->HasRecord();
    facts.subfolders = pseudoRecord ? pseudo->Totals().Folders() : folder.CountChildren();

    // Own files live in the pseudo item, or in the folder's record when it has no children;
    // a folder that has only subfolders holds none, whatever its totals say.
    const DItem* ownItem = pseudoRecord ? pseudo : (folder.FirstChild() ? nullptr : &folder);
    const EntryTotals own = ownItem ? ownItem->Totals() : EntryTotals{};
    if (own.Files() != 0) {
        facts.ownFilesPresent = true;
        facts.ownSize = static_cast<std::int64_t>(own.size);
        facts.ownFiles = own.Files();
    }
    return facts;
}
