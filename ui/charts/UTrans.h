#pragma once
// A small 2-D transform: rotate, then scale, then move. The label placement turns a label's
// shift (a distance straight up from its anchor) by the candidate's angle with it.
//
// Each step applies only while it is in use: the offset when one of its values, the scale
// when one of its factors and the rotation when its angle has a magnitude of at least 1e-7.
// The angle is kept in [0, 2*pi).

class UTrans {
public:
    static constexpr double kEpsilon = 1e-7;

    UTrans() = default;
    virtual ~UTrans() = default;

    virtual void Set(double offsetX, double offsetY, double scaleX, double scaleY, double angle);
    virtual void SetOffset(double x, double y);
    virtual void SetScale(double x, double y);
    // Radians; any value is brought into [0, 2*pi).
    virtual void SetAngle(double angle);
    virtual void MoveOffset(double dx, double dy);
    // (x, y) -> (x cos a + y sin a, y cos a - x sin a), times the scale, plus the offset.
    virtual void Forward(double& x, double& y) const;
    // Undoes Forward; a scale factor below 1e-7 in magnitude divides to 0.
    virtual void Inverse(double& x, double& y) const;

    double OffsetX() const { return offsetX_; }
    double OffsetY() const { return offsetY_; }
    double ScaleX() const { return scaleX_; }
    double ScaleY() const { return scaleY_; }
    double Angle() const { return angle_; }

private:
    static void Rotate(double& x, double& y, double sine, double cosine);

    double offsetX_ = 0;
    double offsetY_ = 0;
    double scaleX_ = 1;
    double scaleY_ = 1;
    double angle_ = 0;
    double sine_ = 0;
    double cosine_ = 1;
    bool offsetUsed_ = false;
    bool scaleUsed_ = true;
    bool angleUsed_ = false;
};

// value brought into [0, period) with a floating modulo (for any finite value).
double WrapPeriod(double value, double period);
