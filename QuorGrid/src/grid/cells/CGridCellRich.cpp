/*
 * Implements a cell whose text may be either plain or an RTF document, both kept in m_strText.
 * Drawing and conversion go to GridGraphics, editing to a rich editor from the factory, and
 * GetPlainText reads the RTF to extract its words. The style setters act on the open editor, not
 * on the stored text.
 */
#include "QuorGrid/grid/cells/CGridCellRich.h"

#include "QuorRtf/RtfReader.h"
#include "QuorGrid/grid/CGridModel.h"
#include "QuorGrid/grid/GridGraphics.h"
#include "QuorGrid/grid/cells/CellEditorFactory.h"

PLAT_IMPLEMENT_SERIAL(CGridCellRich, CGridCell, 0xFFFF)

CGridCellRich::CGridCellRich() = default;
CGridCellRich::~CGridCellRich() { CGridCellRich::EndEdit(); }

// Looks only at the first five characters; the size test guards the indexing. Setting bit 0x20
// turns a capital letter into its small form, so "{\RTF1" passes as well as "{\rtf1".
bool CGridCellRich::IsRtf(const std::string& text) {
  return text.size() >= 5 && text[0] == '{' && text[1] == '\\' && (text[2] | 0x20) == 'r' && (text[3] | 0x20) == 't' &&
         (text[4] | 0x20) == 'f';
}

void CGridCellRich::SetRTF(QTextDocument* doc, const std::string& text) { GridGraphics::Get().SetRTF(doc, text); }

std::string CGridCellRich::GetRTF(const QTextDocument* doc) { return GridGraphics::Get().GetRTF(doc); }

// Text that is not RTF, or that the reader cannot parse, comes back unchanged, so the caller may
// still receive markup.
std::string CGridCellRich::GetPlainText() const {
  if (!IsRtf(m_strText)) return m_strText;
  qrtf::RtfDocument rtf;
  if (!qrtf::RtfReader::Read(m_strText, rtf)) return m_strText;
  return rtf.PlainText();
}

// The document is made on first use and owned by the cell; callers must not delete it.
QTextDocument* CGridCellRich::GetRichEdit() {
  if (!m_pRichEdit) m_pRichEdit = GridGraphics::Get().NewRichDocument();
  return m_pRichEdit.get();
}

bool CGridCellRich::Draw(QPainter* pDC, int nRow, int nCol, QRect rect, bool bEraseBkgnd) {
  return GridGraphics::Get().DrawRichCell(*this, pDC, nRow, nCol, rect, bEraseBkgnd);
}

bool CGridCellRich::Edit(int nRow, int nCol, const QRect& rect, const QPoint&, uint32_t nID, uint32_t nChar) {
  // A second call while an editor is open keeps that editor, as a new one would overwrite the only
  // pointer to it.
  if (m_bEditing && m_pEditWnd) return true;
  const uint32_t fmt = GetFormat();
  // Right wins if both flags are set; with neither the text is left-aligned.
  const int align = (fmt & DT_RIGHT) ? 2 : (fmt & DT_CENTER) ? 1 : 0;
  m_bEditing = true;
  if (CCellEditorFactory* f = CCellEditorFactory::Get(); f && GetGrid())
    m_pEditWnd = f->OpenRich(GetGrid(), nRow, nCol, rect, nID, m_strText, nChar, align);
  return true;
}

void CGridCellRich::EndEdit() {
  if (m_pEditWnd)
    m_pEditWnd->End();
}

void CGridCellRich::OnEndEdit() {
  m_bEditing = false;
  m_pEditWnd = nullptr;
}

void CGridCellRich::SetBold() {
  // Without an open editor the request is dropped, not remembered for the next edit.
  if (m_bEditing && m_pEditWnd)
    m_pEditWnd->SetEffect(1);
}
void CGridCellRich::SetItalic() {
  if (m_bEditing && m_pEditWnd)
    m_pEditWnd->SetEffect(2);
}
void CGridCellRich::SetUnderline() {
  if (m_bEditing && m_pEditWnd)
    m_pEditWnd->SetEffect(4);
}
void CGridCellRich::SetTextHeight(long nTwips) { m_nDefHeightTwips = nTwips; }
void CGridCellRich::SetDefaultFont(const std::string& face) { m_strDefFace = face; }

CGridCellBase& CGridCellRich::operator=(const CGridCellBase& cell) {
  if (this == &cell) return *this;
  CGridCell::operator=(cell);
  // The plain-text carry of the base keeps documents of other rich cells whole.
  if (const auto* c = dynamic_cast<const CGridCellRich*>(&cell)) {
    m_strText = c->m_strText;
    m_nDefHeightTwips = c->m_nDefHeightTwips;
    m_strDefFace = c->m_strDefFace;
  }
  return *this;
}
