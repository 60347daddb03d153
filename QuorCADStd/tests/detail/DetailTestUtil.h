#pragma once
// What the symbol tests share: a drawing with a CJK text style, layers and a registered
// application; its entities as the peer reader sees them after a save; text boxes from
// the host's font metrics.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcTextStyle.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/TextMetrics.h"
#include "cadhost/adsdef.h"

namespace detailtest {

using cadstdtest::kPi;

inline const AcGeVector3d kSites[] = {AcGeVector3d(0, 0, 0),
                                      AcGeVector3d(512345.25, 4012345.75, 0)};

inline AcDbObjectId AddTextStyle(AcDbDatabase* db, const char* name, double xScale) {
  AcDbTextStyleTable* table = nullptr;
  EXPECT_EQ(db->getTextStyleTable(table, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbTextStyleTableRecord;
  rec->setName(name);
  rec->setFont("宋体", false, false, 134, 2);
  rec->setXScale(xScale);
  AcDbObjectId id;
  EXPECT_EQ(table->add(id, rec), Acad::eOk);
  rec->close();
  table->close();
  return id;
}

inline AcDbObjectId AddLayer(AcDbDatabase* db, const char* name) { return cadstdtest::AddLayer(db, name); }

// Extended data of a registered application; free with acutRelRb.
inline resbuf* MarkData(AcDbDatabase* db, const char* app, const char* value) {
  AcDbRegAppTable* table = nullptr;
  EXPECT_EQ(db->getRegAppTable(table, AcDb::kForWrite), Acad::eOk);
  if (!table->has(app)) {
    auto* rec = new AcDbRegAppTableRecord;
    rec->setName(app);
    EXPECT_EQ(table->add(rec), Acad::eOk);
    rec->close();
  }
  table->close();
  return acutBuildList(1001, app, 1000, value, RTNONE);
}

// The box of one line of text in the "宋体" face, from the host's metrics.
inline cadhost::TextBox Box(const std::string& text, double height, double widthFactor) {
  cadhost::TextBox box;
  EXPECT_TRUE(cadhost::MeasureTextLine(text, "宋体", "", "", height, widthFactor, box)) << text;
  EXPECT_GT(box.Width(), 0) << text;
  return box;
}

// An entity as the peer read it: kind, layer, a name (text style, tag or block), the
// text, the extended data of the test's application, and numbers relative to the site:
//  LINE start end | LWPOLYLINE const-width elevation (x y start-width end-width bulge)...
//  TEXT / ATTRIB / ATTDEF insert align height width-factor rotation(deg) halign valign
//  INSERT insert xscale yscale zscale rotation(deg) | CIRCLE centre radius
// Attributes of an insert follow it as "INSERT.ATTRIB", the circles ezdxf's own
// transform of the insert gives as "INSERT>CIRCLE"; block contents as "DEF.<kind>"
// after a "BLOCK" line, in block coordinates.
struct Peer {
  std::string type, layer, name, text, xdata;
  std::vector<double> v;
  AcGePoint3d At(std::size_t i) const { return AcGePoint3d(v.at(i), v.at(i + 1), v.at(i + 2)); }
};

inline std::vector<Peer> ReadBack(AcDbDatabase* db, const AcGeVector3d& site,
                                  const std::string& name) {
  const std::string file = quortest::FreshDir(name) + "/" + name + ".dxf";
  EXPECT_EQ(db->saveAs(file.c_str()), Acad::eOk);
  std::string out;
  const int rc = quortest::RunPython(R"(
import re, sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
ox, oy = float(sys.argv[2]), float(sys.argv[3])
def u(s): return re.sub(r'\\U\+([0-9A-Fa-f]{4})', lambda m: chr(int(m.group(1), 16)), s)
def xd(e):
    if not e.has_xdata('QUOR_TEST'): return ''
    return ','.join(str(v) for c, v in e.get_xdata('QUOR_TEST'))
def out(kind, e, name, text, nums):
    print('\t'.join([kind, e.dxf.layer, name, text, xd(e), ' '.join('%.9f' % x for x in nums)]))
def show(e, kind, site=True):
    dx, dy = (ox, oy) if site else (0.0, 0.0)
    def p(v): return [v[0] - dx, v[1] - dy, v[2]]
    t = e.dxftype()
    if t == 'LINE': out(kind + t, e, '', '', p(e.dxf.start) + p(e.dxf.end))
    elif t == 'LWPOLYLINE':
        nums = [e.dxf.get('const_width', -1), e.dxf.get('elevation', 0)]
        for x, y, sw, ew, b in e.get_points('xyseb'): nums += [x - dx, y - dy, sw, ew, b]
        out(kind + t, e, '', '', nums)
    elif t in ('TEXT', 'ATTRIB', 'ATTDEF'):
        ins = e.dxf.insert
        al = e.dxf.get('align_point', ins)
        name = e.dxf.style + ('' if t == 'TEXT' else '/' + e.dxf.tag)
        out(kind + t, e, name, u(e.dxf.text), p(ins) + p(al) + [e.dxf.height, e.dxf.get('width', 1),
            e.dxf.get('rotation', 0), e.dxf.get('halign', 0), e.dxf.get('valign', 0)])
    elif t == 'CIRCLE': out(kind + t, e, '', '', p(e.dxf.center) + [e.dxf.radius])
    elif t == 'INSERT':
        out(kind + t, e, e.dxf.name, '', p(e.dxf.insert) + [e.dxf.get('xscale', 1), e.dxf.get('yscale', 1),
            e.dxf.get('zscale', 1), e.dxf.get('rotation', 0)])
        for a in e.attribs: show(a, 'INSERT.')
        for v in e.virtual_entities():
            if v.dxftype() == 'CIRCLE': show(v, 'INSERT>')
    else: out(kind + t, e, '', '', [])
for e in doc.modelspace(): show(e, '')
for b in doc.blocks:
    if b.name.startswith('*'): continue
    print('\t'.join(['BLOCK', '', b.name, '', '', '%d' % len(b)]))
    for e in b: show(e, 'DEF.', False)
)",
                                     {file, std::to_string(site.x), std::to_string(site.y)}, out);
  EXPECT_EQ(rc, 0) << out;
  std::vector<Peer> all;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> f;
    std::size_t from = 0;
    for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
      f.push_back(line.substr(from, tab - from));
    f.push_back(line.substr(from));
    EXPECT_EQ(f.size(), 6u) << line;
    if (f.size() != 6) continue;
    Peer e{f[0], f[1], f[2], f[3], f[4], {}};
    std::istringstream nums(f[5]);
    for (double x; nums >> x;) e.v.push_back(x);
    all.push_back(e);
  }
  return all;
}

// The entries of one kind, in file order.
inline std::vector<Peer> OfType(const std::vector<Peer>& all, const std::string& type) {
  std::vector<Peer> out;
  for (const Peer& e : all)
    if (e.type == type) out.push_back(e);
  return out;
}

// The peer reads coordinates relative to the site: a fixed small tolerance fits.
inline void ExpectAt(const AcGePoint3d& got, const AcGePoint3d& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-6) << what;
  EXPECT_NEAR(got.y, want.y, 1e-6) << what;
  EXPECT_NEAR(got.z, want.z, 1e-6) << what;
}

inline AcGePoint3d P(double x, double y, double z = 0) { return AcGePoint3d(x, y, z); }

// Where the peer finds the start of the baseline of a justified text: the alignment
// point less the box's anchor (u along the text, v across it), turned with the text.
inline AcGePoint3d JustifiedInsert(const AcGePoint3d& align, double u, double v, double rotation) {
  return AcGePoint3d(align.x - u * std::cos(rotation) + v * std::sin(rotation),
                     align.y - u * std::sin(rotation) - v * std::cos(rotation), align.z);
}

inline double Deg(double radians) { return radians * 180 / kPi; }

}  // namespace detailtest

namespace detailtest {
// Degrees compared round the circle.
inline void ExpectDeg(double got, double want, const std::string& what) {
  double d = std::fmod(got - want, 360.0);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  EXPECT_NEAR(d, 0, 1e-6) << what << ": " << got << " for " << want;
}
}  // namespace detailtest

namespace detailtest {
// A polyline as the peer read it: its vertices, and every vertex width equal to width
// (the file gives equal widths once, as the constant width).
inline void ExpectStroke(const Peer& pl, const std::string& layer,
                         const std::vector<AcGePoint3d>& points, double width,
                         const std::string& what) {
  SCOPED_TRACE(what);
  ASSERT_EQ(pl.type, "LWPOLYLINE");
  EXPECT_EQ(pl.layer, layer);
  ASSERT_EQ(pl.v.size(), 2 + 5 * points.size());
  const bool constant = pl.v[0] != -1;
  if (constant) EXPECT_NEAR(pl.v[0], width, 1e-12) << "constant width";
  EXPECT_EQ(pl.v[1], 0) << "elevation";
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double* v = &pl.v[2 + 5 * i];
    ExpectAt(P(v[0], v[1]), points[i], "vertex " + std::to_string(i));
    if (!constant) {
      EXPECT_NEAR(v[2], width, 1e-12) << "start width " << i;
      EXPECT_NEAR(v[3], width, 1e-12) << "end width " << i;
    }
    EXPECT_EQ(v[4], 0) << "bulge " << i;
  }
}

}  // namespace detailtest
