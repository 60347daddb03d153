// The control library: script editor, rich-text and HTML controls, window framework
// and CAD-aware controls. It registers nothing at load time.
#include "QuorCtrl/QuorCtrlExport.h"
