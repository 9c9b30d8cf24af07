#pragma once
// Places chart labels so that no two of them overlap and none leaves the chart.
//
// Each label tries its candidate positions in turn (its "anchor.order" codes, each with a
// shift direction from "anchor.angle", then a default sequence) and keeps the first one that
// lies inside the area and overlaps nothing placed before it. Labels are taken from the top
// of the chart down (right before left on one line), the labels of priority 0 first, then
// priority 1, then the rest. A label that finds no free place is hidden unless its priority
// is 0; a label of priority 0 is always drawn. A label whose anchor lies more than 10 pixels
// outside the area is hidden whatever its priority.
//
// Position codes name the point of the text rectangle that goes on the (shifted) anchor:
// 1 top-left (also 0 and unknown codes), 2 bottom-left, 3 bottom-right, 4 top-right,
// 5 middle of the left edge, 6 middle of the bottom edge, 7 middle of the right edge,
// 8 middle of the top edge, 9 centre (no shift). A shift direction A in degrees moves the
// point by the label's shift: 0 up, 90 left, 180 down, 270 right.
#include <memory>
#include <vector>

#include "IOPText.h"
#include "ui/UiGeometry.h"

class LabelLayout {
public:
    static constexpr int kOutsideMargin = 10;

    struct Occupied {
        UiRect rect;
        double weight = 1;  // 1 (or more): any overlap counts as the whole candidate
    };
    struct Candidate {
        int code = 0;
        double degrees = 0;
    };

    explicit LabelLayout(const UiRect& area = {});

    // Removes every label and occupied rectangle and takes a new area.
    void Reset(const UiRect& area);
    // A new area for the labels there are; they are placed again at the next Place.
    void SetArea(const UiRect& area);
    const UiRect& Area() const { return area_; }
    // One top-down pass over all labels instead of one pass per priority.
    void SetOrdered(bool ordered) { ordered_ = ordered; }

    IOPText& Add(std::unique_ptr<IOPText> label);
    // A rectangle no label may cover, kept across placements until Reset.
    void AddOccupied(const UiRect& rect, double weight);

    bool Placed() const { return placed_; }
    // Places every label; a label whose best score reaches threshold is hidden (unless its
    // priority is 0).
    void Place(double threshold = 1.0);
    // Dots, then texts, of the shown labels in placement order; places first when needed.
    void Draw(ILabelCanvas& canvas, double threshold = 1.0);

    int Count() const { return static_cast<int>(labels_.size()); }
    IOPText& At(int index) { return *labels_[static_cast<size_t>(index)]; }
    const IOPText& At(int index) const { return *labels_[static_cast<size_t>(index)]; }
    // The labels in the order they were placed (and are drawn).
    const std::vector<IOPText*>& PlacementOrder() const { return order_; }
    // The occupied rectangles after the last Place: the fixed ones, then the shown labels'.
    const std::vector<Occupied>& OccupiedRects() const { return occupied_; }

    // The candidates a label tries, in order, up to (not including) the first negative code.
    static std::vector<Candidate> Candidates(const IOPText& label);
    // Where a rectangle of size (width, height) goes for a candidate around an anchor.
    static UiRect CandidateRect(int width, int height, UiPoint anchor, double shift, const Candidate& candidate);
    // 0 for an empty rectangle, 1 for one not wholly inside the area, else the covered share
    // (0..1) by the occupied rectangles.
    double Score(const UiRect& rect) const;

private:
    void PlaceLabel(IOPText& label, double threshold);

    UiRect area_;
    std::vector<std::unique_ptr<IOPText>> labels_;
    std::vector<Occupied> fixed_;
    std::vector<Occupied> occupied_;
    std::vector<IOPText*> order_;
    bool placed_ = false;
    bool ordered_ = false;
};
