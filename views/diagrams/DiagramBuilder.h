#pragma once
// The items of the diagrams view's four ring charts for one folder: where each segment goes,
// its colour, its label and what it stands for. Plain C++ over the report tree and a
// statistics copy; the chart (or a test's recorder) receives the items.
//
// Every item carries the chart keys (ui/charts/DCCPie.h) and, for the view's hints and
// menus, "item" (the folder item or category node it stands for, when it has one),
// "type" (1: the second ring of the associations; 2: the remainder of the file types) and,
// for the statistics types, "projectItem" (the folder).
#include <string>

#include "model/DItem.h"
#include "ui/ColourTable.h"
#include "ui/charts/PieSink.h"

class KVRStats;

namespace diagram {

// The treemap is drawn by its own view (views/treemap), not by the ring chart.
enum Type { kSubfolders = 0, kFileTypes = 1, kAssociations = 2, kModificationTime = 3, kTreemap = 4 };
enum LabelMode { kNoLabels = 0, kLessLabels = 1, kMoreLabels = 2 };

inline constexpr double kRingWidth = 0.15;
inline constexpr double kMinimumShare = 0.005;
inline constexpr int kDeepestLevel = 4;
inline constexpr double kLabelStep = 0.05;
inline constexpr double kLargeSegment = 0.33;

inline constexpr Colour kFilesColour = MakeColour(0xD8, 0xD8, 0xFF);
inline constexpr Colour kRemainderColour = MakeColour(0xC0, 0xC0, 0xFF);
inline constexpr Colour kLineColour = MakeColour(0xFF, 0xFF, 0xFF);

// Colour i of the first ring of the folder rings (i taken modulo 12).
Colour SliceColour(int index);
// The lighter shade of a colour for a ring level: MixColour(c, white, 1 - (level + 1) / 10).
Colour LevelShade(Colour colour, int level);
// The folder itself for Subfolders: a folder's files item stands for its folder there.
const DItem* SubfoldersFolder(const DItem* current);
// The files directly in a folder (its files item's, or its own when it has no children).
std::int64_t OwnFiles(const DItem& folder);
// The name a folder is shown by; the report folder's is the last part of its path.
std::string FolderName(const DItem& folder);

}  // namespace diagram

struct DiagramRequest {
    int type = diagram::kSubfolders;
    int labelMode = diagram::kLessLabels;
    const DItem* folder = nullptr;  // the current folder item
    // The statistics copy with values filled for the folder (types 1 to 3); its types
    // section receives the remainder of the file types.
    KVRStats* stats = nullptr;
    int chartWidth = 0;
    int chartHeight = 0;
    Colour background = MakeColour(0xFA, 0xFA, 0xFF);
};

class DiagramBuilder {
public:
    explicit DiagramBuilder(IPieSink& sink) : sink_(sink) {}

    // Adds the items of the request's type; answers how many items were added (0 when
    // nothing can be shown: no folder, a folder of size 0, no statistics for types 1 to 3).
    int Build(const DiagramRequest& request);

private:
    struct Ring {
        int level = 0;
        double coefficient = 1;
        double start = 0;
        Colour base = 0;
    };

    DProps NewItem(double radiusBegin, double radiusEnd, double angleBegin);
    void AddSegment(DProps& item, double share, int level, Colour colour, const std::string& label);
    void AddCentre(double radius, bool centred);
    void AddFilesLabel(bool centred);
    void SetSegmentLabel(DProps& item, Colour colour, double share, int level, const std::string& text);

    void BuildFolders(const DItem& folder, const Ring& ring);
    void BuildTypes(const DItem& category, std::int64_t parentSize, const Ring& ring);
    bool BuildTypeChart();
    bool BuildAssociations();
    bool BuildTimes();

    IPieSink& sink_;
    DiagramRequest request_;
    std::int64_t folderSize_ = 0;
    std::int64_t folderFiles_ = 0;
    int counter_ = 0;
    int added_ = 0;
    int levelZeroSegments_ = 0;
};
