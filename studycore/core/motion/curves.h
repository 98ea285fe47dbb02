#pragma once

#include <functional>

namespace pexaro {

// A mapping of animation progress 0..1 to eased progress; f(0) = 0 and f(1) = 1.
using Curve = double (*)(double);

namespace curves {
double linear(double t);
double ease(double t);
double easeIn(double t);
double easeOut(double t);
double easeInOut(double t);
double easeInCubic(double t);
double easeOutCubic(double t);
double easeInOutCubic(double t);
double easeOutQuart(double t);
double easeInBack(double t);
double easeOutBack(double t);
double elasticOut(double t);
double decelerate(double t);
double fastOutSlowIn(double t);
}  // namespace curves

// A CSS-style cubic Bézier timing function through (0,0), (x1,y1), (x2,y2), (1,1).
double cubicBezier(double x1, double y1, double x2, double y2, double t);

}  // namespace pexaro
