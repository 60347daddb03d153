#pragma once
// ezdxf's own drawing of a DXF file (its drawing add-on through matplotlib), as a
// picture of a plan window, for tests that set the suite's previews beside it. Colours
// on black, no smoothing of edges, the window mapped onto the whole picture.
#include <string>

#include "QuorPython.h"

namespace quortest {

inline const char* const kEzdxfDrawingScript = R"PY(
import sys
try:
    import matplotlib
except ImportError:
    print("no matplotlib"); sys.exit(3)
matplotlib.use("Agg")
import matplotlib.pyplot as plt
import ezdxf
from ezdxf.addons.drawing import RenderContext, Frontend
from ezdxf.addons.drawing.matplotlib import MatplotlibBackend
from ezdxf.addons.drawing.properties import LayoutProperties
dxf, png = sys.argv[1], sys.argv[2]
x0, y0, x1, y1 = (float(v) for v in sys.argv[3:7])
w, h = int(sys.argv[7]), int(sys.argv[8])
plt.rcParams["lines.antialiased"] = False
plt.rcParams["patch.antialiased"] = False
plt.rcParams["text.antialiased"] = False
doc = ezdxf.readfile(dxf)
msp = doc.modelspace()
fig = plt.figure(figsize=(w / 100, h / 100), dpi=100)
ax = fig.add_axes([0, 0, 1, 1])
ax.set_axis_off()
ctx = RenderContext(doc)
# The layers' line types are resolved for the layout first: given layout properties
# alone, the add-on leaves them out.
ctx.set_current_layout(msp)
lp = LayoutProperties.from_layout(msp)
lp.set_colors("#000000")
Frontend(ctx, MatplotlibBackend(ax, adjust_figure=False)).draw_layout(msp, finalize=False, layout_properties=lp)
ax.set_xlim(x0, x1)
ax.set_ylim(y0, y1)
ax.set_facecolor("black")
fig.savefig(png, dpi=100, facecolor="black")
)PY";

// Writes ezdxf's picture of the window (x0, y0)-(x1, y1) of dxf, w × h pixels, to png.
// 0 when written, 3 when matplotlib (python3-matplotlib) is missing, else the failure;
// what the script printed goes to output.
inline int EzdxfPicture(const std::string& dxf, const std::string& png, double x0, double y0,
                        double x1, double y1, int w, int h, std::string& output) {
  auto num = [](double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", v);
    return std::string(text);
  };
  return RunPython(kEzdxfDrawingScript,
                   {dxf, png, num(x0), num(y0), num(x1), num(y1), std::to_string(w), std::to_string(h)},
                   output);
}

}  // namespace quortest
