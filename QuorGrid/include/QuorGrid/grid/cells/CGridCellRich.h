#pragma once
// A cell whose text is a rich-text document (RTF, or plain text), drawn formatted and
// edited in a rich-text editor. Its type property is always 7.
#include <memory>
#include <string>

#include "QuorGrid/grid/CGridCell.h"

class QTextDocument;

class QUORGRID_EXPORT CGridCellRich : public CGridCell {
  PLAT_DECLARE_SERIAL(CGridCellRich)
 public:
  CGridCellRich();
  ~CGridCellRich() override;

  int GetType() const override { return 7; }
  std::string GetPlainText() const override;
  bool Draw(QPainter* pDC, int nRow, int nCol, QRect rect, bool bEraseBkgnd = true) override;
  bool Edit(int nRow, int nCol, const QRect& rect, const QPoint& point, uint32_t nID, uint32_t nChar) override;
  void EndEdit() override;
  void OnEndEdit() override;

  // The renderer, made on first use (by the graphics library, which a run without a
  // window loads then).
  QTextDocument* GetRichEdit();
  // Switch an effect on for the editor's selection; only while editing.
  void SetBold();
  void SetItalic();
  void SetUnderline();
  // Default size in twips and face of the renderer.
  void SetTextHeight(long nTwips);
  void SetDefaultFont(const std::string& face);

  CGridCellBase& operator=(const CGridCellBase& cell) override;

  // Loads RTF (a text starting "{\rtf", any case) or plain text into a document, and
  // writes a document as RTF (both through the graphics library).
  static void SetRTF(QTextDocument* doc, const std::string& text);
  static std::string GetRTF(const QTextDocument* doc);
  static bool IsRtf(const std::string& text);

 protected:
  // Made by the graphics library, which also destroys it.
  std::shared_ptr<QTextDocument> m_pRichEdit;
  long m_nDefHeightTwips = 0;
  std::string m_strDefFace;

 private:
  // In the graphics library (libQuorGridGui), reached through GridGraphics.
  friend class GridGraphicsQt;
  bool DrawQt(QPainter* pDC, int nRow, int nCol, QRect rect, bool bEraseBkgnd);
  static void SetRTFQt(QTextDocument* doc, const std::string& text);
  static std::string GetRTFQt(const QTextDocument* doc);
  static std::shared_ptr<QTextDocument> NewRichDocumentQt();
};
