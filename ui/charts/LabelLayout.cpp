/*
 * Places chart labels greedily. Place rebuilds the occupied list from the fixed rectangles, sorts
 * the labels top down and hands each one, pass by priority, to PlaceLabel. PlaceLabel scores every
 * rectangle from Candidates and CandidateRect against what is occupied, and adds each shown
 * label's rectangle to that list. Add, AddOccupied and SetArea only clear placed_, and Draw places
 * again when it is clear.
 */
#include "LabelLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "UTrans.h"
#include "core/Format.h"
#include "core/Settings.h"

namespace {

// Scores below this count as no overlap and end a label's search early.
constexpr double kEpsilon = 1e-7;

// Tried after a label's own candidates; the codes end with -1, so the search always ends.
constexpr int kDefaultCodes[] = {2, 2, 5, 8, 4, 4, 7, 3, 2, -1};
constexpr double kDefaultDegrees[] = {315, 270, 225, 180, 135, 90, 45, 0, 315, -1};

// The point of a width x height rectangle that a position code names.
UiPoint CodePoint(int code, int width, int height) {
    // Example: for a 40 x 12 text, code 7 gives (40, 6), so the middle of the right edge sits on
    // the anchor; any other code, 1 included, gives the top-left corner.
    switch (code) {
        case 2: return {0, height};
        case 3: return {width, height};
        case 4: return {width, 0};
        case 5: return {0, height / 2};
        case 6: return {width / 2, height};
        case 7: return {width, height / 2};
        case 8: return {width / 2, 0};
        case 9: return {width / 2, height / 2};
        default: return {0, 0};
    }
}

// Rectangles that only touch give zero width or height and so no overlap; the product is 64-bit so
// that large rectangles cannot overflow it.
std::int64_t OverlapArea(const UiRect& a, const UiRect& b) {
    const int width = std::min(a.right, b.right) - std::max(a.left, b.left);
    const int height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    if (width <= 0 || height <= 0) return 0;
    return static_cast<std::int64_t>(width) * height;
}

// A rectangle touching the area's edges still counts as inside.
bool Inside(const UiRect& rect, const UiRect& area) {
    return rect.left >= area.left && rect.top >= area.top && rect.right <= area.right && rect.bottom <= area.bottom;
}

}  // namespace

LabelLayout::LabelLayout(const UiRect& area) : area_(area) {}

// Unlike SetArea, this also drops the labels and the fixed rectangles.
void LabelLayout::Reset(const UiRect& area) {
    area_ = area;
    labels_.clear();
    fixed_.clear();
    occupied_.clear();
    order_.clear();
    placed_ = false;
}

void LabelLayout::SetArea(const UiRect& area) {
    area_ = area;
    placed_ = false;
}

IOPText& LabelLayout::Add(std::unique_ptr<IOPText> label) {
    labels_.push_back(std::move(label));
    placed_ = false;
    return *labels_.back();
}

void LabelLayout::AddOccupied(const UiRect& rect, double weight) {
    fixed_.push_back({rect, weight});
    placed_ = false;
}

std::vector<LabelLayout::Candidate> LabelLayout::Candidates(const IOPText& label) {
    std::vector<int> codes;
    std::vector<double> degrees;
    const std::string order = label.Props().GetString("anchor.order");
    const std::string angles = label.Props().GetString("anchor.angle");
    // Reading stops at the first empty field, so "2,,3" yields only code 2; the i-th angle field
    // goes with the i-th code.
    for (int i = 0;; ++i) {
        const std::string field = GetField(order, i, ',');
        if (field.empty()) break;
        codes.push_back(static_cast<int>(LeadingInt64(field)));
        if (!angles.empty()) degrees.push_back(LeadingDouble(GetField(angles, i, ',')));
    }
    // The defaults follow the label's own codes and their -1 ends the list; a negative code among
    // the label's own codes ends it sooner.
    codes.insert(codes.end(), std::begin(kDefaultCodes), std::end(kDefaultCodes));
    degrees.insert(degrees.end(), std::begin(kDefaultDegrees), std::end(kDefaultDegrees));

    std::vector<Candidate> candidates;
    for (size_t i = 0; i < codes.size() && codes[i] >= 0; ++i)
        candidates.push_back({codes[i], i < degrees.size() ? degrees[i] : 0.0});
    return candidates;
}

UiRect LabelLayout::CandidateRect(int width, int height, UiPoint anchor, double shift, const Candidate& candidate) {
    double dx = 0;
    double dy = 0;
    // Code 9 centres the text on the anchor itself, so it ignores the shift.
    if (candidate.code != 9) {
        // The shift points straight up from the anchor, turned by the candidate's angle:
        // (-s sin A, -s cos A).
        UTrans turn;
        turn.SetAngle(candidate.degrees * std::numbers::pi / 180.0);
        dx = 0;
        dy = -shift;
        turn.Forward(dx, dy);
    }
    const UiPoint point = CodePoint(candidate.code, width, height);
    // Example: width 40, height 12, anchor (100, 50), code 9: the point is (20, 6), so the
    // rectangle's left is 80 and its top 44.
    const int left = anchor.x + static_cast<int>(RoundHalfAway(dx)) - point.x;
    const int top = anchor.y + static_cast<int>(RoundHalfAway(dy)) - point.y;
    return UiRect::FromSize(left, top, width, height);
}

double LabelLayout::Score(const UiRect& rect) const {
    const double area = static_cast<double>(rect.Width()) * rect.Height();
    // A zero-size label scores 0, so it takes its first usable candidate and stops.
    if (area <= 0) return 0;
    if (!Inside(rect, area_)) return 1;
    double covered = 0;
    for (const Occupied& taken : occupied_) {
        const std::int64_t overlap = OverlapArea(rect, taken.rect);
        if (overlap == 0) continue;
        // Example: a 40 x 12 candidate (area 480) that overlaps 10 x 12 of a weight 0.5 rectangle
        // gets 120 x 0.5 = 60 covered, a score of 0.125; any overlap with a weight of 1 scores 1.
        covered += taken.weight >= 1 ? area : static_cast<double>(overlap) * taken.weight;
    }
    return std::min(1.0, covered / area);
}

void LabelLayout::PlaceLabel(IOPText& label, double threshold) {
    // Pushed before any early return so that hidden labels count too; Place compares order_'s size
    // with the label count to skip passes.
    order_.push_back(&label);
    label.SetDot(false);
    label.SetScore(1);
    const UiPoint anchor = label.Anchor();
    const bool anchorNearArea = anchor.x >= area_.left - kOutsideMargin && anchor.x <= area_.right + kOutsideMargin &&
                                anchor.y >= area_.top - kOutsideMargin && anchor.y <= area_.bottom + kOutsideMargin;
    if (!anchorNearArea) {
        // Its segment is off the chart: nothing of it would be seen next to its text.
        label.SetHidden(true);
        return;
    }

    const int width = label.Rect().Width();
    const int height = label.Rect().Height();
    const std::vector<Candidate> candidates = Candidates(label);
    // Starting at 1 means a candidate is kept only when it lies inside the area and is not wholly
    // covered.
    double best = 1;
    std::optional<UiRect> kept;
    for (const Candidate& candidate : candidates) {
        const UiRect rect = CandidateRect(width, height, anchor, label.Shift(), candidate);
        if (rect.left <= 0 || rect.top <= 0) continue;
        const double score = Score(rect);
        if (score < best) {
            best = score;
            kept = rect;
            label.SetDot(true, anchor);
        }
        if (score < kEpsilon) break;
    }
    label.SetScore(best);
    if (!kept && !candidates.empty()) {
        // A label that must be shown but found no free place stays at its first choice.
        kept = CandidateRect(width, height, anchor, label.Shift(), candidates.front());
    }
    if (kept) label.SetRect(kept->Moved(-anchor.x, -anchor.y));
    // With the default threshold of 1, a label that kept nothing (best 1) is hidden unless its
    // priority is 0; a priority-0 label is shown at its best or first candidate even on top of
    // others.
    label.SetHidden(label.Priority() != 0 && best >= threshold);
    // Shown labels block later ones with full weight, so the label placed earlier wins any
    // conflict.
    if (!label.Hidden()) occupied_.push_back({label.PlacedRect(), 1});
}

void LabelLayout::Place(double threshold) {
    // Starting from the fixed rectangles each time keeps labels from an earlier Place from
    // blocking themselves.
    occupied_ = fixed_;
    order_.clear();
    std::vector<IOPText*> sorted;
    sorted.reserve(labels_.size());
    for (const auto& label : labels_) {
        // Every label is unhidden first so that one hidden last time is tried again.
        label->SetHidden(false);
        sorted.push_back(label.get());
    }
    // Top down; on one line the right one first.
    std::stable_sort(sorted.begin(), sorted.end(), [](const IOPText* a, const IOPText* b) {
        if (a->Anchor().y != b->Anchor().y) return a->Anchor().y < b->Anchor().y;
        return a->Anchor().x > b->Anchor().x;
    });
    if (ordered_) {
        for (IOPText* label : sorted) PlaceLabel(*label, threshold);
    } else {
        auto pass = [&](auto&& takes) {
            for (IOPText* label : sorted)
                if (takes(label->Priority())) PlaceLabel(*label, threshold);
        };
        pass([](int priority) { return priority == 0; });
        // Passes stop once every label is in order_; the last pass takes every priority other than
        // 0 and 1, negative ones included.
        if (order_.size() < sorted.size()) pass([](int priority) { return priority == 1; });
        if (order_.size() < sorted.size()) pass([](int priority) { return priority != 0 && priority != 1; });
    }
    placed_ = true;
}

void LabelLayout::Draw(ILabelCanvas& canvas, double threshold) {
    if (!placed_) Place(threshold);
    // Dots go first so that no dot is painted over any text.
    for (const IOPText* label : order_)
        if (!label->Hidden()) label->DrawAnchor(canvas);
    for (const IOPText* label : order_)
        if (!label->Hidden()) label->DrawText(canvas);
}
