#pragma once
// The site corner the hatch tests draw at. The tests that use it are written inside the
// namespace: a using-directive would reach the next source of a unity batch.

namespace hatchtest {

constexpr double kPi = 3.14159265358979323846;
// Lines of a pattern are anchored at the plane's origin, far away from here.
constexpr double kX = 500100.0, kY = 4000200.0;

}  // namespace hatchtest
