/*
 * Converts between turns and window pixels for a ring chart and hit-tests its segments.
 * MakeRingSegment turns a RingSpec into pixels once; SegmentContains then checks points against
 * that result, using TurnOfPoint, the inverse of PointAtTurn.
 */
#include "PieGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "UTrans.h"
#include "core/Format.h"

namespace {

constexpr double kEpsilon = 1e-7;
constexpr double kTwoPi = 2 * std::numbers::pi;

}  // namespace

PieFrame MakePieFrame(int width, int height) {
    PieFrame frame;
    const int w = std::max(0, width);
    const int h = std::max(0, height);
    frame.centerX = static_cast<double>(RoundHalfAway(w * 0.5));
    frame.centerY = static_cast<double>(RoundHalfAway(h * 0.5));
    frame.diameter = std::min(w, h);
    return frame;
}

PiePoint PointAtTurn(const PieFrame& frame, double turn, double distance) {
    // Turn 0 gives (cx - d, cy), left of the centre; turn 0.25 gives (cx, cy - d), above it, since
    // y grows downwards.
    return {frame.centerX - distance * std::cos(kTwoPi * turn), frame.centerY - distance * std::sin(kTwoPi * turn)};
}

double TurnOfPoint(const PieFrame& frame, double x, double y) {
    const double dx = frame.centerX - x;
    const double dy = frame.centerY - y;
    if (std::fabs(dx) < kEpsilon && std::fabs(dy) < kEpsilon) return 0;
    return WrapPeriod(std::atan2(dy, dx) / kTwoPi, 1.0);
}

RingSegment MakeRingSegment(const PieFrame& frame, const RingSpec& spec) {
    RingSegment segment;
    const double radius = frame.Radius();
    const double begin = spec.radiusBegin * radius;
    const double end = spec.radiusEnd * radius;
    const double span = spec.angleEnd - spec.angleBegin;
    segment.fullDisc = std::fabs(spec.radiusBegin) < kEpsilon && std::fabs(spec.angleBegin) < kEpsilon &&
                       std::fabs(spec.angleEnd - 1) < kEpsilon;
    // NaN or infinite angles give a non-finite span and leave the segment undrawn.
    if (std::fabs(end - begin) < kEpsilon || std::fabs(span) < kEpsilon || !std::isfinite(span)) return segment;
    segment.drawn = true;
    segment.inner = std::max(0.0, std::min(begin, end));
    segment.outer = std::max(begin, end);
    // A range given backwards covers the same arc forwards.
    segment.angleBegin = WrapPeriod(span > 0 ? spec.angleBegin : spec.angleEnd, 1.0);
    // Angles 0.9 to 0.6 give span -0.3, so the arc starts at 0.6 with span 0.3; angles 0 to 1.5
    // are capped to span 1, a whole ring.
    segment.span = std::min(1.0, std::fabs(span));
    return segment;
}

bool SegmentContains(const PieFrame& frame, const RingSegment& segment, double x, double y) {
    if (!segment.drawn) return false;
    const double distance = std::hypot(x - frame.centerX, y - frame.centerY);
    if (distance < segment.inner || distance > segment.outer) return false;
    if (segment.fullDisc || segment.WholeRing()) return true;
    const double along = WrapPeriod(TurnOfPoint(frame, x, y) - segment.angleBegin, 1.0);
    // along is the turn measured forward from the start: with start 0.6 and span 0.3, a point at
    // turn 0.7 gives 0.1 and hits, one at 0.95 gives 0.35 and misses; a point a hair before the
    // start wraps to just under 1 and the second test keeps it.
    return along <= segment.span + kEpsilon || along >= 1.0 - kEpsilon;
}

double LabelDegrees(double turn) { return WrapPeriod((0.25 - turn) * 360.0, 360.0); }
