#pragma once
// What the info areas under the panes say, as label and value texts: the selected folder
// (with or without a folder filter) on the left; the selected file or statistics category on
// the right. Labels come from the language sections "panel.left" and "panel.right".
#include <string>
#include <vector>

class DItem;
class KVRStats;

struct InfoLine {
    std::string label;
    std::string value;
};

// The folder's size, size on disk, files and latest change. The files read "own (total)"
// when the folder has subfolders, the left pane shows the tree and the item is not a files
// pseudo item; otherwise the total alone; "info.nofiles" for none. Without a folder the
// values are empty.
std::vector<InfoLine> FolderInfoLines(const DItem* folder, bool treeTab);

// The folder's values for the filter category: size ("-" for 0), share of the folder's size
// ("Occupy"; blank when the category has no files there, and 0 % rather than a division by
// zero for an empty folder), files and latest change.
std::vector<InfoLine> FilterInfoLines(const DItem* folder, const KVRStats& stats, const DItem& category);

// The file at path as it is on disk: size, attributes, creation and modification times;
// "status.none" for what cannot be read. Empty values without a path.
std::vector<InfoLine> FileInfoLines(const std::string& path);

// A statistics category's size, description and latest change (its filled values).
std::vector<InfoLine> CategoryInfoLines(const DItem* category);
