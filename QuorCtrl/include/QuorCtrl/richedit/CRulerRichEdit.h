#pragma once
// The link control of the word-processor view: the whole paragraph format for its ruler
// bar, notices of paragraph-format changes and horizontal scrolling, dropped files as
// links and input-method composition state.
#include <cstdint>

#include "QuorCtrl/QuorCtrlExport.h"
#include "QuorCtrl/richedit/CUrlRichEditCtrl.h"

// Paragraph format records: sizes and mask bits as the rich edit's, lengths in twips.
enum : unsigned {
  PFM_STARTINDENT = 0x1,
  PFM_RIGHTINDENT = 0x2,
  PFM_OFFSET = 0x4,
  PFM_ALIGNMENT = 0x8,
  PFM_TABSTOPS = 0x10,
  PFM_NUMBERING = 0x20,
  PFM_SPACEBEFORE = 0x40,
  PFM_SPACEAFTER = 0x80,
  PFM_NUMBERINGSTYLE = 0x2000,
  PFM_NUMBERINGSTART = 0x8000,
};
struct PARAFORMAT {
  unsigned cbSize = 156;
  unsigned dwMask = 0;
  std::uint16_t wNumbering = 0;  // 1: bullets, 2: Arabic numbers
  std::uint16_t wEffects = 0;
  int dxStartIndent = 0;
  int dxRightIndent = 0;
  int dxOffset = 0;
  std::uint16_t wAlignment = 1;  // left 1, right 2, centre 3, justify 4
  std::int16_t cTabCount = 0;
  int rgxTabs[32] = {};
};
struct PARAFORMAT2 : PARAFORMAT {
  PARAFORMAT2() { cbSize = 188; }
  int dySpaceBefore = 0;
  int dySpaceAfter = 0;
  int dyLineSpacing = 0;
  std::uint16_t wNumberingStart = 1;
  std::uint16_t wNumberingStyle = 0;  // 0x200: number followed by a period
};

class QUORCTRL_EXPORT CRulerRichEdit : public CUrlRichEditCtrl {
 public:
  explicit CRulerRichEdit(QWidget* parent = nullptr);
  ~CRulerRichEdit() override;

  // The mask of attributes the selected paragraphs agree on.
  unsigned GetParaFormat(PARAFORMAT2& pf);
  unsigned GetParaFormat(PARAFORMAT& pf);
  // The PARAFORMAT2 form tells the owner (EN_CHANGE); the short form does not.
  int SetParaFormat(PARAFORMAT2& pf);
  int SetParaFormat(PARAFORMAT& pf);
  void Paste(int = 0) { paste(); }
  int IsIMEComposing() const { return m_bIMEComposing; }

  Qt::DropAction GetDragDropEffect(bool fromHere, Qt::KeyboardModifiers keys, Qt::DropActions allowed,
                                   Qt::DropAction proposed) override;
  std::string GetAcceptableClipFormat(const QMimeData* data, const std::string& format) override;

 protected:
  void dropEvent(QDropEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  unsigned ReadParaFormat(PARAFORMAT& pf, PARAFORMAT2* pf2);
  int ApplyParaFormat(const PARAFORMAT& pf, const PARAFORMAT2* pf2);
  int m_bIMEComposing = 0;
};
