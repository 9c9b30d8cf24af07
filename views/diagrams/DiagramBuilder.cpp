/*
 * Builds the item lists of four ring charts (subfolders, file types, associations, modification
 * time) for one folder and hands every item to a sink. Build resets the per-build counters,
 * resolves the folder and picks one builder. Each builder first adds a centre disc, then adds
 * segments through NewItem and AddSegment. Angles are fractions of a whole turn from 0 to 1, and
 * radii are multiples of kRingWidth. The folder and type rings recurse outward: a Ring passes each
 * child its level, its parent's share as a scale, its start angle and its parent's colour.
 */
#include "DiagramBuilder.h"

#include <algorithm>
#include <cmath>

#include "core/Format.h"
#include "core/LangFormat.h"
#include "core/Language.h"
#include "stats/KVRStats.h"

namespace diagram {

namespace {

// Twelve colours for the first folder ring, handed out in turn by SliceColour; a thirteenth
// level-zero segment gets the first colour again.
constexpr Colour kSlicePalette[] = {
    MakeColour(0xFC, 0x6B, 0x3A), MakeColour(0xFC, 0x9B, 0x3A), MakeColour(0xFC, 0xCC, 0x3A),
    MakeColour(0xCC, 0xFC, 0x3A), MakeColour(0x6B, 0xFC, 0x3A), MakeColour(0x3A, 0xFC, 0x9B),
    MakeColour(0x3A, 0x9B, 0xFC), MakeColour(0x3A, 0x3A, 0xFC), MakeColour(0x9B, 0x3A, 0xFC),
    MakeColour(0xFC, 0x3A, 0x9B), MakeColour(0xFC, 0x3A, 0x40), MakeColour(0xFC, 0xD5, 0x6B),
};

bool IsFilesItem(const DItem& item) { return item.HasRecord() && item.Record()->type == kEntryFilesOf; }

// Only the first and last children are checked. A folder without children, or whose end children
// are both ordinary folders, has no files item and yields null.
const DItem* FilesItemOf(const DItem& folder) {
    // The scanner puts it first among a folder's children, and last among the root's.
    if (folder.FirstChild() && IsFilesItem(*folder.FirstChild())) return folder.FirstChild();
    if (folder.LastChild() && IsFilesItem(*folder.LastChild())) return folder.LastChild();
    return nullptr;
}

}  // namespace

// The double modulo keeps any index in range, negative ones included: -1 gives (-1 % 12 + 12) % 12
// = 11, and 14 gives 2.
Colour SliceColour(int index) { return kSlicePalette[((index % 12) + 12) % 12]; }

Colour LevelShade(Colour colour, int level) {
    // The mix weight drops by 0.1 for each level: level 0 mixes with 0.9, level 1 with 0.8 and
    // level 4 with 0.5.
    return MixColour(colour, MakeColour(0xFF, 0xFF, 0xFF), 1.0 - (level + 1) * 0.1);
}

const DItem* SubfoldersFolder(const DItem* current) {
    // Only a files item that has a parent is replaced. An ordinary folder, a files item without a
    // parent, or null is returned unchanged, so Build still sees null and adds nothing.
    if (current && IsFilesItem(*current) && current->Parent()) return current->Parent();
    return current;
}

std::int64_t OwnFiles(const DItem& folder) {
    // A folder with a files item counts that item's files.
    if (const DItem* files = FilesItemOf(folder)) return files->Record()->Files();
    // A files item or a childless folder counts its own record's files. A folder with subfolders
    // but no files item counts 0, as does an item without a record.
    if (IsFilesItem(folder) || !folder.FirstChild()) return folder.HasRecord() ? folder.Record()->Files() : 0;
    return 0;
}

std::string FolderName(const DItem& folder) {
    std::string name = folder.props.GetString("name");
    // A non-empty "name" wins; otherwise the last part of "path" is used, so "/data/photos" gives
    // "photos".
    if (!name.empty()) return name;
    const std::string path = folder.props.GetString("path");
    const size_t slash = path.find_last_of('/');
    // A path without a slash, or one ending in a slash such as "/data/", is returned whole.
    if (slash == std::string::npos || slash + 1 == path.size()) return path;
    return path.substr(slash + 1);
}

}  // namespace diagram

using namespace diagram;

namespace {

constexpr Colour kBlack = MakeColour(0, 0, 0);
constexpr Colour kLabelDark = MakeColour(0x10, 0x10, 0x10);

std::int64_t SizeOf(const DItem& item) {
    // Items without a record count as size 0, so their segments get a share of 0 and are skipped.
    return item.HasRecord() ? static_cast<std::int64_t>(item.Record()->size) : 0;
}

Colour CategoryColour(const DItem& node) {
    // The colour starts at 0, and a node without a "color" key parses the text "0".
    Colour colour = 0;
    ParseColourText(node.props.GetString("color", "0"), colour);
    return colour;
}

double Share(std::int64_t part, std::int64_t whole, double coefficient = 1.0) {
    // A zero or negative whole gives 0 instead of dividing by it. For example, 300 of 1000 with
    // coefficient 0.4 gives 0.12 of a turn.
    if (whole <= 0) return 0;
    return static_cast<double>(part) / static_cast<double>(whole) * coefficient;
}

std::string GlobalText(std::string_view key, std::string_view builtIn) { return LangText("globals", key, builtIn); }

std::string FilesOfText(const DItem& folder) {
    // Joins the language's "Files of" text and the folder's name with one space, for example
    // "Files of photos".
    return FormatLang("%s %s", "%s %s", {GlobalText("folder.filesof", "Files of"), FolderName(folder)});
}

}  // namespace

DProps DiagramBuilder::NewItem(double radiusBegin, double radiusEnd, double angleBegin) {
    DProps item;
    // Ids count up from 1 after each reset of counter_, so every build numbers its items from the
    // centre outward.
    item.PutLong("id", ++counter_);
    item.PutDouble("radius.beg", radiusBegin, "%.6f");
    item.PutDouble("radius.end", radiusEnd, "%.6f");
    // The start is clamped into one turn, so rounding past 1.0 cannot put a segment outside the
    // circle.
    item.PutDouble("angle.beg", std::clamp(angleBegin, 0.0, 1.0), "%.9f");
    item.Put("color.line", ColourToHtml(kLineColour));
    // "More labels" gives labels a larger shift (6) than the other modes (3).
    item.PutLong("label.shift", request_.labelMode == kMoreLabels ? 6 : 3);
    return item;
}

void DiagramBuilder::SetSegmentLabel(DProps& item, Colour colour, double share, int level, const std::string& text) {
    // An empty text leaves the item without any label keys; this is how unlabelled segments are
    // made.
    if (text.empty()) return;
    const bool more = request_.labelMode == kMoreLabels;
    item.Put("label", text);
    // The label colour is the segment colour mixed toward near-black, by 0.2 in "more labels" mode
    // and 0.45 otherwise.
    item.Put("label.color", ColourToHtml(MixColour(colour, kLabelDark, more ? 0.2 : 0.45)));
    if (more) {
        item.Put("anchor.color", ColourToHtml(MixColour(colour, kLabelDark, 0.5)));
        item.PutLong("anchor.radius", 2);
    }
    // A large segment's label moves a little along it per level, away from the labels of
    // the rings inside it.
    if (share > kLargeSegment) item.PutDouble("label.offset", -kLabelStep * level, "%.3f");
}

void DiagramBuilder::AddSegment(DProps& item, double share, int level, Colour colour, const std::string& label) {
    const double begin = item.GetDouble("angle.beg", 0);
    // The end is clamped as well: a segment starting at 0.9 with a share of 0.2 ends at 1.0, not
    // 1.1.
    item.PutDouble("angle.end", std::clamp(begin + share, 0.0, 1.0), "%.9f");
    item.Put("color.back", ColourToHtml(colour));
    SetSegmentLabel(item, colour, share, level, label);
    sink_.AddItem(item);
    // added_ counts every item sent to the sink, and Build returns this count.
    ++added_;
}

void DiagramBuilder::AddCentre(double radius, bool centred) {
    // Resets the ids so the centre always gets id 1 and the segments follow from 2.
    counter_ = 0;
    DProps item = NewItem(0, radius, 0);
    // Angles 0 to 1 make the centre a full disc from radius 0 to the given radius.
    item.Put("angle.end", "1");
    item.Put("color.back", ColourToHtml(request_.background));
    item.Put("color.line", ColourToHtml(kFilesColour));
    item.Put("label.color", ColourToHtml(kBlack));
    item.PutLong("label.prior", 0);
    // An empty folder shows "--" instead of a formatted size of zero.
    item.Put("label", folderSize_ == 0 ? std::string("--") : FormatValue(valuekind::kSize, folderSize_, true));
    constexpr std::int64_t kMebibyte = 1'048'576;
    constexpr std::int64_t kGibibyte = 1'073'741'824;
    constexpr std::int64_t kFourGibibytes = 4 * kGibibyte;
    // The tests run in this order: 5 GiB gives "font.3b", 2 GiB also "font.3b", 500 MiB "font.2b",
    // and 512 KiB or less "font.1".
    const char* font = folderSize_ >= kFourGibibytes ? "font.3b"
                       : folderSize_ <= kMebibyte    ? "font.1"
                       : folderSize_ > kGibibyte     ? "font.3b"
                                                     : "font.2b";
    item.Put("label.font", font);
    if (centred) item.PutLong("label.align", 1);
    sink_.AddItem(item);
    ++added_;
}

void DiagramBuilder::AddFilesLabel(bool centred) {
    // No file count label is added for a folder without files.
    if (folderFiles_ <= 0) return;
    DProps label;
    label.Put("label", FormatLang("%s: %I64d", "%s: %I64d", {GlobalText("number.files", "Files"), folderFiles_}));
    label.Put("label.font", "font.2");
    label.PutLong("label.align", 1);
    // For a 400 by 300 chart, half is 150, so the label sits at y 22.5 and at x 200 when centred
    // or 20 otherwise.
    const int half = std::min(request_.chartWidth, request_.chartHeight) / 2;
    label.PutDouble("pos.y", half * 0.15, "%.3f");
    label.PutLong("pos.x", centred ? request_.chartWidth / 2 : 20);
    sink_.AddLabel(label);
}

int DiagramBuilder::Build(const DiagramRequest& request) {
    // The request is copied because every builder reads request_, not the argument.
    request_ = request;
    counter_ = 0;
    added_ = 0;
    levelZeroSegments_ = 0;
    // For Subfolders a files item is replaced by its folder. With no folder, Build adds nothing
    // and returns 0.
    const DItem* folder = request.type == kSubfolders ? SubfoldersFolder(request.folder) : request.folder;
    if (!folder) return 0;
    // Stores the resolved folder so that "projectItem" and the remainder items point at it.
    request_.folder = folder;
    folderSize_ = SizeOf(*folder);
    folderFiles_ = folder->HasRecord() ? folder->Record()->Files() : 0;
    switch (request.type) {
        case kSubfolders:
            // A folder of size 0 gets no items at all, not even the centre, so Build returns 0.
            if (folderSize_ != 0) BuildFolders(*folder, Ring{});
            break;
        case kFileTypes:
            // The builders' bool results are not used; only the item count is returned.
            BuildTypeChart();
            break;
        case kAssociations:
            BuildAssociations();
            break;
        case kModificationTime:
            BuildTimes();
            break;
        default:
            break;
    }
    return added_;
}

void DiagramBuilder::BuildFolders(const DItem& folder, const Ring& ring) {
    const std::int64_t size = SizeOf(folder);
    if (size == 0) return;
    const int children = folder.CountChildren();
    // Folders with few children may show thinner segments: with two children anything above 0.001
    // of a turn is drawn, with five or more only above kMinimumShare.
    const double minimum = children <= 2 ? 0.001 : children <= 4 ? 0.0025 : kMinimumShare;
    const int level = ring.level;
    // Level 0 spans radii 0.225 to 0.375, and each deeper level moves out by kRingWidth.
    const double ringBegin = (level + 1.5) * kRingWidth;
    const double ringEnd = (level + 2.5) * kRingWidth;
    // Only the outermost call adds the centre; the recursive calls start at level 1.
    if (level == 0) AddCentre(1.5 * kRingWidth, false);

    const int mode = request_.labelMode;
    double start = ring.start;
    int made = 0;
    for (const DItem* child = folder.FirstChild(); child; child = child->Next()) {
        // The parent's share scales the child's share: 300 of 1000 bytes under a parent share of
        // 0.4 gives 0.12 of a turn.
        const double share = Share(SizeOf(*child), size, ring.coefficient);
        // A skipped child does not move start forward. The room of all small children gathers
        // after the last segment, where the level-0 remainder goes.
        if (share <= minimum) continue;
        const bool files = IsFilesItem(*child);
        // A files segment stops short of the ring's outer edge, by half a ring width at level 0
        // and 0.65 of one deeper down.
        const double outer = files ? ringEnd - (level == 0 ? 0.5 : 0.65) * kRingWidth : ringEnd;
        DProps item = NewItem(ringBegin, outer, start);
        // Files are always kFilesColour. Level 0 takes the next palette colour, and deeper folders
        // take a shade of their parent segment's colour.
        const Colour colour = files         ? kFilesColour
                              : level == 0  ? SliceColour(levelZeroSegments_)
                                            : LevelShade(ring.base, level);
        bool labelled = false;
        if (mode == kLessLabels) labelled = level == 0;
        // In "more labels" mode with minimum 0.005, labels appear at level 0 above 0.0075, at
        // level 1 above 0.015 and at level 2 above 0.03. Deeper levels stay unlabelled.
        if (mode == kMoreLabels)
            labelled = (level == 0 && share > 1.5 * minimum) || (level == 1 && share > 3 * minimum) ||
                       (level == 2 && share > 6 * minimum);
        item.PutPointer("item", child);
        item.PutLong("label.prior", level == 0 ? 1 : 2);
        AddSegment(item, share, level, colour, labelled ? (files ? FilesOfText(folder) : FolderName(*child)) : "");
        // The palette index advances only when a level-zero segment is actually added, so skipped
        // children leave no gaps in the colours.
        if (level == 0) ++levelZeroSegments_;
        ++made;
        // Files items get no outer ring. The recursion stops after level kDeepestLevel (4), and
        // each child ring starts where its parent segment starts.
        if (level < kDeepestLevel && !files) BuildFolders(*child, Ring{level + 1, share, start, colour});
        start += share;
    }

    // The remainder is only drawn on the first ring, only when labels are shown and only when more
    // than the minimum is left over.
    if (level != 0 || mode == kNoLabels || 1 - start <= minimum) return;
    // What the segments leave of the first ring: small folders, or the folder's own files.
    const bool hasChildren = folder.FirstChild() != nullptr;
    const std::int64_t ownFiles = OwnFiles(folder);
    std::string label;
    Colour labelColour = kBlack;
    if (hasChildren && made > 0) {
        label = GlobalText("other.folders", "[other folders]");
        if (mode != kMoreLabels) labelColour = MixColour(kRemainderColour, kLabelDark, 0.45);
    } else if (ownFiles > 0) {
        label = FilesOfText(folder);
        if (mode != kMoreLabels) labelColour = MixColour(kFilesColour, kBlack, 0.33);
    } else {
        return;
    }
    // When the folder only has its own files, the remainder is shortened like a files segment.
    const double outer = !hasChildren && ownFiles > 0 ? ringEnd - 0.5 * kRingWidth : ringEnd;
    DProps item = NewItem(ringBegin, outer, start);
    item.PutPointer("item", &folder);
    // The remainder always runs to the end of the turn, whatever rounding left in start.
    item.PutDouble("angle.end", 1.0, "%.1f");
    item.Put("color.back", ColourToHtml(kRemainderColour));
    item.Put("label", label);
    item.Put("label.color", ColourToHtml(labelColour));
    sink_.AddItem(item);
    ++added_;
}

bool DiagramBuilder::BuildTypeChart() {
    KVRStats* stats = request_.stats;
    DItem* section = stats ? stats->FindCategory("section.types") : nullptr;
    // Without statistics or a types section, no items are added at all, so Build returns 0.
    if (!section) return false;
    AddCentre(1.5 * kRingWidth, false);
    AddFilesLabel(false);
    // An empty folder still gets its centre and file count, but no segments.
    if (folderSize_ == 0) return true;

    const int before = added_;
    BuildTypes(*section, folderSize_, Ring{});
    // made counts the segments of every level added by BuildTypes.
    const int made = added_ - before;
    // The rest of the folder's size is the files of no type. A file counted under two types
    // (a "~" file is a temporary file too) can make the types add up to more than the folder:
    // the rest is then nothing, never a negative amount.
    std::int64_t typedSize = 0;
    std::int64_t typedFiles = 0;
    double end = 0;
    // end adds only the level-0 shares above kMinimumShare, the same test BuildTypes applies, so
    // it marks where the first ring's segments stopped.
    for (const DItem* group = section->FirstChild(); group; group = group->Next()) {
        typedSize += group->props.GetInt64("size", 0);
        typedFiles += group->props.GetInt64("numb", 0);
        const double share = Share(group->props.GetInt64("size", 0), folderSize_);
        if (share > kMinimumShare) end += share;
    }
    // Writing the remainder into the section of the statistics copy lets the hint and menu of the
    // remainder item show these values. A folder of 1000 bytes with typed groups adding up to 1200
    // gets 0.
    section->props.PutInt64("size", std::max<std::int64_t>(0, folderSize_ - typedSize));
    section->props.PutInt64("numb", std::max<std::int64_t>(0, folderFiles_ - typedFiles));
    section->name = GlobalText("other.files", "[other files]");

    const int mode = request_.labelMode;
    // Doubly counted files can carry the segments past a whole turn: nothing is left then.
    if (made == 0 || mode == kNoLabels || 1 - end <= kMinimumShare) return true;
    DProps item = NewItem(1.5 * kRingWidth, 2.5 * kRingWidth, end);
    item.PutDouble("angle.end", 1.0, "%.1f");
    item.Put("color.back", ColourToHtml(kRemainderColour));
    item.Put("label", section->name);
    item.Put("label.color",
             ColourToHtml(mode == kMoreLabels ? kBlack : MixColour(kRemainderColour, kLabelDark, 0.45)));
    item.PutLong("label.prior", 1);
    item.PutPointer("item", section);
    // Type 2 marks the remainder; the view offers no file list for it.
    item.PutLong("type", 2);
    item.PutPointer("projectItem", request_.folder);
    sink_.AddItem(item);
    ++added_;
    return true;
}

void DiagramBuilder::BuildTypes(const DItem& category, std::int64_t parentSize, const Ring& ring) {
    const int level = ring.level;
    const int mode = request_.labelMode;
    const double ringBegin = (level + 1.5) * kRingWidth;
    const double ringEnd = (level + 2.5) * kRingWidth;
    double start = ring.start;
    for (const DItem* child = category.FirstChild(); child; child = child->Next()) {
        const std::int64_t size = child->props.GetInt64("size", 0);
        // Shares are taken from the category's own "size" values, scaled by the parent's share.
        const double share = Share(size, parentSize, ring.coefficient);
        if (share <= kMinimumShare) continue;
        const Colour colour = CategoryColour(*child);
        bool labelled = false;
        if (mode == kLessLabels) labelled = level == 0;
        if (mode == kMoreLabels)
            labelled = level == 0 || (level == 1 && share > 1.5 * kMinimumShare) ||
                       (level == 2 && share > 3 * kMinimumShare);
        DProps item = NewItem(ringBegin, ringEnd, start);
        item.PutPointer("item", child);
        item.PutPointer("projectItem", request_.folder);
        item.PutLong("label.prior", level == 0 ? 1 : 2);
        AddSegment(item, share, level, colour, labelled ? child->name.str() : std::string());
        // The child's size becomes the whole for its children, and its share becomes their
        // coefficient.
        if (level < kDeepestLevel && child->FirstChild()) BuildTypes(*child, size, Ring{level + 1, share, start, colour});
        start += share;
    }
}

bool DiagramBuilder::BuildAssociations() {
    KVRStats* stats = request_.stats;
    // Without statistics, size or files, no items are added and Build returns 0.
    if (!stats || folderSize_ == 0 || folderFiles_ <= 0) return false;
    AddCentre(3 * kRingWidth, true);
    AddFilesLabel(true);
    const DItem* branch = stats->FindCategory(kAssociationsKey);
    // A missing associations branch leaves only the centre and the file count label.
    if (!branch) return true;

    const int mode = request_.labelMode;
    double start = 0;
    for (const DItem* node = branch->FirstChild(); node; node = node->Next()) {
        const double share = Share(node->props.GetInt64("size", 0), folderSize_);
        if (share <= kMinimumShare) continue;
        // The byte ring spans radii 0.45 to 0.6, just outside the centre of radius 0.45.
        DProps item = NewItem(3 * kRingWidth, 4 * kRingWidth, start);
        item.PutPointer("item", node);
        item.PutPointer("projectItem", request_.folder);
        AddSegment(item, share, 0, CategoryColour(*node), mode != kNoLabels ? node->name.str() : std::string());
        start += share;
    }
    // The second ring counts files instead of bytes.
    start = 0;
    // The ring of file counts lies further out, from 0.675 to 0.75.
    for (const DItem* node = branch->FirstChild(); node; node = node->Next()) {
        const double share = Share(node->props.GetInt64("numb", 0), folderFiles_);
        // File counts are drawn down to half of kMinimumShare, so smaller associations still show
        // here.
        if (share <= kMinimumShare / 2) continue;
        const Colour shade = LevelShade(CategoryColour(*node), 1);
        const bool labelled = mode == kMoreLabels && share > 1.5 * kMinimumShare;
        DProps item = NewItem(4.5 * kRingWidth, 5 * kRingWidth, start);
        item.PutPointer("item", node);
        item.PutPointer("projectItem", request_.folder);
        // Type 1 lets the view's hint give a file count instead of a size.
        item.PutLong("type", 1);
        if (labelled) item.PutLong("label.prior", 2);
        AddSegment(item, share, 1, shade, labelled ? node->name.str() : std::string());
        start += share;
    }
    return true;
}

bool DiagramBuilder::BuildTimes() {
    KVRStats* stats = request_.stats;
    if (!stats || folderSize_ == 0 || folderFiles_ <= 0) return false;
    // a is 0.24 and b is 0.45: the centre ends at a, and the bands stack outward in quarters of b.
    const double a = 1.6 * kRingWidth;
    const double b = 3 * kRingWidth;
    AddCentre(a, true);
    AddFilesLabel(false);

    struct Band {
        std::string_view key;
        double inner;
        double outer;
        double labelPosition;
    };
    // Each band starts at angle 0 on its own radius. "md.2years" and "md.old" share one radius,
    // and "md.2years" must come before "md.old" so that twoYearsEnd is known.
    const Band bands[] = {
        {"md.lamo", a + 0.75 * b, a + b, 0.6},        {"md.cuda", a, a + 0.25 * b, 0.5},
        {"md.cuwe", a + 0.25 * b, a + 0.5 * b, 0.3},  {"md.lawe", a + 0.5 * b, a + 0.75 * b, 0.5},
        {"md.year", a + b, a + 1.25 * b, 0.7},        {"md.2years", a + 1.25 * b, a + 1.5 * b, 0.8},
        {"md.old", a + 1.25 * b, a + 1.5 * b, 0.7},
    };
    const int mode = request_.labelMode;
    double twoYearsEnd = 0;
    for (const Band& band : bands) {
        const DItem* node = stats->FindCategory(band.key);
        if (!node) continue;
        const double length = Share(node->props.GetInt64("size", 0), folderSize_);
        // The oldest files continue the ring of the last two years.
        const double start = band.key == "md.old" ? twoYearsEnd : 0.0;
        // twoYearsEnd is set before the minimum test, so even a tiny two-year share moves the
        // oldest files along.
        if (band.key == "md.2years") twoYearsEnd = length;
        if (length <= kMinimumShare) continue;
        DProps item = NewItem(band.inner, band.outer, start);
        item.PutPointer("item", node);
        item.PutPointer("projectItem", request_.folder);
        // For example, start 0, length 0.5 and label position 0.6 put the label at angle 0.3.
        if (length > kLargeSegment) item.PutDouble("label.angle", start + band.labelPosition * length, "%.6f");
        AddSegment(item, length, 0, CategoryColour(*node), mode != kNoLabels ? node->name.str() : std::string());
    }
    return true;
}
