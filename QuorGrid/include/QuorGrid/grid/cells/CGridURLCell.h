#pragma once
// A read-only cell whose text holds a web or mail address: drawn in the link colour,
// a hand cursor over the address, and a click opens it. Only http, https and mailto
// addresses are ever opened, and only through the desktop opener.
#include <functional>
#include <string>

#include "QuorGrid/grid/CGridCell.h"

class QUORGRID_EXPORT CGridURLCell : public CGridCell {
  PLAT_DECLARE_SERIAL(CGridURLCell)
 public:
  CGridURLCell();
  ~CGridURLCell() override;

  bool Draw(QPainter* pDC, int nRow, int nCol, QRect rect, bool bEraseBkgnd = true) override;
  bool Edit(int, int, const QRect&, const QPoint&, uint32_t, uint32_t) override { return false; }
  void OnClick(const QPoint& pt) override;
  // 5004 (hand) over an address, else the base cursor.
  int OnSetCursor() const override;
  std::string GetTipText() const override { return std::string(); }

  void SetAutoLaunchUrl(bool b = true) { m_bLaunchUrl = b; }
  bool GetAutoLaunchUrl() const { return m_bLaunchUrl; }
  void SetLinkColour(COLORREF clr) { m_clrUrl = clr; }
  COLORREF GetLinkColour() const { return m_clrUrl; }

  CGridCellBase& operator=(const CGridCellBase& cell) override;

  static bool HasUrl(const std::string& str);
  // The word under pt (relative to the cell) when it holds an address marker.
  bool OverURL(const QPoint& pt, std::string& strURL) const;
  // The address to open, or empty when the word is not an http, https or mailto
  // address: "www." gains "http://", "ftp." and every other scheme is refused.
  static std::string NormaliseUrl(const std::string& word);

  // Where addresses go; tests replace it. Defaults to plat::OpenWithDesktop.
  using Opener = std::function<bool(const std::string&)>;
  static void SetOpener(Opener opener);
  static bool Open(const std::string& url);

  // The mouse position the window last reported, relative to the grid's client area.
  static void SetMousePos(const QPoint& pt);
  static constexpr int kHandCursor = 5004;

 protected:
  COLORREF m_clrUrl;
  bool m_bLaunchUrl = true;
  QRect m_Rect;
};
