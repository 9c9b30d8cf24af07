/*
 * Keeps a rotation, scale and offset, each with a flag saying whether it is in use. Each setter
 * refreshes its flag, and Forward and Inverse skip any step whose flag is off, with Inverse
 * applying the steps in reverse order.
 */
#include "UTrans.h"

#include <cmath>
#include <numbers>

double WrapPeriod(double value, double period) {
    if (!std::isfinite(value) || period <= 0) return 0;
    double wrapped = std::fmod(value, period);
    // For -0.25 with period 1, fmod gives -0.25 and adding 1 gives 0.75.
    if (wrapped < 0) wrapped += period;
    // fmod of a tiny negative value plus the period can round up to the period itself.
    return wrapped >= period ? 0 : wrapped;
}

void UTrans::Set(double offsetX, double offsetY, double scaleX, double scaleY, double angle) {
    SetOffset(offsetX, offsetY);
    SetScale(scaleX, scaleY);
    SetAngle(angle);
}

void UTrans::SetOffset(double x, double y) {
    offsetX_ = x;
    offsetY_ = y;
    offsetUsed_ = std::fabs(x) >= kEpsilon || std::fabs(y) >= kEpsilon;
}

void UTrans::SetScale(double x, double y) {
    scaleX_ = x;
    scaleY_ = y;
    scaleUsed_ = std::fabs(x) >= kEpsilon || std::fabs(y) >= kEpsilon;
}

void UTrans::SetAngle(double angle) {
    angle_ = WrapPeriod(angle, 2 * std::numbers::pi);
    // Sine and cosine are cached so Forward and Inverse need no trigonometry of their own.
    sine_ = std::sin(angle_);
    cosine_ = std::cos(angle_);
    angleUsed_ = angle_ >= kEpsilon;
}

// Goes through SetOffset so the in-use flag follows the new sum.
void UTrans::MoveOffset(double dx, double dy) { SetOffset(offsetX_ + dx, offsetY_ + dy); }

void UTrans::Rotate(double& x, double& y, double sine, double cosine) {
    // At angle pi/2 (sine 1, cosine 0) the point (1, 0) becomes (0, -1).
    const double rotatedX = x * cosine + y * sine;
    const double rotatedY = y * cosine - x * sine;
    x = rotatedX;
    y = rotatedY;
}

void UTrans::Forward(double& x, double& y) const {
    if (angleUsed_) Rotate(x, y, sine_, cosine_);
    if (scaleUsed_) {
        x *= scaleX_;
        y *= scaleY_;
    }
    if (offsetUsed_) {
        x += offsetX_;
        y += offsetY_;
    }
}

void UTrans::Inverse(double& x, double& y) const {
    if (offsetUsed_) {
        x -= offsetX_;
        y -= offsetY_;
    }
    if (scaleUsed_) {
        x = std::fabs(scaleX_) < kEpsilon ? 0 : x / scaleX_;
        y = std::fabs(scaleY_) < kEpsilon ? 0 : y / scaleY_;
    }
    // Turning by 2*pi - a undoes the turn by a.
    if (angleUsed_) Rotate(x, y, -sine_, cosine_);
}
