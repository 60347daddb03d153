#pragma once
// The angle constants of the library's sources. One copy, so that sources compiled
// together in one batch see a single definition; a source takes the names it uses
// into its own unnamed namespace (`using quorview::kPi;`).
namespace quorview {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double k2Pi = 6.283185307179586;
inline constexpr double kHalfPi = 1.5707963267948966;

}  // namespace quorview
