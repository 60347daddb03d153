#pragma once
// The current view as the host's display and its variables keep it: VIEWCTR (user
// coordinates), VIEWSIZE (height in drawing units), VSMIN/VSMAX (the corners of the
// screen, with the screen's proportions), VIEWDIR, TARGET, VIEWTWIST, LENSLENGTH,
// VIEWMODE, FRONTZ and BACKZ. The host fits a view's window into the screen: the height
// shown is the larger of the view's height and its width over the screen's aspect.
#include "cadhost/CadHostExport.h"

namespace cadhost {

// The plan view whose centre is the world point (x, y) and that shows the given height
// (and at least the given width) of the drawing. The window calls it when the person
// pans or zooms; acedSetCurrentView ends here as well.
CADHOST_EXPORT void SetPlanView(double centerX, double centerY, double height, double width = 0);
// The centre (world) and height of the current view.
CADHOST_EXPORT void CurrentPlanView(double& centerX, double& centerY, double& height);
// The screen's proportions (width over height) from SCREENSIZE.
CADHOST_EXPORT double ScreenAspect();

}  // namespace cadhost
