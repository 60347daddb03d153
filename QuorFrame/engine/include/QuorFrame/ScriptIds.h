#pragma once
// Entity id lists as scripts pass them: ids joined by ":", where a piece "a-b" is the
// run a to b that answers write (JImage::EntID2String), so an answer passed straight
// back names the same entities.
#include <string>
#include <vector>

#include "QuorFrame/QuorFrameExport.h"

namespace quor {

// Most ids a list may expand to, in one "a-b" run or in all together: a typo or a
// hostile text cannot make a list of billions.
inline constexpr int kMaxIdRun = 1 << 24;

// The ids of an id-list text in order. A piece is a decimal id, "a-b" with 0 ≤ a ≤ b
// (expanded; a run that would take the list past kMaxIdRun, a reversed run or trailing
// junk makes the piece be skipped), or "-1" when keepMinusOne (the "all" of some commands). Empty or
// non-numeric pieces are skipped, never read as id 0. Blanks around pieces are ignored.
QUORFRAME_EXPORT std::vector<int> ReadIdList(const std::string& text, bool keepMinusOne = false);

}  // namespace quor
