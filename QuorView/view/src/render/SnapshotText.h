#pragma once
// The diagnostic of a snapshot asked for where no off-screen context can be made; the
// core says it before the graphics library is loaded, that library after.

namespace quorrender {

inline constexpr const char* kNoOffscreen =
    "No off-screen OpenGL here: the 3-D snapshot was not drawn";

}  // namespace quorrender
