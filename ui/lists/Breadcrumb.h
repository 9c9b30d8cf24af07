#pragma once
// The breadcrumb of a tree's control bar: the labels from the root down to the selected
// item, separated by " » ", laid out left to right. No window system involved.
#include <string>
#include <vector>

#include "core/Format.h"

inline constexpr const char* kBreadcrumbSeparator = " \xC2\xBB ";  // " » "
// At most 20 elements: 10 segments and their separators. For deeper paths the segments
// nearest the root are left out, and the row then begins with a separator.
inline constexpr int kBreadcrumbMaxElements = 20;

struct BreadcrumbElement {
    std::string text;
    int segment = -1;  // index into the path (0 = root); -1 for a separator
    int left = 0;
    int width = 0;
};

// Elements for path (labels from the root to the selected item), starting gap pixels from
// the left edge, each as wide as its text.
std::vector<BreadcrumbElement> LayoutBreadcrumb(const std::vector<std::string>& path, const ITextMeasure& measure,
                                                int gap);
// The path index of the segment under x, or -1 (separators and empty space).
int BreadcrumbSegmentAt(const std::vector<BreadcrumbElement>& elements, int x);
