// The frame library: script engine, script output and (later) the run windows.
#include "QuorFrame/QuorFrameExport.h"
