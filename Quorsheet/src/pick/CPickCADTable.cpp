#include "Quorsheet/CPickCADTable.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>

#include "QuorCADStd/CAcDragOpr.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorGrid/CPickTable.h"
#include "QuorStd/CJSysVar.h"
#include "Quorsheet/CQSGlobeInfo.h"
#include "cadhost/AcDbCurve.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcDbExtents.h"
#include "cadhost/AcDbGroup.h"
#include "cadhost/AcDbMText.h"
#include "cadhost/AcDbText.h"
#include "cadhost/acedads.h"
#include "draw/SheetDb.h"
#include "platform/Folders.h"
#include "platform/Profile.h"
#include "platform/UiHooks.h"

namespace {

std::vector<std::string> SplitBar(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t p = text.find('|', start);
    const std::string piece = text.substr(start, p == std::string::npos ? std::string::npos : p - start);
    if (!piece.empty()) out.push_back(piece);
    if (p == std::string::npos) break;
    start = p + 1;
  }
  return out;
}

std::string LayerName(AcDbEntity* e) {
  return e->layer();
}

}  // namespace

// An opened entity: its id, the centre of its extents, and what it is.
struct CPickCADTable::Ent {
  AcDbObjectId id;
  AcGePoint3d centre;
  bool hasExtents = false;
  bool text = false;
  bool line = false;
  bool taken = false;
  int textIndex = -1;  // into the analysis's texts
};

// What one analysis works on, freed when it returns.
struct CPickCADTable::Analysis {
  double tol = 0;
  AcDbDatabase* db = nullptr;
  sLineArray hor, ver;
  std::vector<sCADPickText> texts;
  std::vector<Ent> all;
  std::vector<int> textEnt;  // texts[k] is all[textEnt[k]]
  std::vector<std::string> layers;  // of table lines; empty: all
  // What the steps build.
  sLineGroups horGroups, verGroups;
  std::vector<double> heights, widths;
  std::vector<sPtArray> rows;  // corners of each row border, top down
  CTableParam* table = nullptr;
};

CPickCADTable::CPickCADTable() {
  double d = 0.01;
  CJSysVar::GetVar("SYS_QS_PRECISON", d);
  m_dPrecision = d;
}

CPickCADTable::~CPickCADTable() = default;

namespace {

// Extents measured in the user system, where the table is read.
Acad::ErrorStatus UcsExtents(const AcDbEntity* e, AcDbExtents& ext) {
  const AcGeMatrix3d toWorld = sheetdb::UcsToWorld();
  if (toWorld.isEqualTo(AcGeMatrix3d::kIdentity)) return e->getGeomExtents(ext);
  std::unique_ptr<AcDbEntity> copy(static_cast<AcDbEntity*>(e->clone()));
  if (!copy) return Acad::eInvalidInput;
  sheetdb::Carry(copy.get(), toWorld.inverse());
  return copy->getGeomExtents(ext);
}

}  // namespace

int CPickCADTable::PickTable(CTableParam& table) {
  // A pick never carries the link of an earlier one.
  m_linkExcel.Reset();
  const std::string sett = CQSGlobeInfo::GetSettFile();
  for (;;) {
    std::string layers;
    plat::ReadProfileString(sett, kSection, kLayerKey, layers);
    const std::string prompt =
        std::string("\n拾取表格[表格线图层(Q):") + (layers.empty() ? std::string("全部图层") : layers) + "]:";
    AcGePoint3d low, high;
    int rightToLeft = 0;
    const int rc = CAcDragOpr::SelectRect(low, high, prompt, &rightToLeft, "Q");
    if (rc == 1) {
      AcGePoint3d l2, h2;
      int rl2 = 0;
      if (CAcDragOpr::SelectRect(l2, h2, "\n******拾取表格线来确定图层<全部图层>", &rl2, "") == 0) {
        AcArray<AcDbObjectId> ids;
        CAcEntOpr::GetSelIdArray(ids, l2, h2, "", rl2, 0, nullptr);
        std::vector<std::string> names;
        for (int i = 0; i < ids.length(); ++i) {
          AcDbEntity* e = nullptr;
          if (acdbOpenObject(e, ids[i], AcDb::kForRead) != Acad::eOk || !e) continue;
          const std::string n = LayerName(e);
          e->close();
          if (!n.empty() && std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
        }
        std::string joined;
        for (const std::string& n : names) joined += (joined.empty() ? "" : "|") + n;
        plat::WritePrivateProfileString(kSection, kLayerKey, joined.c_str(), sett.c_str());
      }
      continue;
    }
    if (rc != 0) return 0;
    AcArray<AcDbObjectId> ids;
    CAcEntOpr::GetSelIdArray(ids, low, high, "", rightToLeft, 0, nullptr);
    if (ids.isEmpty()) return 0;
    const int got = PickTable(table, ids, nullptr);
    if (got && !m_aLineIds.isEmpty()) {
      AcDbObjectId group;
      if (CAcEntOpr::GetGroup(group, m_aLineIds[0], nullptr, "") && group.isValid()) {
        const std::string link = sheetdb::GetXDictText(group, kLinkKey);
        if (!link.empty()) m_linkExcel.LoadStringW(link);
      }
    }
    return got;
  }
}

// What a selected entity may be, tried in order; anything else is another entity.
const CPickCADTable::Kind CPickCADTable::kKinds[] = {
    &CPickCADTable::TakeLine,
    &CPickCADTable::TakeMarkupText,
    &CPickCADTable::TakeText,
};

// A curve on a layer of table lines whose every segment runs across or down: its
// segments; a curve with a slanted segment is none.
bool CPickCADTable::TakeLine(Analysis& a, AcDbEntity* e, const AcDbExtents&, Ent& ent) {
  if (!AcDbCurve::cast(e)) return false;
  if (!a.layers.empty() && std::find(a.layers.begin(), a.layers.end(), LayerName(e)) == a.layers.end()) return false;
  const double tol = a.tol;
  AcGePoint3dArray pts;
  CAcEntOpr::GetXLinePointArray(e, pts);
  if (pts.length() < 2) return false;
  sLineArray v, h;
  for (int k = 0; k + 1 < pts.length(); ++k) {
    const AcGePoint3d &p = pts[k], &q = pts[k + 1];
    const double dx = std::fabs(p.x - q.x), dy = std::fabs(p.y - q.y);
    sLine l;
    if (dx < tol && dy > tol) {
      l.m_dPos = p.x;
      l.m_dStart = std::max(p.y, q.y);
      l.m_dEnd = std::min(p.y, q.y);
      v.Add(l);
    } else if (dx > tol && dy < tol) {
      l.m_dPos = p.y;
      l.m_dStart = std::min(p.x, q.x);
      l.m_dEnd = std::max(p.x, q.x);
      h.Add(l);
    } else {
      return false;
    }
  }
  for (const sLine& l : v) a.ver.Add(l);
  for (const sLine& l : h) a.hor.Add(l);
  m_aLineIds.append(ent.id);
  ent.line = true;
  return true;
}

void CPickCADTable::AddText(Analysis& a, sCADPickText& p, const AcDbExtents& ext, Ent& ent) {
  p.m_ptMin = ent.hasExtents ? ext.minPoint() : p.m_ptPos;
  p.m_ptMax = ent.hasExtents ? ext.maxPoint() : p.m_ptPos;
  if (!ent.hasExtents) {
    ent.hasExtents = true;
    ent.centre = p.m_ptPos;
  }
  ent.textIndex = static_cast<int>(a.texts.size());
  a.texts.push_back(std::move(p));
  a.textEnt.push_back(static_cast<int>(a.all.size()));
  m_aTextIds.append(ent.id);
  ent.text = true;
}

// A superscript line the plug-in drew is a text; other paragraph texts are pictures.
bool CPickCADTable::TakeMarkupText(Analysis& a, AcDbEntity* e, const AcDbExtents& ext, Ent& ent) {
  auto* m = AcDbMText::cast(e);
  std::string markup;
  if (!m || !CDrawCADTable::MTextToMarkup(m->contentsConst(), markup)) return false;
  sCADPickText p;
  p.m_ptPos = m->location();
  p.m_sText = markup;
  p.m_dHeight = m->textHeight();
  AddText(a, p, ext, ent);
  return true;
}

bool CPickCADTable::TakeText(Analysis& a, AcDbEntity* e, const AcDbExtents& ext, Ent& ent) {
  auto* t = AcDbText::cast(e);
  if (!t) return false;
  sCADPickText p;
  p.m_ptPos = t->position();
  p.m_nHorMode = t->horizontalMode();
  p.m_nVerMode = t->verticalMode();
  p.m_bOwnModes = true;
  p.m_sText = t->textStringConst();
  p.m_dHeight = t->height();
  AddText(a, p, ext, ent);
  return true;
}

int CPickCADTable::PickTable(CTableParam& table, const AcArray<AcDbObjectId>& ids, AcDbDatabase* db) {
  db = sheetdb::Target(db);
  m_dScale = sheetdb::PlotScale(db);
  Analysis a;
  a.tol = m_dPrecision * m_dScale;
  m_bWholeTable = 1;
  m_ptBase = AcGePoint3d(0, 0, 0);
  m_aLineIds.removeAll();
  m_aTextIds.removeAll();
  m_aImageIds.removeAll();
  m_aAllIds.removeAll();
  m_aOtherIds.removeAll();
  std::string layerText;
  plat::ReadProfileString(CQSGlobeInfo::GetSettFile(), kSection, kLayerKey, layerText);
  a.layers = SplitBar(layerText);
  // A table drawn under the user system runs along its axes: it is read there, from
  // copies carried into it.
  const AcGeMatrix3d toWorld = sheetdb::UcsToWorld();
  const bool inUcs = !toWorld.isEqualTo(AcGeMatrix3d::kIdentity);
  const AcGeMatrix3d toUcs = toWorld.inverse();
  for (int i = 0; i < ids.length(); ++i) {
    AcDbEntity* opened = nullptr;
    if (acdbOpenObject(opened, ids[i], AcDb::kForRead) != Acad::eOk || !opened) {
      acutPrintf("\nacdbOpenAcDbEntity wrong");
      continue;
    }
    std::unique_ptr<AcDbEntity> copy;
    if (inUcs) {
      copy.reset(static_cast<AcDbEntity*>(opened->clone()));
      if (copy) sheetdb::Carry(copy.get(), toUcs);
    }
    AcDbEntity* e = copy ? copy.get() : opened;
    m_aAllIds.append(ids[i]);
    Ent ent;
    ent.id = ids[i];
    AcDbExtents ext;
    if (e->getGeomExtents(ext) == Acad::eOk) {
      ent.hasExtents = true;
      ent.centre = ext.minPoint() + (ext.maxPoint() - ext.minPoint()) / 2;
    }
    bool classified = false;
    for (const Kind kind : kKinds)
      if ((classified = (this->*kind)(a, e, ext, ent))) break;
    if (!classified) m_aOtherIds.append(ids[i]);
    opened->close();
    a.all.push_back(ent);
  }
  // Built aside: a drawing that makes no table leaves the caller's table as it was.
  CTableParam built;
  a.db = db;
  a.table = &built;
  if (!Analyse(a)) return 0;
  if (inUcs) m_ptBase = toWorld * m_ptBase;
  // The table holds paper sizes; an empty cell's default height is one already.
  const double s = m_dScale;
  for (double& hgt : built.m_aRowHeight) hgt /= s;
  for (double& w : built.m_aColWidth) w /= s;
  for (RowCell& row : built)
    for (sCellText& cell : row)
      if (!cell.m_sText.empty() || cell.m_nType == 1) cell.m_dTextHeight /= s;
  table = std::move(built);
  return 1;
}

// The analysis, step by step; a step that answers false ends it: the lines make no table.
const CPickCADTable::Step CPickCADTable::kSteps[] = {
    &CPickCADTable::GroupLines,     &CPickCADTable::TestFrame,  &CPickCADTable::DropStrayCorners,
    &CPickCADTable::KeepTextsInside, &CPickCADTable::TestWhole, &CPickCADTable::TakeSizesAndMerges,
    &CPickCADTable::FillCells,
};

bool CPickCADTable::Analyse(Analysis& a) {
  for (const Step step : kSteps)
    if (!(this->*step)(a)) return false;
  return true;
}

// Row and column borders, and the corners of every row border with the directions lines
// leave them; none for a table too large to hold.
bool CPickCADTable::GroupLines(Analysis& a) {
  CPickTable geo;
  geo.m_dPrecision = a.tol;
  geo.CompositorLine(a.hor, a.horGroups, a.heights, 0);
  geo.CompositorLine(a.ver, a.verGroups, a.widths, 1);
  const long long nRows = static_cast<long long>(a.heights.size()), nCols = static_cast<long long>(a.widths.size());
  if (nRows >= 1 && nCols >= 1 && nRows <= CTableParam::kMaxRows && nCols <= CTableParam::kMaxCols &&
      nRows * nCols <= CPickTable::kMaxCells)
    a.rows = geo.CornerRows(a.horGroups, a.verGroups);
  a.horGroups.clear();
  a.verGroups.clear();
  return true;
}

namespace {

// A side of the frame: along the first or last row border, or down the first or last
// corner of every row border.
struct FrameSide {
  bool along;  // a row border; else the corners at one end of every row
  bool last;
};
constexpr FrameSide kFrameSides[] = {{true, false}, {true, true}, {false, false}, {false, true}};

// Whether the side is drawn whole: every piece of it between its corners.
bool SideClosed(const std::vector<sPtArray>& rows, const FrameSide& side) {
  if (side.along) {
    const sPtArray& row = side.last ? rows.back() : rows.front();
    const int n = row.GetSize();
    for (int k = 0; k < n; ++k)
      if ((k > 0 && !row[k].m_bLeft) || (k + 1 < n && !row[k].m_bRight)) return false;
    return true;
  }
  const std::size_t n = rows.size();
  for (std::size_t r = 0; r < n; ++r) {
    const sPtArray& row = rows[r];
    const sPt& c = side.last ? row[row.GetSize() - 1] : row[0];
    if ((r > 0 && !c.m_bUp) || (r + 1 < n && !c.m_bDown)) return false;
  }
  return true;
}

}  // namespace

// The frame: two row borders whose first and last corners line up, and all four sides
// drawn whole (a table open at a corner or along a side is none).
bool CPickCADTable::TestFrame(Analysis& a) {
  const std::vector<sPtArray>& rows = a.rows;
  bool frame = rows.size() >= 2;
  for (std::size_t r = 0; frame && r < rows.size(); ++r) frame = rows[r].GetSize() >= 2;
  if (frame) {
    const sPtArray &top = rows.front(), &bot = rows.back();
    frame = std::fabs(top[0].m_Pt.x - bot[0].m_Pt.x) <= a.tol &&
            std::fabs(top[top.GetSize() - 1].m_Pt.x - bot[bot.GetSize() - 1].m_Pt.x) <= a.tol;
  }
  for (const FrameSide& side : kFrameSides) frame = frame && SideClosed(rows, side);
  if (!frame) acutPrintf("%s", kNotATable);
  return frame;
}

// Stray corners: at most one line end or outer corner per inner row.
bool CPickCADTable::DropStrayCorners(Analysis& a) {
  std::vector<sPtArray>& rows = a.rows;
  for (std::size_t r = rows.size() - 2; r >= 1; --r) {
    sPtArray& row = rows[r];
    for (int k = row.GetSize() - 2; k >= 1; --k) {
      const sPt& p = row[k];
      const int n = p.SegmentCount();
      if (n == 1 || (n == 2 && (p.m_bUp || p.m_bDown) && (p.m_bLeft || p.m_bRight))) {
        row.RemoveAt(k);
        break;
      }
    }
    if (row.IsEmpty()) rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(r));
  }
  return true;
}

// Texts whose insertion point lies inside the frame.
bool CPickCADTable::KeepTextsInside(Analysis& a) {
  const sPtArray &top = a.rows.front(), &bot = a.rows.back();
  const double frameL = top[0].m_Pt.x, frameR = top[top.GetSize() - 1].m_Pt.x;
  const double frameT = top[0].m_Pt.y, frameB = bot[0].m_Pt.y;
  AcArray<AcDbObjectId> kept;
  for (std::size_t k = 0; k < a.texts.size(); ++k) {
    const AcGePoint3d& p = a.texts[k].m_ptPos;
    if (p.x > frameL && p.x < frameR && p.y > frameB && p.y < frameT) kept.append(a.all[a.textEnt[k]].id);
  }
  m_aTextIds = kept;
  return true;
}

// The selection is the table when the lines' extents are its frame.
bool CPickCADTable::TestWhole(Analysis& a) {
  bool any = false;
  AcGePoint3d mn, mx;
  for (int i = 0; i < m_aLineIds.length(); ++i) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, m_aLineIds[i], AcDb::kForRead) != Acad::eOk || !e) continue;
    AcDbExtents ext;
    if (UcsExtents(e, ext) == Acad::eOk) {
      if (!any) {
        mn = ext.minPoint();
        mx = ext.maxPoint();
        any = true;
      } else {
        mn.x = std::min(mn.x, ext.minPoint().x);
        mn.y = std::min(mn.y, ext.minPoint().y);
        mx.x = std::max(mx.x, ext.maxPoint().x);
        mx.y = std::max(mx.y, ext.maxPoint().y);
      }
    }
    e->close();
  }
  const sPtArray &top = a.rows.front(), &bot = a.rows.back();
  const sPt& bl = bot[0];
  const sPt& tr = top[top.GetSize() - 1];
  const double tol = a.tol;
  if (!any || std::fabs(mn.x - bl.m_Pt.x) > tol || std::fabs(mn.y - bl.m_Pt.y) > tol ||
      std::fabs(mx.x - tr.m_Pt.x) > tol || std::fabs(mx.y - tr.m_Pt.y) > tol)
    m_bWholeTable = 0;
  m_ptBase = AcGePoint3d(top[0].m_Pt.x, top[0].m_Pt.y, 0);
  return true;
}

// Sizes from the border spacing, and merges where border pieces between neighbouring
// corners are missing; the frame's own corners take no part, so a merge never reaches
// outside the table.
bool CPickCADTable::TakeSizesAndMerges(Analysis& a) {
  CTableParam& table = *a.table;
  const std::vector<sPtArray>& rows = a.rows;
  table.m_nRow = static_cast<int>(a.heights.size());
  table.m_nCol = static_cast<int>(a.widths.size());
  table.m_aRowHeight.assign(a.heights.begin(), a.heights.end());
  table.m_aColWidth.assign(a.widths.begin(), a.widths.end());
  const int nR = table.m_nRow, nC = table.m_nCol;
  for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
    const sPtArray &u = rows[r], &b = rows[r + 1];
    const int n = std::min(u.GetSize(), b.GetSize()) - 1;
    for (int k = 1; k < n; ++k) {
      auto open = [&](int j) { return !u[j].m_bDown || !b[j].m_bUp; };
      if (!open(k)) continue;
      const int k0 = k;
      while (k + 1 < n && open(k + 1)) ++k;
      if (static_cast<int>(r) < nR && k < nC) table.m_aHorUnion.Add(sUnion(static_cast<int>(r), k0 - 1, k));
    }
  }
  const int last = static_cast<int>(rows.size()) - 1;
  for (int c = 1; c < rows.front().GetSize(); ++c)
    for (int r = 1; r < last; ++r) {
      auto open = [&](int q) { return rows[q].GetSize() > c && (!rows[q][c - 1].m_bRight || !rows[q][c].m_bLeft); };
      if (rows[r].GetSize() <= c) break;
      if (!open(r)) continue;
      const int r0 = r;
      while (r + 1 < last && open(r + 1)) ++r;
      if (c - 1 < nC && r < nR) table.m_aVerUnion.Add(sUnion(c - 1, r0 - 1, r));
    }
  a.rows.clear();
  return true;
}

// Cells on the ideal grid of the sizes found. Every entity goes to the cell whose block
// holds its centre: one pass over the entities, one over the cells.
bool CPickCADTable::FillCells(Analysis& a) {
  CTableParam& table = *a.table;
  const int nR = table.m_nRow, nC = table.m_nCol;
  CDrawCADTableParam grid;
  TurnDlgParamToPt(table, grid);
  std::vector<double> xs, ys;  // borders in drawing coordinates
  for (int j = 0; j <= nC; ++j) xs.push_back(grid.m_aCorners[0][j].m_pt.x + m_ptBase.x);
  for (int i = 0; i <= nR; ++i) ys.push_back(grid.m_aCorners[i][0].m_pt.y + m_ptBase.y);
  std::vector<int> owner(static_cast<size_t>(nR) * nC, -1);
  std::vector<sCADRect> rects(static_cast<size_t>(nR) * nC);
  for (int i = 0; i < nR; ++i)
    for (int j = 0; j < nC; ++j) {
      const sCADPt& c = grid.m_aCorners[i][j];
      if (!c.m_bRight || !c.m_bDown) continue;
      int k = i + 1;
      while (k < nR && !grid.m_aCorners[k][j].m_bRight) ++k;
      int m = j + 1;
      while (m < nC && !grid.m_aCorners[i][m].m_bDown) ++m;
      sCADRect& r = rects[static_cast<size_t>(i) * nC + j];
      r.left = xs[j];
      r.right = xs[m];
      r.top = ys[i];
      r.bottom = ys[k];
      for (int p = i; p < k; ++p)
        for (int q = j; q < m; ++q)
          if (owner[static_cast<size_t>(p) * nC + q] < 0) owner[static_cast<size_t>(p) * nC + q] = i * nC + j;
    }
  std::vector<std::vector<int>> inCell(static_cast<size_t>(nR) * nC);
  for (std::size_t e = 0; e < a.all.size(); ++e) {
    const Ent& ent = a.all[e];
    if (!ent.hasExtents || ent.line) continue;
    const double x = ent.centre.x, y = ent.centre.y;
    if (!(x > xs.front() && x < xs.back() && y < ys.front() && y > ys.back())) continue;
    const int j = static_cast<int>(std::upper_bound(xs.begin(), xs.end(), x) - xs.begin()) - 1;
    const int i = static_cast<int>(std::upper_bound(ys.begin(), ys.end(), y, std::greater<double>()) - ys.begin()) - 1;
    if (i < 0 || j < 0 || i >= nR || j >= nC) continue;
    const int o = owner[static_cast<size_t>(i) * nC + j];
    if (o >= 0) inCell[static_cast<size_t>(o)].push_back(static_cast<int>(e));
  }
  table.Reserve(nR);
  for (int i = 0; i < nR; ++i) {
    // Cells are filled where they stay: a cell is large and has no cheap move.
    RowCell& row = table.ElementAt(table.Add(RowCell()));
    row.SetSize(nC);
    for (int j = 0; j < nC; ++j) {
      sCellText& cell = row.ElementAt(j);
      cell.m_sText.clear();
      cell.m_dTextHeight = 3.0;
      cell.HAlign() = 1;
      cell.VAlign() = 1;
      const sCADPt& c = grid.m_aCorners[i][j];
      if (c.m_bRight && c.m_bDown) {
        const std::vector<int>& inside = inCell[static_cast<size_t>(i) * nC + j];
        const sCADRect& r = rects[static_cast<size_t>(i) * nC + j];
        if (!FillPicture(a, inside, r, cell, a.db)) FillText(a, inside, r, cell);
      }
    }
  }
  return true;
}

namespace {

// Alignment codes from where the content sits in the cell.
void AlignFrom(const AcGePoint3d& mn, const AcGePoint3d& mx, const sCADRect& r, sCellText& cell) {
  const double mX = (mn.x + mx.x) / 2, mY = (mn.y + mx.y) / 2;
  const double gL = std::fabs(mn.x - r.left), gC = std::fabs(mX - (r.left + r.right) / 2), gR = std::fabs(mx.x - r.right);
  cell.HAlign() = (gC > gL && gR > gL) ? 0 : (gL > gR && gC > gR) ? 2 : 1;
  const double gT = std::fabs(mx.y - r.top), gM = std::fabs(mY - (r.top + r.bottom) / 2), gB = std::fabs(mn.y - r.bottom);
  cell.VAlign() = (gM > gT && gB > gT) ? 0 : (gM > gB && gT > gB) ? 2 : 1;
}

// The alignment a single-line text names for itself; a text placed by the left end of
// its baseline, as texts are written by hand, names none, and one fitted between two
// points none across.
void OwnAlignment(const sCADPickText& t, int& h, int& v) {
  h = v = -1;
  if (!t.m_bOwnModes) return;
  switch (t.m_nVerMode) {
    case AcDb::kTextTop: v = 0; break;
    case AcDb::kTextVertMid: v = 1; break;
    case AcDb::kTextBottom: v = 2; break;
    default: break;
  }
  switch (t.m_nHorMode) {
    case AcDb::kTextLeft: h = v >= 0 ? 0 : -1; break;
    case AcDb::kTextCenter: h = 1; break;
    case AcDb::kTextRight: h = 2; break;
    case AcDb::kTextMid: h = v = 1; break;
    default: break;
  }
}

}  // namespace

void CPickCADTable::FillText(Analysis& a, const std::vector<int>& inside, const sCADRect& r,
                             sCellText& cell) const {
  cell.m_sText.clear();
  cell.m_nType = 0;
  std::vector<int> cand;  // indexes into a.texts
  for (int e : inside) {
    if (!a.all[static_cast<size_t>(e)].text || a.all[static_cast<size_t>(e)].taken) continue;
    const AcGePoint3d& p = a.all[static_cast<size_t>(e)].centre;
    if (!(p.x > r.left && p.x < r.right && p.y > r.bottom && p.y < r.top)) continue;
    cand.push_back(a.all[static_cast<size_t>(e)].textIndex);
  }
  if (cand.empty()) {
    cell.m_dTextHeight = 3.0;
    cell.HAlign() = 1;
    cell.VAlign() = 1;
    return;
  }
  std::stable_sort(cand.begin(), cand.end(),
                   [&a](int x, int y) { return a.texts[x].m_ptPos.y > a.texts[y].m_ptPos.y; });
  const sCADPickText& first = a.texts[cand[0]];
  cell.m_sText = first.m_sText;
  cell.m_dTextHeight = first.m_dHeight;
  AcGePoint3d mn = first.m_ptMin, mx = first.m_ptMax;
  for (size_t k = 1; k < cand.size(); ++k) {
    const sCADPickText& t = a.texts[cand[k]];
    const bool sameLine = std::fabs(t.m_ptPos.y - a.texts[cand[k - 1]].m_ptPos.y) < a.tol + 2.0;
    cell.m_sText += (sameLine ? " " : "\r\n") + t.m_sText;
    mn.x = std::min(mn.x, t.m_ptMin.x);
    mx.x = std::max(mx.x, t.m_ptMax.x);
    if (!sameLine) {
      mn.y = std::min(mn.y, t.m_ptMin.y);
      mx.y = std::max(mx.y, t.m_ptMax.y);
    }
  }
  // Where the text sits tells the alignment only where the text does not name it: in a
  // low row a top-aligned text sits about as far from the middle as from the top.
  AlignFrom(mn, mx, r, cell);
  int h = -1, v = -1;
  OwnAlignment(first, h, v);
  if (h >= 0) cell.HAlign() = h;
  if (v >= 0) cell.VAlign() = v;
}

bool CPickCADTable::FillPicture(Analysis& a, const std::vector<int>& inside, const sCADRect& r, sCellText& cell,
                                AcDbDatabase* db) {
  const double t = a.tol;
  auto inShrunk = [&](const AcGePoint3d& p) {
    return p.x > r.left + t && p.x < r.right - t && p.y > r.bottom + t && p.y < r.top - t;
  };
  bool picture = false;
  for (int e : inside) {
    const Ent& ent = a.all[static_cast<size_t>(e)];
    if (!ent.text && !ent.line && !ent.taken && inShrunk(ent.centre)) {
      picture = true;
      break;
    }
  }
  if (!picture) return false;
  AcDbObjectIdArray taken;
  std::vector<int> takenIdx;
  AcGePoint3d mn, mx;
  bool any = false;
  for (int e : inside) {
    Ent& ent = a.all[static_cast<size_t>(e)];
    if (ent.taken || !inShrunk(ent.centre)) continue;
    taken.append(ent.id);
    takenIdx.push_back(e);
    AcDbEntity* obj = nullptr;
    if (acdbOpenObject(obj, ent.id, AcDb::kForRead) == Acad::eOk && obj) {
      AcDbExtents ext;
      if (obj->getGeomExtents(ext) == Acad::eOk) {
        if (!any) {
          mn = ext.minPoint();
          mx = ext.maxPoint();
          any = true;
        } else {
          mn.x = std::min(mn.x, ext.minPoint().x);
          mn.y = std::min(mn.y, ext.minPoint().y);
          mx.x = std::max(mx.x, ext.maxPoint().x);
          mx.y = std::max(mx.y, ext.maxPoint().y);
        }
      }
      obj->close();
    }
  }
  if (taken.isEmpty() || !any) return false;
  // The picture is a drawing of its own: the entities with the lower-left corner of
  // their extents at its origin.
  AcDbDatabase* side = nullptr;
  if (db->wblock(side, taken, AcGePoint3d(mn.x, mn.y, 0)) != Acad::eOk || !side) return false;
  std::unique_ptr<AcDbDatabase> owned(side);
  const std::string file = plat::UniqueTempPath("quorsheet-picture", ".dxf");
  std::vector<uint8_t> bytes;
  if (side->saveAs(file.c_str()) == Acad::eOk) {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::remove(file.c_str());
  if (bytes.empty()) return false;
  for (int e : takenIdx) a.all[static_cast<size_t>(e)].taken = true;
  for (int i = 0; i < taken.length(); ++i) {
    m_aImageIds.append(taken[i]);
    m_aAllIds.remove(taken[i]);
  }
  cell.m_sText.clear();
  cell.m_nType = 1;
  cell.m_arFile = std::move(bytes);
  cell.m_sImgName = "Quorsheet";
  AlignFrom(mn, mx, r, cell);
  return true;
}
