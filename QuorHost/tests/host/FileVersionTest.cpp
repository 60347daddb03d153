// A drawing of any version the peer writes, changed by a command script in QuorHost and
// saved: the peer reads it back in the version it was read in, every entity with its
// colours, transparency and texts, the file clean to the peer's audit.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "QuorProgramRun.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"

namespace fileversiontest {

// Each run makes a drawing with ezdxf in Python, lets the host draw one line in a copy of it, and
// hands both files to a second Python script that compares them. The untouched drawing is the
// reference: its modelspace entities are looked up in the saved file by handle, so a handle that
// changed counts as a lost entity. The compare script prints a line for each difference it finds,
// and the test asks for an exact output. Points may differ by 1e-9 of their distance from the
// origin, about 0.004 units at the survey coordinates used here.
std::string Program() { return (quortest::StageDir() / "bin" / "QuorHost").string(); }

// make VERSION PAGE FILE: a drawing at survey coordinates with an entity of each kind the
// host keeps, on a layer of a name beyond ASCII; true colours and transparency where the
// version has them. PAGE "ANSI_1252" makes a Latin drawing, any other a Chinese one.
const char* const kMake = R"(
import sys, ezdxf
ver, page, path = sys.argv[1:4]
doc = ezdxf.new(ver)
if page:
    doc.encoding = 'gbk' if page == 'ANSI_936' else 'cp1252'
utf8 = doc.dxfversion >= 'AC1021'
latin = page == 'ANSI_1252'
name = 'Bäume' if latin else '表格文字'
word = 'Straße 12' if latin else ('中文 Straße' if utf8 else '中文 文字')
X, Y = 512345.25, 4012345.75
msp = doc.modelspace()
layer = doc.layers.add(name, color=3)
colours = doc.dxfversion >= 'AC1018'
if colours:
    layer.rgb = (10, 200, 30)
    layer.transparency = 0.25
line = msp.add_line((X, Y, 1), (X + 120.5, Y - 33.25, 4), dxfattribs={'layer': name})
circle = msp.add_circle((X + 10, Y + 20), 7.5, dxfattribs={'color': 5})
if colours:
    line.rgb = (12, 34, 56)
    line.transparency = 0.5
    circle.transparency = 0.9
msp.add_arc((X, Y), 3, 10, 80)
msp.add_point((X + 1, Y + 1, 2))
msp.add_text(word, dxfattribs={'height': 2.5, 'insert': (X + 1, Y + 2), 'layer': name})
msp.add_3dface([(X, Y, 0), (X + 1, Y, 0), (X + 1, Y + 1, 1)])
msp.add_solid([(X, Y), (X + 1, Y), (X, Y + 1)])
msp.add_polyline2d([(X, Y), (X + 3, Y), (X + 3, Y + 3)])
msp.add_polyline3d([(X, Y, 0), (X + 1, Y, 1), (X + 2, Y + 1, 2)])
blk = doc.blocks.new('MANHOLE')
blk.add_circle((0, 0), 0.6)
blk.add_attdef('ID', (0.8, 0), dxfattribs={'height': 1})
ref = msp.add_blockref('MANHOLE', (X + 50, Y + 60), dxfattribs={'layer': name})
ref.add_attrib('ID', word, (X + 50.8, Y + 60))
if ver != 'R12':
    msp.add_mtext(word, dxfattribs={'insert': (X, Y + 10), 'char_height': 2, 'layer': name})
    msp.add_lwpolyline([(X, Y), (X + 5, Y), (X + 5, Y + 5)], dxfattribs={'layer': name})
    msp.add_ellipse((X, Y), major_axis=(10, 0), ratio=0.5)
    msp.add_spline([(X, Y), (X + 5, Y + 5), (X + 10, Y), (X + 15, Y + 3)])
    hatch = msp.add_hatch(color=2)
    hatch.paths.add_polyline_path([(X, Y), (X + 4, Y), (X + 4, Y + 4)], is_closed=True)
if doc.dxfversion >= 'AC1024':
    mesh = msp.add_mesh(dxfattribs={'layer': name})
    with mesh.edit_data() as m:
        m.vertices = [(X, Y, 0), (X + 1, Y, 0), (X + 1, Y + 1, 0), (X, Y + 1, 1)]
        m.faces = [(0, 1, 2, 3)]
doc.saveas(path)
)";

// compare MADE SAVED: what the saved drawing lost or changed of the made one.
const char* const kCompare = R"(
import sys, ezdxf
from ezdxf.math import Vec3
sys.stdout.reconfigure(encoding='utf-8')
made, saved = ezdxf.readfile(sys.argv[1]), ezdxf.readfile(sys.argv[2])
print('version', saved.dxfversion, saved.header.get('$DWGCODEPAGE'))
audit = saved.audit()
print('audit', len(audit.errors), len(audit.fixes))
for e in audit.errors + audit.fixes:
    print('  ', e.message)
def near(a, b):
    return Vec3(a).isclose(Vec3(b), abs_tol=1e-9 * max(1.0, Vec3(a).magnitude))
# A true colour goes with the nearest index colour; which index is the writer's.
def colour(x):
    return ('rgb', x.dxf.true_color) if x.dxf.hasattr('true_color') else ('index', x.dxf.get('color', 256))
def props(e):
    p = [e.dxftype(), e.dxf.layer, colour(e), e.dxf.get('transparency')]
    t = e.dxftype()
    if t in ('TEXT', 'ATTRIB'):
        p.append(e.dxf.text)
    elif t == 'MTEXT':
        p.append(e.text)
    elif t == 'INSERT':
        p.append([a.dxf.text for a in e.attribs])
    return p
def points(e):
    t = e.dxftype()
    if t in ('LINE',):
        return [e.dxf.start, e.dxf.end]
    if t in ('CIRCLE', 'ARC', 'ELLIPSE'):
        return [e.dxf.center]
    if t in ('TEXT', 'MTEXT', 'INSERT'):
        return [e.dxf.insert]
    if t == 'POINT':
        return [e.dxf.location]
    if t in ('LWPOLYLINE',):
        return list(e.vertices_in_wcs())
    if t == 'POLYLINE':
        return list(e.points())
    if t == 'MESH':
        return list(e.vertices)
    if t == 'SPLINE':
        return list(e.fit_points) or list(e.control_points)
    return []
for e in made.modelspace():
    o = saved.entitydb.get(e.dxf.handle)
    if o is None:
        print('lost', e.dxftype(), e.dxf.handle)
        continue
    if props(o) != props(e):
        print('changed', props(e), props(o))
    a, b = points(e), points(o)
    if len(a) != len(b) or not all(near(p, q) for p, q in zip(a, b)):
        print('moved', e.dxftype(), a, b)
for l in made.layers:
    k = saved.layers.get(l.dxf.name) if saved.layers.has_entry(l.dxf.name) else None
    if k is None:
        print('lost layer', l.dxf.name)
    elif (colour(k), k.transparency) != (colour(l), l.transparency):
        print('layer changed', l.dxf.name, (colour(l), l.transparency), (colour(k), k.transparency))
added = [e for e in saved.modelspace() if e.dxftype() == 'LINE' and near(e.dxf.start, (500000.5, 4000000.25, 0))
         and near(e.dxf.end, (500010.5, 4000020.25, 0))]
print('added', len(added))
)";

// One row of the table: the first two fields drive the make script, the last two are what the
// compare script must print. R12 is the row where the version rises: ezdxf writes it as AC1009 and
// the saved file is expected as AC1015.
struct Version {
  const char* ezdxf;  // the version the peer writes
  // When empty, the make script leaves the encoding alone and still takes the Chinese branch for
  // layer name and text. That works from R2007 on because DXF text is UTF-8 there, whatever
  // $DWGCODEPAGE says.
  const char* page;   // the code page it is asked to write (empty: its own)
  const char* acad;   // the version the host saves
  // Compared as text with $DWGCODEPAGE in the header of the saved file.
  const char* savedPage;
};

class FileVersion : public ::testing::TestWithParam<Version> {};

TEST_P(FileVersion, IsKeptThroughAChangeInTheHost) {
  const Version v = GetParam();
  const std::string dir = quortest::FreshDir("fileversion");
  // The host overwrites plan.dxf, so made.dxf has to stay a separate file or nothing would be left
  // to compare with.
  const std::string made = dir + "/made.dxf", saved = dir + "/plan.dxf";
  std::string out;
  // The script unpacks exactly three arguments, so an empty page must still be passed as one.
  ASSERT_EQ(quortest::RunPython(kMake, {v.ezdxf, v.page, made}, out), 0) << out;
  {
    // The inner block closes both streams, which flushes the copy before the host opens it. Binary
    // mode keeps the code page bytes as ezdxf wrote them.
    std::ifstream in(made, std::ios::binary);
    std::ofstream copy(saved, std::ios::binary);
    copy << in.rdbuf();
  }
  // The blank last line ends LINE's prompt for further points. The temporary stream is destroyed
  // at the end of this statement, so the script is complete on disk before the host starts. The
  // compare script looks for these same two end points; change them in both places.
  std::ofstream(dir + "/line.scr") << "LINE\n500000.5,4000000.25\n500010.5,4000020.25\n\n";
  // The script holds no save command: the drawing named as last argument is saved by the run
  // itself.
  const quortest::ProgramResult r = quortest::RunArgv({Program(), "--script", dir + "/line.scr", saved}, dir);
  // Stops here on a failed run, since plan.dxf could still be the plain copy and the comparison
  // would then only show "added 0" without the host's own message.
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // The order matters: the script walks the entities and layers of the first file and looks them
  // up in the second. The new line is therefore not reported as a difference but counted on its
  // own.
  ASSERT_EQ(quortest::RunPython(kCompare, {made, saved}, out), 0) << out;
  // For the Latin R2004 row this is "version AC1018 ANSI_1252", "audit 0 0", "added 1". An audit
  // message or a lost, changed or moved entity prints between the last two lines and breaks the
  // equality; a line drawn twice would give "added 2".
  EXPECT_EQ(out, std::string("version ") + v.acad + " " + v.savedPage + "\naudit 0 0\nadded 1\n");
}

// Up to R2004 the text is stored in the drawing's code page, so those versions name one; R2000 and
// R2004 run with both a Chinese and a Latin page.
INSTANTIATE_TEST_SUITE_P(Versions, FileVersion,
                         ::testing::Values(Version{"R12", "ANSI_936", "AC1015", "ANSI_936"},
                                           Version{"R2000", "ANSI_936", "AC1015", "ANSI_936"},
                                           Version{"R2000", "ANSI_1252", "AC1015", "ANSI_1252"},
                                           Version{"R2004", "ANSI_936", "AC1018", "ANSI_936"},
                                           Version{"R2004", "ANSI_1252", "AC1018", "ANSI_1252"},
                                           Version{"R2007", "", "AC1021", "ANSI_1252"},
                                           Version{"R2010", "", "AC1024", "ANSI_1252"},
                                           Version{"R2013", "", "AC1027", "ANSI_1252"},
                                           Version{"R2018", "", "AC1032", "ANSI_1252"}),
                         [](const auto& info) {
                           // Test names must be unique and without punctuation, so the page itself
                           // can't be used: the two R2000 rows become "R2000" and "R2000Latin".
                           // The page is wrapped in a string because == on two char pointers would
                           // compare addresses.
                           return std::string(info.param.ezdxf) +
                                  (std::string(info.param.page) == "ANSI_1252" ? "Latin" : "");
                         });

}  // namespace fileversiontest
