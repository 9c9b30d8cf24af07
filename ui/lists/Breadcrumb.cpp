/*
 * Lays the breadcrumb out by collecting labels and separators from the deepest label upward,
 * reversing them, and placing each one right after the previous from gap on; BreadcrumbSegmentAt
 * hit-tests the result.
 */
#include "Breadcrumb.h"

#include <algorithm>

std::vector<BreadcrumbElement> LayoutBreadcrumb(const std::vector<std::string>& path, const ITextMeasure& measure,
                                                int gap) {
    // Built from the selected item upwards so the cap drops the segments nearest the root.
    std::vector<BreadcrumbElement> elements;
    for (int i = static_cast<int>(path.size()) - 1; i >= 0; --i) {
        // The cap is checked before each segment and after each separator. With 11 labels, 10
        // segments and 9 separators make 19 elements, and the next separator makes 20 and stops
        // the loop, so the row begins with a separator.
        if (static_cast<int>(elements.size()) >= kBreadcrumbMaxElements) break;
        if (!elements.empty()) {
            elements.push_back({kBreadcrumbSeparator, -1});
            if (static_cast<int>(elements.size()) >= kBreadcrumbMaxElements) break;
        }
        elements.push_back({path[static_cast<size_t>(i)], i});
    }
    std::reverse(elements.begin(), elements.end());
    int x = gap;
    for (BreadcrumbElement& element : elements) {
        element.left = x;
        element.width = measure.TextWidth(element.text);
        x += element.width;
    }
    return elements;
}

int BreadcrumbSegmentAt(const std::vector<BreadcrumbElement>& elements, int x) {
    for (const BreadcrumbElement& element : elements)
        if (element.segment >= 0 && x >= element.left && x < element.left + element.width) return element.segment;
    return -1;
}
