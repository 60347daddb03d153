/*
 * Finds an address in a grid cell's text, colours the text, and opens the address word under the
 * mouse. Draw stores the cell's rectangle in m_Rect and OverURL measures against it, so hits fail
 * while that rectangle is empty. A click passes through OverURL, NormaliseUrl and Open in turn,
 * and an empty result from NormaliseUrl ends it. The opener and the last mouse position are
 * function-local statics shared by all URL cells; OnSetCursor takes no point, so SetMousePos has
 * to supply one first.
 */
#include "QuorGrid/grid/cells/CGridURLCell.h"

#include "QuorGrid/grid/CGridModel.h"
#include "QuorGrid/grid/GridGraphics.h"
#include "QuorGrid/grid/GridText.h"
#include "platform/Opener.h"

PLAT_IMPLEMENT_SERIAL(CGridURLCell, CGridCell, 0xFFFF)

namespace {
// Matched case-sensitively and anywhere in the text, not just at the start of a word.
const char* const kMarkers[] = {"www.", "http:", "mailto:", "ftp:", "https:", "news:",
                                "gopher:", "telnet:", "url:", "file:", "ftp."};

CGridURLCell::Opener& OpenerSlot() {
  static CGridURLCell::Opener opener = [](const std::string& url) { return plat::OpenLink(url) == 1; };
  return opener;
}

QPoint& MousePos() {
  static QPoint pos(-1, -1);
  return pos;
}

std::string Lower(std::string s) {
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which bytes
  // of UTF-8 text can be where char is signed.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

CGridURLCell::CGridURLCell() : m_clrUrl(gridpaint::SysColor(gridpaint::SysColour::Highlight)) {}
CGridURLCell::~CGridURLCell() = default;

void CGridURLCell::SetOpener(Opener opener) {
  // Links in cells are outside data: the suite's one link rule opens them.
  OpenerSlot() = opener ? std::move(opener) : Opener([](const std::string& url) { return plat::OpenLink(url) == 1; });
}

bool CGridURLCell::Open(const std::string& url) { return OpenerSlot()(url); }

void CGridURLCell::SetMousePos(const QPoint& pt) { MousePos() = pt; }

// The base part is copied from any kind of cell. The URL fields change only when the source is a
// URL cell too; otherwise this cell keeps its own.
CGridCellBase& CGridURLCell::operator=(const CGridCellBase& cell) {
  if (this == &cell) return *this;
  CGridCell::operator=(cell);
  if (const auto* c = dynamic_cast<const CGridURLCell*>(&cell)) {
    m_clrUrl = c->m_clrUrl;
    m_bLaunchUrl = c->m_bLaunchUrl;
    m_Rect = c->m_Rect;
  }
  return *this;
}

bool CGridURLCell::HasUrl(const std::string& str) {
  for (const char* m : kMarkers)
    if (str.find(m) != std::string::npos) return true;
  return false;
}

bool CGridURLCell::Draw(QPainter* pDC, int nRow, int nCol, QRect rect, bool bEraseBkgnd) {
  if (HasUrl(GetText())) SetTextClr(m_clrUrl);
  m_Rect = rect;
  return CGridCell::Draw(pDC, nRow, nCol, rect, bEraseBkgnd);
}

// ptRel is relative to the cell's top-left corner. strURL receives the word even when the result
// is false because that word holds no marker.
bool CGridURLCell::OverURL(const QPoint& ptRel, std::string& strURL) const {
  const std::string text = GetText();
  // Up to a NUL, in UTF-16 units: the word under the mouse is found by its average width.
  const std::u16string qtext = gridtext::Utf16(std::string(text.c_str()));
  if (qtext.empty() || m_Rect.isEmpty()) return false;
  const int w = GetTextExtent(text, nullptr).width();
  const uint32_t fmt = GetFormat();
  const int x0 = ptRel.x() + m_Rect.left();
  const int width = m_Rect.width();
  const int centre = m_Rect.left() + width / 2;
  bool over;
  if (fmt & DT_RIGHT)
    over = x0 >= m_Rect.right() - w;
  else if (fmt & DT_CENTER)
    over = x0 >= centre - w / 2 && x0 <= centre + w / 2;
  else
    over = x0 <= m_Rect.left() + w;
  if (!over) return false;

  const double avg = static_cast<double>(w) / qtext.size();
  double x = ptRel.x();
  if (fmt & DT_RIGHT) {
    x -= width - w;
  } else if (fmt & DT_CENTER) {
    x -= (width - w) / 2.0;
    if (x > (width - w) / 2.0 + w) return false;
  }
  if (x <= 0 || avg <= 0) return false;
  const int index = static_cast<int>(x / avg);
  std::u16string word = qtext;
  const size_t end = word.find(u' ', static_cast<size_t>(index));
  if (end != std::u16string::npos) word.resize(end);
  // Searching back from before the index; from the last unit when the index is 0.
  const int from = std::min<int>(index, static_cast<int>(word.size())) - 1;
  const size_t start = word.empty() ? std::u16string::npos
                                    : word.rfind(u' ', from < 0 ? word.size() - 1 : static_cast<size_t>(from));
  if (start != std::u16string::npos) word = word.substr(start + 1);
  strURL = gridtext::Utf8(word);
  return HasUrl(strURL);
}

std::string CGridURLCell::NormaliseUrl(const std::string& word) {
  std::string w = word;
  // Punctuation around an address in running text is not part of it.
  const std::string trim = "\"'()<>[]{},;.";
  while (!w.empty() && trim.find(w.front()) != std::string::npos) w.erase(w.begin());
  while (!w.empty() && trim.find(w.back()) != std::string::npos) w.pop_back();
  if (w.empty()) return std::string();
  for (unsigned char c : w)
    if (c < 0x21 || c == 0x7F || c == '\\') return std::string();
  const std::string lower = Lower(w);
  if (lower.rfind("www.", 0) == 0) w = "http://" + w;
  return GridGraphics::Get().WebOrMailUrl(w);
}

void CGridURLCell::OnClick(const QPoint& pt) {
  if (!m_bLaunchUrl) return;
  std::string word;
  if (!OverURL(pt, word)) return;
  const std::string url = NormaliseUrl(word);
  if (!url.empty()) Open(url);
}

int CGridURLCell::OnSetCursor() const {
  std::string word;
  const QPoint rel = MousePos() - m_Rect.topLeft();
  if (OverURL(rel, word)) return kHandCursor;
  return CGridCell::OnSetCursor();
}
