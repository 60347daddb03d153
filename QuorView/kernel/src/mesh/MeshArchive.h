#pragma once
// Limits shared by the mesh readers: a count read from an archive is trusted only
// when the records it announces can still be there.
#include <cstdint>

namespace quorview::mesh {

// Smallest stored vertex: version word and nine doubles.
inline constexpr uint64_t kMinVertexRecord = 4 + 9 * 8;
// Smallest stored face: version word and an empty vertex list.
inline constexpr uint64_t kMinFaceRecord = 4 + 8;
// No mesh the suite builds comes near this; larger counts are corrupt data.
inline constexpr int32_t kMaxArchiveCount = 1 << 26;

}  // namespace quorview::mesh
