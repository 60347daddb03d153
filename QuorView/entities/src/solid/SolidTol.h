#pragma once
// The tolerance of the solid builders: points, lengths and angles closer than this are
// equal.
namespace quorsolid {

inline constexpr double kTol = 1e-5;

}  // namespace quorsolid
