#pragma once
// How the script functions reach the run's 3-D preview without linking the window
// library: registry functions under these names, which the window library registers when
// a window session starts. The object of each call is a PreviewRequest. Where none is
// registered (a run without a window) the calls do nothing.
#include <string>

class CQuor3DCtrl;
class JDatabase;

struct PreviewRequest {
  CQuor3DCtrl* ctrl = nullptr;
  // Filled by kPreviewViewDb: the drawing database of the control's OpenGL view.
  JDatabase* viewDb = nullptr;
};

// Fills viewDb (null when the control has no OpenGL view).
inline constexpr const char* kPreviewViewDb = "PREVIEW3D_VIEWDB";
// Updates the control's window, activates it and redraws the view.
inline constexpr const char* kPreviewRefresh = "PREVIEW3D_REFRESH";
// Shows the box whose corners are parameters 0 and 1 (point texts) in the view.
inline constexpr const char* kPreviewZoom = "PREVIEW3D_ZOOM";
