#pragma once
// What the table plug-in's tests share: a side drawing as the working database, small
// tables, and the peer reader run on a saved drawing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "QuorGrid/CTableParam.h"
#include "QuorPython.h"
#include "CadWorkingDrawing.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbDatabase.h"

namespace sheettest {

using quortest::WorkingDrawing;

// rows x cols, every row height h and column width w, cell texts "r,c".
inline CTableParam MakeTable(int rows, int cols, double h, double w) {
  CTableParam t;
  t.m_nRow = rows;
  t.m_nCol = cols;
  t.m_aRowHeight.push_back(h);
  t.m_aColWidth.push_back(w);
  t.ReviseParam();
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) {
      sCellText* c = t.GetItemPtr(i, j);
      c->m_sText = std::to_string(i) + "," + std::to_string(j);
      c->m_dTextHeight = 3.0;
    }
  return t;
}

// Saves the drawing and prints, one a line, what the peer reader finds in model space:
// "LINE layer x1 y1 x2 y2" relative to the base, "TEXT layer x y halign valign text".
inline std::string PeerEntities(AcDbDatabase* db, const std::string& file, double bx, double by) {
  EXPECT_EQ(db->saveAs(file.c_str()), Acad::eOk);
  std::string out;
  const int rc = quortest::RunPython(R"(
import sys, re, ezdxf
sys.stdout.reconfigure(encoding='utf-8')
doc = ezdxf.readfile(sys.argv[1])
def u(s): return re.sub(r'\\U\+([0-9A-Fa-f]{4})', lambda m: chr(int(m.group(1), 16)), s)
bx, by = float(sys.argv[2]), float(sys.argv[3])
def f(v): return '%.4f' % (v + 0.0)
for e in doc.modelspace():
    t = e.dxftype()
    if t == 'LINE':
        a, b = e.dxf.start, e.dxf.end
        print('LINE', u(e.dxf.layer), f(a.x - bx), f(a.y - by), f(b.x - bx), f(b.y - by))
    elif t == 'TEXT':
        p = e.dxf.align_point if (e.dxf.halign or e.dxf.valign) else e.dxf.insert
        print('TEXT', u(e.dxf.layer), f(p.x - bx), f(p.y - by), e.dxf.halign, e.dxf.valign, u(e.dxf.text))
    elif t == 'MTEXT':
        p = e.dxf.insert
        print('MTEXT', u(e.dxf.layer), f(p.x - bx), f(p.y - by), e.text)
    else:
        print(t)
)",
                                     {file, std::to_string(bx), std::to_string(by)}, out);
  EXPECT_EQ(rc, 0) << out;
  return out;
}

}  // namespace sheettest
