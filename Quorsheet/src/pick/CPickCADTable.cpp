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

// What one analysis works on, freed when it returns.
struct CPickCADTable::Analysis {
  double tol = 0;
  sLineArray hor, ver;
  std::vector<sCADPickText> texts;
  // Every opened entity: its id, the centre of its extents, and whether it is a text.
  struct Ent {
    AcDbObjectId id;
    AcGePoint3d centre;
    bool hasExtents = false;
    bool text = false;
    bool line = false;
    bool taken = false;
    int textIndex = -1;  // into texts
  };
  std::vector<Ent> all;
  std::vector<int> textEnt;  // texts[k] is all[textEnt[k]]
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
  const std::vector<std::string> layers = SplitBar(layerText);
  const double tol = a.tol;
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
    Analysis::Ent ent;
    ent.id = ids[i];
    AcDbExtents ext;
    if (e->getGeomExtents(ext) == Acad::eOk) {
      ent.hasExtents = true;
      ent.centre = ext.minPoint() + (ext.maxPoint() - ext.minPoint()) / 2;
    }
    bool classified = false;
    std::string markup;
    if (AcDbCurve::cast(e) &&
        (layers.empty() || std::find(layers.begin(), layers.end(), LayerName(e)) != layers.end())) {
      AcGePoint3dArray pts;
      CAcEntOpr::GetXLinePointArray(e, pts);
      sLineArray v, h;
      bool ok = pts.length() >= 2;
      for (int k = 0; ok && k + 1 < pts.length(); ++k) {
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
          ok = false;
        }
      }
      if (ok) {
        for (const sLine& l : v) a.ver.Add(l);
        for (const sLine& l : h) a.hor.Add(l);
        m_aLineIds.append(ids[i]);
        ent.line = true;
        classified = true;
      }
    } else if (auto* m = AcDbMText::cast(e); m && CDrawCADTable::MTextToMarkup(m->contentsConst(), markup)) {
      // A superscript line the plug-in drew is a text; other paragraph texts are pictures.
      sCADPickText p;
      p.m_ptPos = m->location();
      p.m_ptMin = ent.hasExtents ? ext.minPoint() : m->location();
      p.m_ptMax = ent.hasExtents ? ext.maxPoint() : m->location();
      if (!ent.hasExtents) {
        ent.hasExtents = true;
        ent.centre = m->location();
      }
      p.m_sText = markup;
      p.m_dHeight = m->textHeight();
      ent.textIndex = static_cast<int>(a.texts.size());
      a.texts.push_back(p);
      a.textEnt.push_back(static_cast<int>(a.all.size()));
      m_aTextIds.append(ids[i]);
      ent.text = true;
      classified = true;
    } else if (auto* t = AcDbText::cast(e)) {
      sCADPickText p;
      p.m_ptPos = t->position();
      p.m_ptMin = ent.hasExtents ? ext.minPoint() : t->position();
      p.m_ptMax = ent.hasExtents ? ext.maxPoint() : t->position();
      if (!ent.hasExtents) {
        ent.hasExtents = true;
        ent.centre = t->position();
      }
      p.m_nHorMode = t->horizontalMode();
      p.m_nVerMode = t->verticalMode();
      p.m_sText = t->textStringConst();
      p.m_dHeight = t->height();
      ent.textIndex = static_cast<int>(a.texts.size());
      a.texts.push_back(p);
      a.textEnt.push_back(static_cast<int>(a.all.size()));
      m_aTextIds.append(ids[i]);
      ent.text = true;
      classified = true;
    }
    if (!classified) m_aOtherIds.append(ids[i]);
    opened->close();
    a.all.push_back(ent);
  }
  // Built aside: a drawing that makes no table leaves the caller's table as it was.
  CTableParam built;
  if (!Analyse(a, built, db)) return 0;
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

int CPickCADTable::Analyse(Analysis& a, CTableParam& table, AcDbDatabase* db) {
  const double tol = a.tol;
  CPickTable geo;
  geo.m_dPrecision = tol;
  sLineGroups horGroups, verGroups;
  std::vector<double> heights, widths;
  geo.CompositorLine(a.hor, horGroups, heights, 0);
  geo.CompositorLine(a.ver, verGroups, widths, 1);
  const long long nRows = static_cast<long long>(heights.size()), nCols = static_cast<long long>(widths.size());
  std::vector<sPtArray> rows;
  if (nRows >= 1 && nCols >= 1 && nRows <= CTableParam::kMaxRows && nCols <= CTableParam::kMaxCols &&
      nRows * nCols <= CPickTable::kMaxCells)
    rows = geo.CornerRows(horGroups, verGroups);
  horGroups.clear();
  verGroups.clear();
  // The frame: two rows of corners whose first and last corners line up.
  bool frame = rows.size() >= 2 && rows.front().GetSize() >= 2 && rows.back().GetSize() >= 2;
  if (frame) {
    const sPtArray &top = rows.front(), &bot = rows.back();
    const sPt &tl = top[0], &tr = top[top.GetSize() - 1], &bl = bot[0], &br = bot[bot.GetSize() - 1];
    frame = std::fabs(tl.m_Pt.x - bl.m_Pt.x) <= tol && std::fabs(tr.m_Pt.x - br.m_Pt.x) <= tol;
    // Every row holds a corner per column border, so the outer columns line up only when
    // lines leave the four outer corners along the frame.
    frame = frame && tl.m_bRight && tl.m_bDown && tr.m_bLeft && tr.m_bDown && bl.m_bUp && bl.m_bRight &&
            br.m_bUp && br.m_bLeft;
  }
  if (!frame) {
    acutPrintf("%s", kNotATable);
    return 0;
  }
  // Stray corners: at most one line end or outer corner per inner row.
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
  const sPtArray &top = rows.front(), &bot = rows.back();
  const double frameL = top[0].m_Pt.x, frameR = top[top.GetSize() - 1].m_Pt.x;
  const double frameT = top[0].m_Pt.y, frameB = bot[0].m_Pt.y;
  // Texts whose insertion point lies inside the frame.
  {
    AcArray<AcDbObjectId> kept;
    for (std::size_t k = 0; k < a.texts.size(); ++k) {
      const AcGePoint3d& p = a.texts[k].m_ptPos;
      if (p.x > frameL && p.x < frameR && p.y > frameB && p.y < frameT) kept.append(a.all[a.textEnt[k]].id);
    }
    m_aTextIds = kept;
  }
  // The selection is the table when the lines' extents are its frame.
  {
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
    const sPt& bl = bot[0];
    const sPt& tr = top[top.GetSize() - 1];
    if (!any || std::fabs(mn.x - bl.m_Pt.x) > tol || std::fabs(mn.y - bl.m_Pt.y) > tol ||
        std::fabs(mx.x - tr.m_Pt.x) > tol || std::fabs(mx.y - tr.m_Pt.y) > tol)
      m_bWholeTable = 0;
  }
  m_ptBase = AcGePoint3d(top[0].m_Pt.x, top[0].m_Pt.y, 0);
  table.m_nRow = static_cast<int>(nRows);
  table.m_nCol = static_cast<int>(nCols);
  table.m_aRowHeight.assign(heights.begin(), heights.end());
  table.m_aColWidth.assign(widths.begin(), widths.end());
  const int nR = table.m_nRow, nC = table.m_nCol;
  // Merges where border pieces between neighbouring corners are missing; the frame's
  // own corners take no part, so a merge never reaches outside the table.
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
  {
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
  }
  rows.clear();
  // Cells on the ideal grid of the sizes found. Every entity goes to the cell whose
  // block holds its centre: one pass over the entities, one over the cells.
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
    const Analysis::Ent& ent = a.all[e];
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
    RowCell row;
    row.Reserve(nC);
    for (int j = 0; j < nC; ++j) {
      sCellText cell;
      cell.m_sText.clear();
      cell.m_dTextHeight = 3.0;
      cell.HAlign() = 1;
      cell.VAlign() = 1;
      const sCADPt& c = grid.m_aCorners[i][j];
      if (c.m_bRight && c.m_bDown) {
        const std::vector<int>& inside = inCell[static_cast<size_t>(i) * nC + j];
        const sCADRect& r = rects[static_cast<size_t>(i) * nC + j];
        if (!FillPicture(a, inside, r, cell, db)) FillText(a, inside, r, cell);
      }
      row.Add(cell);
    }
    table.Add(row);
  }
  return 1;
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
  AlignFrom(mn, mx, r, cell);
}

bool CPickCADTable::FillPicture(Analysis& a, const std::vector<int>& inside, const sCADRect& r, sCellText& cell,
                                AcDbDatabase* db) {
  const double t = a.tol;
  auto inShrunk = [&](const AcGePoint3d& p) {
    return p.x > r.left + t && p.x < r.right - t && p.y > r.bottom + t && p.y < r.top - t;
  };
  bool picture = false;
  for (int e : inside) {
    const Analysis::Ent& ent = a.all[static_cast<size_t>(e)];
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
    Analysis::Ent& ent = a.all[static_cast<size_t>(e)];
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
