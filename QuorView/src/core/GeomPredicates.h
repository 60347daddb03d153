#pragma once
// Exact plan predicates for decisions that decide topology (triangulation, point in
// face, booleans). A rounded determinant is used when its error bound proves its sign;
// otherwise the determinant is evaluated exactly as a floating-point expansion, so the
// answer is the sign of the true determinant of the given doubles.
//
// Exact as long as every coordinate is 0 or has a magnitude between 2^-100 and 2^100
// (see InPredicateRange); beyond that products can underflow or overflow.

namespace quorview {

// Twice the signed area of a, b, c: > 0 when they turn counter-clockwise, < 0 clockwise,
// 0 when collinear. The sign is exact; the magnitude is an approximation.
double Orient2d(double ax, double ay, double bx, double by, double cx, double cy);

// > 0 when d lies inside the circle through a, b, c taken counter-clockwise, < 0
// outside, 0 on it; for a, b, c clockwise the sign flips. The sign is exact.
double InCircle(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                double dy);

// Whether a coordinate lies where the two predicates above are exact.
bool InPredicateRange(double v);

}  // namespace quorview
