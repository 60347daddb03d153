#pragma once
// The run-time fields of a script that placing it uses, named once: the frame library
// keeps them under its own generic names.
#include "QuorFrame/JScript.h"

namespace qc {

// Where the script's drawing stands.
inline JPoint3d& InsertPoint(JScript& s) { return s.m_pt1; }
inline const JPoint3d& InsertPoint(const JScript& s) { return s.m_pt1; }
// The run counter (scripts read it as nExeTime): cleared before a run that should count
// as a first one, as the CAD library does before it runs a script in the drawing.
inline int& RunFlag(JScript& s) { return s.m_nRun2; }
// Which point variable the user is placing (from 1); scripts read it as nDragPos.
inline int& PointStep(JScript& s) { return s.m_nRun4; }
// 2 while the placement previews; scripts read it as nCustomDrag.
inline int& RerunFlag(JScript& s) { return s.m_nRun7; }
// The point variable the placement begins with (below 2: the first).
inline int& StartPoint(JScript& s) { return s.m_nRun8; }

}  // namespace qc
