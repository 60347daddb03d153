/*
 * Turns a table into drawing entities, or into loose preview entities, by way of a grid of
 * corners. DrawTable and MakePreview both run through Draw: it scales a copy of the table, has
 * TurnDlgParamToPt lay out the corners and clear the directions that merges remove, reads the
 * border lines off those directions, and asks CellRect for the rectangle of each text or picture.
 * InitLayerAndScale should run first for the same drawing, because the drawing methods only read
 * the scale, text style and layer members and otherwise work with their defaults, such as scale
 * 1.0. Separate static methods convert superscript markup to multi-line text contents and back.
 */
#include "Quorsheet/CDrawCADTable.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "QuorCADStd/CAcBlockOpr.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorCADStd/CAcTextStyle.h"
#include "QuorStd/CJSysVar.h"
#include "QuorStd/CStringOpr.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcDbExtents.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbMText.h"
#include "cadhost/AcDbText.h"
#include "cadhost/AcGeScale3d.h"
#include "draw/SheetDb.h"
#include "platform/Folders.h"
#include "platform/NumText.h"

namespace {

// Two corners closer than this count as one point when a merged run is about to be drawn.
constexpr double kPointTol = 1e-10;
// Border pieces up to this length are dropped, so a row or column of size zero leaves no
// degenerate line in the drawing.
constexpr double kMinLine = 1e-5;

// Makes a drawing database the working one for a scope.
class WorkingScope {
 public:
  // Switches only when a different, non-null database is given; the destructor restores the
  // earlier one only after a real switch, so nested scopes on the same drawing leave it alone.
  explicit WorkingScope(AcDbDatabase* db) {
    m_before = acdbHostApplicationServices()->workingDatabase();
    if (db && db != m_before) {
      acdbHostApplicationServices()->setWorkingDatabase(db);
      m_changed = true;
    }
  }
  ~WorkingScope() {
    if (m_changed) acdbHostApplicationServices()->setWorkingDatabase(m_before);
  }

 private:
  AcDbDatabase* m_before = nullptr;
  bool m_changed = false;
};

// Only "\r\n" separates lines. An empty text gives no lines at all, which DrawText relies on to
// skip the cell, but blank lines within a text are kept: "a\r\n\r\nb" gives three lines, and a
// trailing "\r\n" adds an empty last one.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  size_t start = 0;
  for (;;) {
    const size_t p = text.find("\r\n", start);
    if (p == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, p - start));
    start = p + 2;
  }
  return lines;
}

}  // namespace

// Where the made entities go: into a drawing (appended and closed) or into a list the
// caller owns.
struct CDrawCADTable::Sink {
  AcDbDatabase* db = nullptr;
  // When set, it takes precedence over db: entities are pushed here and get no id, so lines and
  // contents stay empty.
  std::vector<AcDbEntity*>* preview = nullptr;
  AcArray<AcDbObjectId> lines;
  AcArray<AcDbObjectId> contents;

  // Takes over the entity. The content flag chooses which id list it is recorded in, which lets
  // DrawTable return border lines before texts and pictures; an entity that yields a null id is
  // left out of both lists.
  void Add(AcDbEntity* e, AcDbObjectId layer, bool content) {
    if (!e) return;
    if (preview) {
      if (layer.isValid()) e->setLayer(layer, true, false);
      preview->push_back(e);
      return;
    }
    const AcDbObjectId id = CAcEntAdd::Finish(e, layer, nullptr, db);
    if (id.isNull()) return;
    (content ? contents : lines).append(id);
  }
};

CDrawCADTableParam::~CDrawCADTableParam() = default;
CDrawCADTable::~CDrawCADTable() = default;

void CDrawCADTable::InitLayerAndScale(AcDbDatabase* db) {
  db = sheetdb::Target(db);
  m_dScale = sheetdb::PlotScale(db);
  m_idTextStyle = sheetdb::TextStyle(db, kTextStyle, "宋体", 2.5, 0.7);
  m_idTextLayer = sheetdb::Layer(db, kTextLayer, 7);
  m_idInnerLayer = sheetdb::Layer(db, kInnerLayer, 1);
  m_idOuterLayer = sheetdb::Layer(db, kOuterLayer, 4);
}

// Looked up from the style on every call, so a width changed in the drawing's style takes effect
// at the next text.
double CDrawCADTable::TextWidthFactor() const { return sheetdb::WidthFactor(m_idTextStyle); }

// Looks only at the first opener and the first "}}". At least one character must stand between
// them, so "{{up|}}" is plain text, and so is a line with a "}}" ahead of its first opener.
bool CDrawCADTable::HasMarkup(const std::string& line) {
  const size_t open = line.find("{{up|");
  const size_t close = line.find("}}");
  return open != std::string::npos && close != std::string::npos && close > open + 5;
}

// Each pass rewrites the first superscript and puts "\A1;" in front again, so "m{{up|2}}" becomes
// "\A1;m{\H0.7x;\S2^;}" and a line with two superscripts starts with two such prefixes. The loop
// ends because every pass uses up one opener. A line without markup comes back unchanged.
std::string CDrawCADTable::MarkupToMText(std::string line) {
  while (HasMarkup(line)) {
    const size_t open = line.find("{{up|");
    const size_t close = line.find("}}");
    const std::string before = line.substr(0, open);
    const std::string mid = line.substr(open + 5, close - open - 5);
    const std::string after = line.substr(close + 2);
    line = "\\A1;" + before + "{\\H0.7x;\\S" + mid + "^;}" + after;
  }
  return line;
}

// The strings here must match what MarkupToMText writes, character for character; change both
// together. The output line is assigned only on success.
bool CDrawCADTable::MTextToMarkup(const std::string& contents, std::string& line) {
  static const std::string kLead = "\\A1;", kOpen = "{\\H0.7x;\\S", kClose = "^;}";
  std::string s = contents;
  // Strips every leading prefix, because MarkupToMText adds one per superscript.
  if (s.compare(0, kLead.size(), kLead) != 0) return false;
  while (s.compare(0, kLead.size(), kLead) == 0) s.erase(0, kLead.size());
  std::string out;
  size_t at = 0;
  bool any = false;
  for (;;) {
    const size_t open = s.find(kOpen, at);
    if (open == std::string::npos) break;
    const size_t close = s.find(kClose, open + kOpen.size());
    if (close == std::string::npos) return false;
    out += s.substr(at, open - at) + "{{up|" + s.substr(open + kOpen.size(), close - open - kOpen.size()) + "}}";
    at = close + kClose.size();
    any = true;
  }
  // A prefix alone is not proof of markup: contents without a single superscript group are
  // refused.
  if (!any) return false;
  line = out + s.substr(at);
  return true;
}

// Builds the corners from the sizes and merges as they stand, without scaling. Y runs downwards
// from 0, so row heights 8 and 10 put the corner rows at 0, -8 and -18. A missing height or width
// counts as 0.
void CDrawCADTable::TurnDlgParamToPt(const CTableParam& table, CDrawCADTableParam& param) const {
  param.m_nRows = table.m_nRow;
  param.m_nCols = table.m_nCol;
  param.m_aRowHeights.assign(table.m_aRowHeight.begin(), table.m_aRowHeight.end());
  param.m_aColWidths.assign(table.m_aColWidth.begin(), table.m_aColWidth.end());
  const int rows = std::max(0, table.m_nRow), cols = std::max(0, table.m_nCol);
  param.m_aCorners.assign(static_cast<size_t>(rows) + 1, std::vector<sCADPt>(static_cast<size_t>(cols) + 1));
  double y = 0;
  for (int i = 0; i <= rows; ++i) {
    if (i > 0) y -= i - 1 < static_cast<int>(param.m_aRowHeights.size()) ? param.m_aRowHeights[i - 1] : 0.0;
    double x = 0;
    for (int j = 0; j <= cols; ++j) {
      if (j > 0 && j - 1 < static_cast<int>(param.m_aColWidths.size())) x += param.m_aColWidths[j - 1];
      sCADPt& c = param.m_aCorners[i][j];
      c.m_pt = AcGePoint3d(x, y, 0);
      // Before merges are applied, every corner has lines in all directions that stay inside the
      // table; only the outer corners lack some.
      c.m_bUp = i != 0;
      c.m_bDown = i != rows;
      c.m_bLeft = j != 0;
      c.m_bRight = j != cols;
    }
  }
  // A horizontal merge joins columns m_nStart to m_nEnd of row m_nPlace and removes the vertical
  // pieces between them. With start 1 and end 3, corners 2 and 3 lose their downward line, and the
  // corners below them lose the upward one. Both ends of a piece must be cleared together, since
  // drawing tests both. The limits 1 and cols - 1 keep the table's outer border whole.
  for (const sUnion& u : table.m_aHorUnion) {
    if (u.m_nPlace < 0 || u.m_nPlace >= rows) continue;
    for (int k = std::max(1, u.m_nStart + 1); k <= std::min(u.m_nEnd, cols - 1); ++k) {
      param.m_aCorners[u.m_nPlace][k].m_bDown = 0;
      param.m_aCorners[u.m_nPlace + 1][k].m_bUp = 0;
    }
  }
  // The same for rows m_nStart to m_nEnd of column m_nPlace: the horizontal pieces between them
  // go, cleared at their left and right ends.
  for (const sUnion& u : table.m_aVerUnion) {
    if (u.m_nPlace < 0 || u.m_nPlace >= cols) continue;
    for (int k = std::max(1, u.m_nStart + 1); k <= std::min(u.m_nEnd, rows - 1); ++k) {
      param.m_aCorners[k][u.m_nPlace].m_bRight = 0;
      param.m_aCorners[k][u.m_nPlace + 1].m_bLeft = 0;
    }
  }
}

namespace {

// The scaled copy of a completed table that drawing and the cell rectangles work on.
CTableParam Scaled(CTableParam& table, double s) {
  // Revises the caller's own table, then scales only the copy. Scaling the original would enlarge
  // it again at each draw.
  table.ReviseParam();
  CTableParam copy(table);
  for (double& h : copy.m_aRowHeight) h *= s;
  for (double& w : copy.m_aColWidth) w *= s;
  for (RowCell& row : copy)
    for (sCellText& cell : row) cell.m_dTextHeight *= s;
  return copy;
}

// Finds a cell's rectangle relative to the table corner, without the base point. The indices must
// lie inside the table, as they are not checked here. A corner without a line to the right or
// downwards is covered by a merge and heads no cell.
bool CellRect(const CDrawCADTableParam& p, int i, int j, sCADRect& r) {
  const sCADPt& c = p.m_aCorners[i][j];
  if (!c.m_bRight || !c.m_bDown) return false;
  r.left = c.m_pt.x;
  r.top = c.m_pt.y;
  r.bottom = p.m_aCorners.back()[j].m_pt.y;
  // Walks down the left edge to the first corner where a line leaves to the right; that is the
  // bottom of the merged cell. The table's last corner row always ends the search.
  for (size_t k = static_cast<size_t>(i) + 1; k < p.m_aCorners.size(); ++k)
    if (p.m_aCorners[k][j].m_bRight || k + 1 == p.m_aCorners.size()) {
      r.bottom = p.m_aCorners[k][j].m_pt.y;
      break;
    }
  const std::vector<sCADPt>& row = p.m_aCorners[i];
  r.right = row.back().m_pt.x;
  // Likewise along the top edge, to the first corner where a line goes down.
  for (size_t k = static_cast<size_t>(j) + 1; k < row.size(); ++k)
    if (row[k].m_bDown || k + 1 == row.size()) {
      r.right = row[k].m_pt.x;
      break;
    }
  return true;
}

}  // namespace

void CDrawCADTable::Draw(AcGePoint3d base, CTableParam& table, int horMode, int verMode, Sink& sink,
                         bool pictures) {
  // Returns before Scaled, so an empty table is not revised either.
  if (table.m_nRow <= 0 || table.m_nCol <= 0) return;
  CTableParam copy = Scaled(table, m_dScale);
  CDrawCADTableParam p;
  TurnDlgParamToPt(copy, p);
  const int rows = p.m_nRows, cols = p.m_nCols;
  auto line = [&](const AcGePoint3d& a, const AcGePoint3d& b, AcDbObjectId layer) {
    if (a.distanceTo(b) <= kMinLine) return;
    sink.Add(CAcEntAdd::CreateLine(base + a.asVector(), base + b.asVector(), layer, nullptr, 1.0), layer, false);
  };
  if (horMode == 0 || horMode == 1)
    for (int i = 0; i <= rows; ++i) {
      const AcDbObjectId layer = (i == 0 || i == rows) ? m_idOuterLayer : m_idInnerLayer;
      const std::vector<sCADPt>& row = p.m_aCorners[i];
      if (horMode == 0) {
        // A run opens at a corner with a line to the right but none to the left and closes at the
        // opposite case, passing over the corners between. If rows 0 and 1 of the middle of three
        // columns are merged, border 1 gives two lines: corners 0 to 1 and 2 to 3.
        int start = -1;
        for (int j = 0; j <= cols; ++j) {
          if (start < 0 && row[j].m_bRight && !row[j].m_bLeft) start = j;
          else if (start >= 0 && row[j].m_bLeft && !row[j].m_bRight) {
            if (row[start].m_pt.distanceTo(row[j].m_pt) > kPointTol) line(row[start].m_pt, row[j].m_pt, layer);
            start = -1;
          }
        }
      } else {
        for (int j = 0; j < cols; ++j)
          if (row[j].m_bRight && row[j + 1].m_bLeft) line(row[j].m_pt, row[j + 1].m_pt, layer);
      }
    }
  if (verMode == 0 || verMode == 1)
    for (int j = 0; j <= cols; ++j) {
      const AcDbObjectId layer = (j == 0 || j == cols) ? m_idOuterLayer : m_idInnerLayer;
      // Vertical borders follow the same scheme from top to bottom, with down and up in place of
      // right and left.
      if (verMode == 0) {
        int start = -1;
        for (int i = 0; i <= rows; ++i) {
          const sCADPt& c = p.m_aCorners[i][j];
          if (start < 0 && c.m_bDown && !c.m_bUp) start = i;
          else if (start >= 0 && c.m_bUp && !c.m_bDown) {
            const AcGePoint3d& a = p.m_aCorners[start][j].m_pt;
            if (a.distanceTo(c.m_pt) > kPointTol) line(a, c.m_pt, layer);
            start = -1;
          }
        }
      } else {
        for (int i = 0; i < rows; ++i)
          if (p.m_aCorners[i][j].m_bDown && p.m_aCorners[i + 1][j].m_bUp)
            line(p.m_aCorners[i][j].m_pt, p.m_aCorners[i + 1][j].m_pt, layer);
      }
    }
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) {
      sCADRect r;
      if (!CellRect(p, i, j, r)) continue;
      const sCellText& cell = copy.GetAt(i).GetAt(j);
      if (cell.m_nType == 1) {
        // The preview stops here because DrawPicture inserts a block into a database, and a
        // preview has none.
        if (!pictures) continue;
        const AcDbObjectId id = DrawPicture(base, cell, r, i, j, sink.db);
        if (id.isValid()) sink.contents.append(id);
      } else {
        DrawText(base, cell, r, sink);
      }
    }
}

// Places the lines of a cell one by one, from the top down. The rectangle is relative to the table
// corner, and base is added here.
void CDrawCADTable::DrawText(const AcGePoint3d& base, const sCellText& cell, const sCADRect& r, Sink& sink) {
  const std::vector<std::string> lines = SplitLines(cell.m_sText);
  if (lines.empty()) return;
  const double s = m_dScale, h = cell.m_dTextHeight;
  const int ha = cell.HAlign(), va = cell.VAlign();
  const CAcTextStyle style(h, TextWidthFactor(), m_idTextStyle);
  const double x = ha == 0 ? r.left + s : ha == 2 ? r.right - s : (r.left + r.right) / 2;
  const int n = static_cast<int>(lines.size());
  std::vector<double> heights;
  double total = 0;
  for (const std::string& l : lines) {
    // A line with a superscript is taller, so it counts as 1.3 text heights; the step to the next
    // line further down uses the same factor.
    heights.push_back(HasMarkup(l) ? 1.3 * h : h);
    total += heights.back();
  }
  // The distance between the centres of the first and last lines, without the gaps of one margin
  // between lines. Two plain lines of height 3 at scale 1 give 3; with the gap of 1, a vertically
  // centred text starts 2 above the middle of the cell and its second line lies 2 below.
  const double inner = n > 1 ? total - heights.front() / 2 - heights.back() / 2 : 0.0;
  const double g = std::min(std::fabs(r.top - r.bottom) - total, 1.0);
  double y = va == 0   ? r.top - g * s
             : va == 2 ? r.bottom + g * s + inner + (n - 1) * s
                       : (r.top + r.bottom + inner + (n - 1) * s) / 2;
  const auto horz = static_cast<AcDb::TextHorzMode>(ha == 0 ? 0 : ha == 2 ? 2 : 1);
  // y means the top, middle or bottom of a line depending on the cell's vertical alignment, so
  // this mode must agree with the formula chosen for y above.
  const auto vert = static_cast<AcDb::TextVertMode>(va == 0 ? 3 : va == 2 ? 1 : 2);
  for (const std::string& l : lines) {
    const AcGePoint3d at = base + AcGeVector3d(x, y, 0);
    if (!HasMarkup(l)) {
      sink.Add(CAcEntAdd::CreateText(at, l, 0.0, style, horz, vert, m_idTextLayer, nullptr), m_idTextLayer,
               true);
      y -= s + h;
    } else {
      AcGePoint3d m = at;
      if (va == 2) m.y -= 0.3 * h;
      else if (va == 1) m.y -= 0.15 * h;
      auto* t = new AcDbMText;
      t->setLocation(m);
      t->setAttachment(AcDbMText::kMiddleCenter);
      t->setContents(MarkupToMText(l).c_str());
      if (m_idTextStyle.isValid()) t->setTextStyle(m_idTextStyle);
      t->setTextHeight(h);
      sink.Add(t, m_idTextLayer, true);
      y -= s + 1.3 * h;
    }
  }
}

// Imports the picture's bytes as a block through a temporary file, then fits a reference to it
// into the cell less one margin on each side. Each failure gives a null id and leaves the cell
// empty, and the table goes on being drawn.
AcDbObjectId CDrawCADTable::DrawPicture(const AcGePoint3d& base, const sCellText& cell, const sCADRect& r, int row,
                                        int col, AcDbDatabase* db) {
  acutPrintf("\nDrawing on row %d, column %d cell image...", row + 1, col + 1);
  const std::vector<uint8_t>& bytes = cell.m_arFile;
  if (bytes.empty()) return AcDbObjectId::kNull;
  const double s = m_dScale;
  const double boxL = r.left + s, boxB = r.bottom + s, boxR = r.right - s, boxT = r.top - s;
  const double W = boxR - boxL, H = boxT - boxB;
  // A file of this process's own, removed when done.
  const std::string file = plat::UniqueTempPath("quorsheet-image", ".dxf");
  {
    // The stream lives in its own scope so that it is flushed and closed before the block import
    // reads the file.
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::remove(file.c_str());
      return AcDbObjectId::kNull;
    }
  }
  const std::string name = cell.m_sImgName.empty() ? std::string("Quorsheet") : cell.m_sImgName;
  const AcDbObjectId block = CAcBlockOpr::InsertBlockByDwgFile(file, name, db, 1);
  std::remove(file.c_str());
  if (block.isNull()) return AcDbObjectId::kNull;
  // Measured at the origin with scale 1 first, since the factor and position can only be worked
  // out from the block's own extents.
  AcDbBlockReference* ref = CAcBlockOpr::NewBlockReference(block, AcGePoint3d::kOrigin, 0, 1, 1, 1);
  if (!ref) return AcDbObjectId::kNull;
  AcDbExtents ext;
  if (ref->getGeomExtents(ext) != Acad::eOk) {
    // The reference is in no database yet, so it must be deleted here.
    delete ref;
    return AcDbObjectId::kNull;
  }
  const double w = ext.maxPoint().x - ext.minPoint().x, hh = ext.maxPoint().y - ext.minPoint().y;
  // The share of the box the picture may fill, held between 5 and 100 percent.
  const double f = std::clamp(cell.m_dScale, 0.05, 1.0);
  const double sx = std::fabs(w) > 0.001 ? W / w * f : f;
  const double sy = std::fabs(hh) > 0.001 ? H / hh * f : f;
  // The smaller factor keeps the proportions and fits both ways: a 36 by 24 picture in an 18 by 6
  // box has factors 0.5 and 0.25 and is drawn 9 by 6. An extent of nearly zero is not divided by.
  double factor = (std::fabs(hh) > 0.001 && sy < sx) ? sy : sx;
  // Also reached with a negative factor, when the cell is narrower or lower than its two margins;
  // the picture then keeps the block's own size.
  if (factor < 1e-7) factor = 1.0;
  ref->setScaleFactors(AcGeScale3d(factor, factor, factor));
  // The extents scaled about the block origin, which is where the reference sits.
  const double minX = ext.minPoint().x * factor, minY = ext.minPoint().y * factor;
  const double sw = w * factor, sh = hh * factor;
  const int ha = cell.HAlign(), va = cell.VAlign();
  const double left = ha == 0 ? boxL : ha == 1 ? (boxL + boxR - sw) / 2 : boxR - sw;
  const double bottom = va == 0 ? boxT - sh : va == 1 ? (boxB + boxT - sh) / 2 : boxB;
  // The block's lower left corner need not be its origin, so its scaled offset is subtracted: with
  // left at 10 and minX at 1, the reference goes to x = 9.
  ref->setPosition(base + AcGeVector3d(left - minX, bottom - minY, 0));
  return CAcEntAdd::Finish(ref, m_idTextLayer, nullptr, db);
}

AcArray<AcDbObjectId> CDrawCADTable::DrawTable(AcGePoint3d base, CTableParam& table,
                                               AcArray<AcDbObjectId>& contents, AcDbDatabase* db, int horMode,
                                               int verMode) {
  // Cleared before the empty-table check, so ids from an earlier call never survive.
  contents.removeAll();
  AcArray<AcDbObjectId> all;
  if (table.m_nRow <= 0 || table.m_nCol <= 0) return all;
  WorkingScope scope(db);
  Sink sink;
  sink.db = sheetdb::Target(db);
  Draw(base, table, horMode, verMode, sink, true);
  all = sink.lines;
  for (int i = 0; i < sink.contents.length(); ++i) {
    all.append(sink.contents[i]);
    contents.append(sink.contents[i]);
  }
  // With this setting at 1, everything drawn is put into one group, and the group carries the
  // worksheet link. Without the group the link is not stored in the drawing here.
  if (CJSysVar::GetVar("SYS_QS_DRAW_GROUP") == 1 && !all.isEmpty()) {
    AcArray<AcDbObjectId> ids = all;
    const AcDbObjectId group = CAcEntAdd::AddGroup(ids, sink.db, "*a");
    if (group.isValid() && m_link.IsLinkExcel()) sheetdb::SetXDictText(group, kLinkKey, m_link.SaveString());
  }
  return all;
}

AcArray<AcDbObjectId> CDrawCADTable::DrawTable(AcGePoint3d base, CTableParam& table, AcDbDatabase* db, int horMode,
                                               int verMode) {
  AcArray<AcDbObjectId> contents;
  return DrawTable(base, table, contents, db, horMode, verMode);
}

AcArray<AcDbObjectId> CDrawCADTable::DrawTableText(AcGePoint3d base, CTableParam& table, int row, int col,
                                                   AcDbDatabase* db) {
  table.ReviseParam();
  // Blanks the other texts in a copy that keeps all sizes and merges, so the remaining text lands
  // exactly where DrawTable would put it. Line mode 2 draws no borders.
  CTableParam copy(table);
  for (int i = 0; i < copy.GetSize(); ++i)
    for (int j = 0; j < copy.GetAt(i).GetSize(); ++j)
      if (i != row || j != col) copy.GetAt(i).GetAt(j).m_sText.clear();
  return DrawTable(base, copy, db, 2, 2);
}

std::vector<AcDbEntity*> CDrawCADTable::MakePreview(AcGePoint3d base, CTableParam& table, int horMode,
                                                    int verMode) {
  std::vector<AcDbEntity*> out;
  Sink sink;
  sink.preview = &out;
  Draw(base, table, horMode, verMode, sink, false);
  return out;
}

int CDrawCADTable::GetTextPost(sCADRect& rect, AcGePoint3d base, CTableParam& table, int row, int col) {
  if (table.m_nRow <= 0 || table.m_nCol <= 0) return 0;
  // These checks must come before CellRect, which indexes the corners directly. When 0 is
  // returned, rect is left as it was.
  if (row < 0 || col < 0 || row >= table.m_nRow || col >= table.m_nCol) return 0;
  CTableParam copy = Scaled(table, m_dScale);
  CDrawCADTableParam p;
  TurnDlgParamToPt(copy, p);
  sCADRect r;
  if (!CellRect(p, row, col, r)) return 0;
  rect.left = r.left + base.x;
  rect.top = r.top + base.y;
  rect.right = r.right + base.x;
  rect.bottom = r.bottom + base.y;
  return 1;
}
