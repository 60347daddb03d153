#pragma once
// The batch progress window as the download code may use it.
#include "QuorFrame/CBatchProgressWnd.h"

namespace qcdownload {

// The open batch progress window, or null; always null off the user-interface thread,
// where a script may run on a batch worker and must not touch widgets.
CBatchProgressWnd* BatchWindow();
// The same, first asking the window library to create one when create is set.
CBatchProgressWnd* BatchWindow(bool create);

}  // namespace qcdownload
