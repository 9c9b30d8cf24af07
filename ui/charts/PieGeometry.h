#pragma once
// The geometry of a ring chart, free of any window system.
//
// Angles are in turns, measured clockwise on the screen from the 9 o'clock position: 0 is
// left of the centre, 0.25 above it, 0.5 right of it and 0.75 below it. The point at turn t
// and distance r from the centre (cx, cy) is (cx - r cos 2 pi t, cy - r sin 2 pi t), with y
// growing downwards. Radii are fractions of the chart radius R, half the smaller side of the
// chart. Everything here is in window pixels.

// The chart's centre and size for a window of width x height.
struct PieFrame {
    double centerX = 0;
    double centerY = 0;
    double diameter = 0;  // the smaller side
    double Radius() const { return diameter / 2; }
};
PieFrame MakePieFrame(int width, int height);

struct PiePoint {
    double x = 0;
    double y = 0;
};
// The point at turn t and distance r (pixels) from the frame's centre.
PiePoint PointAtTurn(const PieFrame& frame, double turn, double distance);
// The turn of a point seen from the centre, in [0, 1); 0 for the centre itself.
double TurnOfPoint(const PieFrame& frame, double x, double y);

// One ring segment as the owner describes it: angular range and radii as fractions of R.
struct RingSpec {
    double angleBegin = 0;
    double angleEnd = 0;
    double radiusBegin = 0;
    double radiusEnd = 0;
};

// A ring segment in pixels.
struct RingSegment {
    bool drawn = false;  // false: no usable angle range or ring width; neither drawn nor hit
    bool fullDisc = false;  // radius from 0, angles 0 to 1: drawn as a whole disc
    double angleBegin = 0;  // turns
    double span = 0;        // turns, at most 1 (a whole ring)
    double inner = 0;       // pixels
    double outer = 0;       // pixels
    bool WholeRing() const { return span >= 1.0; }
};
RingSegment MakeRingSegment(const PieFrame& frame, const RingSpec& spec);

// Whether the point (window pixels) lies on the segment: between its radii and inside its
// angular range. Edges belong to the segment.
bool SegmentContains(const PieFrame& frame, const RingSegment& segment, double x, double y);

// Degrees of a label's position as the placement reads it: 90 at the left, 0 at the top,
// 270 at the right and 180 at the bottom, in [0, 360).
double LabelDegrees(double turn);
