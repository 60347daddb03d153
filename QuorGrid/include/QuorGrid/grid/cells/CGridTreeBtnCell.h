/*
 * Joins an outline cell and a button cell by containment: the cell derives from the tree cell for
 * its level and indent, and holds a complete button cell as a member. Control settings, the button
 * database and the editor belong to that member, and the inline methods here only pass calls on to
 * it. The member keeps a pointer back to the cell around it, through which it can find the area
 * left beside the indent. Mouse points given relative to the whole cell need shifting by the
 * indent before the member can use them.
 */
#pragma once
// A tree cell with the controls of a button cell beside its indented text. The button
// part is a whole button cell that works on the indented part of the cell.
#include <string>

#include "QuorGrid/grid/cells/CGridBtnCell.h"
#include "QuorGrid/grid/cells/CGridTreeCell.h"

class CGridTreeBtnCell;

// The button part: its controls lie in the cell less the tree's indent.
class QUORGRID_EXPORT CGridTreeBtnPart : public CGridBtnCell {
 public:
  // Only the address is stored, so passing an owner that is still under construction is fine, as
  // the member initialiser of the tree cell does.
  explicit CGridTreeBtnPart(const CGridTreeBtnCell* pOwner) : m_pOwner(pOwner) {}
  void SetOwner(const CGridTreeBtnCell* pOwner) { m_pOwner = pOwner; }

 protected:
  bool CellRect(QRect* pRect) const override;

 private:
  // Not owned. Copying a part member by member copies this pointer too, so the copy refers to the
  // source's cell until SetOwner is called.
  const CGridTreeBtnCell* m_pOwner;
};

class QUORGRID_EXPORT CGridTreeBtnCell : public CGridTreeCell {
  PLAT_DECLARE_SERIAL(CGridTreeBtnCell)
 public:
  CGridTreeBtnCell();
  ~CGridTreeBtnCell() override;

  void SetBtnDataBase(CBtnDataBase* p) { m_BtnCell.SetBtnDataBase(p); }
  CBtnDataBase* GetBtnDataBase() const { return m_BtnCell.GetBtnDataBase(); }
  bool SetupBtns(int iCtl, uint32_t nType, uint32_t nState, CGridBtnCellBase::CTL_ALIGN eAlign,
                 int iWidth, int bIsMbrRadioGrp, const std::string& szText) {
    return m_BtnCell.SetupBtns(iCtl, nType, nState, eAlign, iWidth, bIsMbrRadioGrp, szText);
  }
  // The button part (its command list is what the owner's button function receives).
  CGridBtnCell& BtnPart() { return m_BtnCell; }
  const CGridBtnCell& BtnPart() const { return m_BtnCell; }

  void SetText(const std::string& s) override;
  void SetCoords(int nRow, int nCol) override;
  CCellEditor* GetEditWnd() const override { return m_BtnCell.GetEditWnd(); }
  // The part alone decides; m_bEditing of the tree base is not consulted.
  bool IsEditing() const override { return m_BtnCell.IsEditing(); }
  CGridCellBase& operator=(const CGridCellBase& cell) override;
  // The static type of the right-hand side picks the overload: a CGridTreeBtnCell comes here, a
  // plain CGridTreeCell goes to the next one, and other cells go to the CGridCellBase version.
  virtual CGridTreeBtnCell& operator=(const CGridTreeBtnCell& cell);
  virtual CGridTreeBtnCell& operator=(const CGridTreeCell& cell);
  void Reset() override;
  bool Draw(QPainter* pDC, int nRow, int nCol, QRect rect, bool bEraseBkgnd = true) override;
  bool GetTextRect(QRect* pRect) override;
  QSize GetCellExtent(QPainter* pDC = nullptr) const override;
  bool Edit(int nRow, int nCol, const QRect& rect, const QPoint& point, uint32_t nID,
            uint32_t nChar) override;
  // Must go to the same object as GetEditWnd and IsEditing, since the part holds the editor.
  void EndEdit() override { m_BtnCell.EndEdit(); }
  void OnEndEdit() override { m_BtnCell.OnEndEdit(); }
  void OnClick(const QPoint& pt) override;
  void OnClickDown(const QPoint& pt) override;
  void OnRClick(const QPoint& pt) override;
  void OnDblClick(const QPoint& pt) override;

  virtual int GetDrawCtlNbr() const { return m_BtnCell.GetDrawCtlNbr(); }
  virtual int GetLastCtlClicked() const { return m_BtnCell.GetLastCtlClicked(); }
  virtual int GetDrawCtlNbrMax() const { return m_BtnCell.GetDrawCtlNbrMax(); }
  virtual uint32_t GetDrawCtlType(int i) const { return m_BtnCell.GetDrawCtlType(i); }
  virtual void SetDrawCtlType(int i, uint32_t n) { m_BtnCell.SetDrawCtlType(i, n); }
  virtual uint32_t GetDrawCtlState(int i) const { return m_BtnCell.GetDrawCtlState(i); }
  virtual void SetDrawCtlState(int i, uint32_t n) { m_BtnCell.SetDrawCtlState(i, n); }
  virtual int GetDrawCtlWidth(int i) const { return m_BtnCell.GetDrawCtlWidth(i); }
  virtual void SetDrawCtlWidth(int i, int n) { m_BtnCell.SetDrawCtlWidth(i, n); }
  virtual int GetDrawCtlAlign(int i) const { return m_BtnCell.GetDrawCtlAlign(i); }
  virtual void SetDrawCtlAlign(int i, CGridBtnCellBase::CTL_ALIGN e) {
    m_BtnCell.SetDrawCtlAlign(i, e);
  }
  virtual std::string GetDrawCtlBtnText(int i) const { return m_BtnCell.GetDrawCtlBtnText(i); }
  virtual void SetDrawCtlBtnText(int i, const std::string& s) { m_BtnCell.SetDrawCtlBtnText(i, s); }
  virtual int GetDrawCtlIsMbrRadioGrp(int i) const { return m_BtnCell.GetDrawCtlIsMbrRadioGrp(i); }
  virtual void SetDrawCtlIsMbrRadioGrp(int i, int b) { m_BtnCell.SetDrawCtlIsMbrRadioGrp(i, b); }

 private:
  // With an indent of 24, a click at (30, 5) becomes (6, 5). A click at x 10, on the indent
  // itself, becomes -14, so a negative x means the point lies outside the part.
  QPoint InPart(const QPoint& pt) const { return pt - QPoint(GetTreeIndent(), 0); }
  CGridTreeBtnPart m_BtnCell{this};
};
