#pragma once
// Host services beside the command line: file search on the support path, the host's
// own settings, the status-bar progress meter, the current user coordinate system and
// view, and the palette.
#include <cstddef>

#include "cadhost/AcGeMatrix3d.h"
#include "cadhost/adsdef.h"

class AcDbDatabase;
class AcDbViewTableRecord;
class AcDbViewport;

// Finds a file as given (absolute, or from the current folder), then beside the current
// drawing, then in the support folders (names compare without case). RTNORM with the
// full path, RTERROR when none is found or it does not fit.
CADHOST_EXPORT int acedFindFile(const ACHAR* name, ACHAR* result, std::size_t bufLen = 512);

// The host's settings (kept for the session), falling back to the process environment.
CADHOST_EXPORT int acedGetEnv(const ACHAR* name, ACHAR* value, std::size_t bufLen = 512);
CADHOST_EXPORT int acedSetEnv(const ACHAR* name, const ACHAR* value);
// Host internal: forgets a setting of the session (the environment's value shows again).
CADHOST_EXPORT void cadhostUnsetEnv(const ACHAR* name);

// The progress meter of long operations, through the suite's progress hook.
CADHOST_EXPORT int acedSetStatusBarProgressMeter(const ACHAR* label, int minPos, int maxPos);
CADHOST_EXPORT int acedSetStatusBarProgressMeterPos(int pos);
CADHOST_EXPORT void acedRestoreStatusBar();

// The current user coordinate system as the matrix from it to world coordinates.
CADHOST_EXPORT Acad::ErrorStatus acedGetCurrentUCS(AcGeMatrix3d& mat);
CADHOST_EXPORT Acad::ErrorStatus acedSetCurrentUCS(const AcGeMatrix3d& mat);
// The same for a database (the current one when null): its model-space UCS.
CADHOST_EXPORT bool acdbUcsMatrix(AcGeMatrix3d& mat, AcDbDatabase* db = nullptr);

// Makes the view current in the current viewport (this host has one viewport a space;
// the viewport argument is not looked at): its centre, height and width (fitted into the
// screen), direction, target, twist, lens, clipping and perspective, kept in the view
// variables and the drawing's active viewport. eNullObjectPointer, eInvalidInput for a
// height that is not positive or a direction of zero length, eNoDatabase without a
// working drawing.
CADHOST_EXPORT Acad::ErrorStatus acedSetCurrentView(AcDbViewTableRecord* view, AcDbViewport* viewport);

// With TILEMODE off, switch the layout to work in its model space or in its paper space
// (CVPORT 2 or 1). eNotApplicable when TILEMODE is on, eNoDatabase without a working
// drawing. Exported under their plain names, so that plug-ins can look them up in the
// host program by name.
extern "C" CADHOST_EXPORT Acad::ErrorStatus acedMspace();
extern "C" CADHOST_EXPORT Acad::ErrorStatus acedPspace();

// The palette colour of an index as 0x00BBGGRR (red in the low byte).
CADHOST_EXPORT int32_t acedGetRGB(int colorIndex);
