/*
 * Lets a grid cell show small controls next to or in place of its text, and turns mouse messages
 * on the cell into presses of those controls. The base cell class carries the drawing, hit-testing
 * and click entry points and reads each control through virtual accessors by index; a derived
 * class supplies the storage behind them, and a further one adds a choice list and its own
 * editing. Some attributes sit in an object that many cells point to, while colours, coordinates
 * and the editing flag stay in the cell. A cell starts with no such object, so one is attached
 * through SetBtnDataBase, and the number of controls in use is set apart from their settings.
 */
#pragma once
// Cells with up to four small controls (push buttons, check boxes, radio buttons,
// scroll arrows) beside or instead of their text. The attributes the button cells of
// one grid share live in one CBtnDataBase that the grid's owner keeps.
#include <memory>
#include <string>
#include <vector>

#include "QuorGrid/grid/CGridCellBase.h"

// Frame-control kinds and states.
inline constexpr uint32_t DFC_SCROLL = 3;
// A state value has meaning only together with its kind: DFCS_SCROLLUP and DFCS_BUTTONCHECK are
// both 0, and 0x0004 occurs in DFCS_SCROLLCOMBOBOX as well as being DFCS_BUTTONRADIO.
inline constexpr uint32_t DFC_BUTTON = 4;
inline constexpr uint32_t DFCS_SCROLLUP = 0x0000;
inline constexpr uint32_t DFCS_SCROLLDOWN = 0x0001;
// Holds the DFCS_SCROLLDOWN bit too (5 = 4 + 1), so the scroll variants are told apart by
// comparing the low bits as a value, not by testing one bit.
inline constexpr uint32_t DFCS_SCROLLCOMBOBOX = 0x0005;
inline constexpr uint32_t DFCS_BUTTONCHECK = 0x0000;
inline constexpr uint32_t DFCS_BUTTONRADIO = 0x0004;
inline constexpr uint32_t DFCS_BUTTONPUSH = 0x0010;
// From here on the values are flags that are ORed onto a variant: a pressed, checked radio button
// is 0x0004 | 0x0200 | 0x0400 = 0x0604.
inline constexpr uint32_t DFCS_INACTIVE = 0x0100;
inline constexpr uint32_t DFCS_PUSHED = 0x0200;
inline constexpr uint32_t DFCS_CHECKED = 0x0400;

// Draws a frame control the way the desktop's classic controls look.
QUORGRID_EXPORT void DrawFrameControl(QPainter* p, const QRect& r, uint32_t nType, uint32_t nState);

class CGridModel;

// The inline accessors ignore the row and column and work on one value for the whole object, so a
// change made for one cell is seen by whoever else reads this object. They are virtual and take
// the coordinates so that a subclass can answer per cell. The unique_ptr member rules out copying;
// cells share the object by pointer.
class QUORGRID_EXPORT CBtnDataBase {
 public:
  CBtnDataBase();
  virtual ~CBtnDataBase();
  virtual void SetText(int, int, const std::string& s) { m_strText = s; }
  virtual void SetImage(int, int, int n) { m_nImage = n; }
  virtual void SetData(int, int, LPARAM l) { m_lParam = l; }
  virtual void SetFormat(int, int, uint32_t n) { m_nFormat = n; }
  virtual void SetTextClr(int, int, COLORREF c) { m_crFgClr = c; }
  virtual void SetBackClr(int, int, COLORREF c) { m_crBkClr = c; }
  virtual void SetFont(int, int, const LOGFONTW* plf);
  virtual void SetMargin(int, int, uint32_t n) { m_nMargin = n; }
  // Also registers this object as the grid's button data.
  virtual void SetGrid(CGridModel* pGrid);
  virtual void SetEditWnd(CCellEditor* w) { m_pEditWnd = w; }
  virtual std::string GetText(int, int) const { return m_strText; }
  virtual int GetImage(int, int) const { return m_nImage; }
  virtual LPARAM GetData(int, int) const { return m_lParam; }
  virtual uint32_t GetFormat(int, int) const { return m_nFormat; }
  virtual COLORREF GetTextClr(int, int) const { return m_crFgClr; }
  virtual COLORREF GetBackClr(int, int) const { return m_crBkClr; }
  virtual const LOGFONTW* GetFont(int, int) const;
  virtual QFont* GetFontObject(int, int) const;
  virtual uint32_t GetMargin(int, int) const { return m_nMargin; }
  virtual CGridModel* GetGrid() const { return m_pGrid; }
  virtual CCellEditor* GetEditWnd() const { return m_pEditWnd; }
  // A null font record means that no font was set here.
  virtual bool IsDefaultFont() const { return !m_plfFont; }

 protected:
  std::string m_strText;
  uint32_t m_nFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
  int m_nImage = -1;
  COLORREF m_crBkClr = CLR_DEFAULT, m_crFgClr = CLR_DEFAULT;
  LPARAM m_lParam = 0;
  std::unique_ptr<LOGFONTW> m_plfFont;
  uint32_t m_nMargin = 3;
  CGridModel* m_pGrid = nullptr;
  CCellEditor* m_pEditWnd = nullptr;
};

// Without an override the per-control accessors describe a cell that has no controls: the capacity
// is 0, the getters give fixed answers and the setters drop their value. A subclass that stores
// controls has to override the getters and setters together.
class QUORGRID_EXPORT CGridBtnCellBase : public CGridCellBase {
 public:
  static const plat::CRuntimeClass classCGridBtnCellBase;
  static const plat::CRuntimeClass* GetThisClass() { return &classCGridBtnCellBase; }
  const plat::CRuntimeClass* GetRuntimeClass() const override;

  enum CTL_ALIGN { CTL_ALIGN_CENTER = 0, CTL_ALIGN_LEFT = 1, CTL_ALIGN_RIGHT = 2 };

  CGridBtnCellBase();
  ~CGridBtnCellBase() override;

  void SetBtnDataBase(CBtnDataBase* p) { m_pBtnDataBase = p; }
  CBtnDataBase* GetBtnDataBase() const { return m_pBtnDataBase; }
  // Commands of the controls by control index, filled by the binding.
  std::vector<std::string> m_aryButtons;

  void SetText(const std::string& s) override;
  void SetImage(int n) override;
  void SetData(LPARAM l) override;
  void SetFormat(uint32_t n) override;
  // Both colours go into the cell itself, so recolouring one cell leaves the colours in the shared
  // data as they are.
  void SetTextClr(COLORREF c) override { m_crFgClr = c; }
  void SetBackClr(COLORREF c) override { m_crBkClr = c; }
  void SetFont(const LOGFONTW* plf) override;
  void SetMargin(uint32_t n) override;
  void SetGrid(CGridModel* pGrid) override;
  void SetCoords(int nRow, int nCol) override { m_nRow = nRow, m_nCol = nCol; }
  std::string GetText() const override;
  int GetImage() const override;
  LPARAM GetData() const override;
  uint32_t GetFormat() const override;
  COLORREF GetTextClr() const override;
  COLORREF GetBackClr() const override { return m_crBkClr; }
  const LOGFONTW* GetFont() const override;
  QFont* GetFontObject() const override;
  CGridModel* GetGrid() const override;
  CCellEditor* GetEditWnd() const override;
  uint32_t GetMargin() const override;
  bool IsDefaultFont() const override;
  bool IsEditing() const override { return m_bEditing; }
  // Virtual with a base-class argument, so an assignment through CGridCellBase references runs the
  // version of the target's actual type.
  CGridCellBase& operator=(const CGridCellBase& cell) override;
  void Reset() override;
  bool Draw(QPainter* pDC, int nRow, int nCol, QRect rect, bool bEraseBkgnd = true) override;
  bool GetTextRect(QRect* pRect) override;
  bool GetTipTextRect(QRect* pRect) override;
  QSize GetCellExtent(QPainter* pDC = nullptr) const override;
  bool Edit(int nRow, int nCol, const QRect& rect, const QPoint& point, uint32_t nID, uint32_t nChar) override;
  void EndEdit() override;
  void OnEndEdit() override;
  void OnClick(const QPoint& pt) override;
  void OnClickDown(const QPoint& pt) override;
  void OnRClick(const QPoint&) override {}
  void OnDblClick(const QPoint& pt) override;
  std::string GetTipText() const override;

  // The number of controls in use, as opposed to GetDrawCtlNbrMax(), the number the class has room
  // for.
  virtual int GetDrawCtlNbr() const { return m_sNbrDrawCtls; }
  virtual int GetLastCtlClicked() const { return m_sLastCtlClicked; }
  virtual int GetDrawCtlNbrMax() const { return 0; }
  virtual uint32_t GetDrawCtlType(int) const { return 0; }
  virtual void SetDrawCtlType(int, uint32_t) {}
  virtual uint32_t GetDrawCtlState(int) const { return 0; }
  virtual void SetDrawCtlState(int, uint32_t) {}
  virtual int GetDrawCtlWidth(int) const { return -1; }
  virtual void SetDrawCtlWidth(int, int) {}
  // 3 lies outside CTL_ALIGN (0 to 2), so it cannot be taken for a real alignment.
  virtual int GetDrawCtlAlign(int) const { return 3; }
  virtual void SetDrawCtlAlign(int, CTL_ALIGN) {}
  virtual std::string GetDrawCtlBtnText(int) const { return std::string(); }
  virtual void SetDrawCtlBtnText(int, const std::string&) {}
  virtual int GetDrawCtlIsMbrRadioGrp(int) const { return 0; }
  virtual void SetDrawCtlIsMbrRadioGrp(int, int) {}
  // Stores the count as given and does not compare it with GetDrawCtlNbrMax().
  virtual void SetDrawCtlNbr(short n) { m_sNbrDrawCtls = n; }
  virtual void GetCoords(int& nRow, int& nCol) const { nRow = m_nRow, nCol = m_nCol; }
  virtual void SetEditWnd(CCellEditor* w);

  bool SetupBtns(int iCtl, uint32_t nType, uint32_t nState, CTL_ALIGN eAlign, int iWidth, int bIsMbrRadioGrp,
                 const std::string& szText);
  // Draws the controls and leaves the text rectangle in *pRect.
  bool DrawBtnCell(QPainter* pDC, int nRow, int nCol, QRect* pRect, bool bEraseBkgnd);
  // One rectangle per control, then the text rectangle (nRectElements >= max + 1).
  bool CalcDrawCtlRects(QRect* pRects, int nRectElements, const QRect& cellRect) const;
  bool ClickedCellCtl(int nMsg, int iCtl);
  bool ProcessCtlClick(int nMsg, const QPoint& pt);
  int RelPointInCtl(const QPoint& pt) const;
  bool HasCellText() const;
  int HotKeyBtnMatch(char c) const;

  // The platform's message numbers for left button down, up and double-click, passed as nMsg to
  // the click methods.
  static constexpr int kMsgDown = 0x201, kMsgUp = 0x202, kMsgDbl = 0x203;

 protected:
  void PressControl(int iCtl);
  // The cell's rectangle in the grid (from the last drawing when the grid cannot say).
  virtual bool CellRect(QRect* pRect) const;
  // A new cell starts with explicit black on white, not with CLR_DEFAULT as the shared data does.
  COLORREF m_crFgClr = 0;
  COLORREF m_crBkClr = 0xFFFFFF;
  // Control index; -1 until a control has been clicked.
  short m_sLastCtlClicked = -1;
  short m_sNbrDrawCtls = 0;
  int m_nRow = -1, m_nCol = -1;
  bool m_bEditing = false;
  CBtnDataBase* m_pBtnDataBase = nullptr;

 private:
  // In the graphics library (libQuorGridGui), reached through GridGraphics.
  friend class GridGraphicsQt;
  // Defined in the graphics library, so core code goes through GridGraphics; a direct call would
  // make the core need that library at link time.
  bool DrawBtnCellQt(QPainter* pDC, QRect* pRect);
};

// Keeps up to four controls, the text and the format in the cell itself, so cells attached to the
// same CBtnDataBase can still differ in all of these.
class QUORGRID_EXPORT CGridBtnCell : public CGridBtnCellBase {
  PLAT_DECLARE_SERIAL(CGridBtnCell)
 public:
  CGridBtnCell();
  ~CGridBtnCell() override;
  std::string IsA() const override { return "CGridBtnCell"; }
  void SetText(const std::string& s) override { m_strText = s; }
  std::string GetText() const override { return m_strText; }
  void SetFormat(uint32_t n) override { m_nFormat = n; }
  uint32_t GetFormat() const override { return m_nFormat; }
  void Reset() override;
  CGridCellBase& operator=(const CGridCellBase& cell) override;

  // Has to match the length of m_Ctl and m_sBtnText; the three change together.
  int GetDrawCtlNbrMax() const override { return 4; }
  uint32_t GetDrawCtlType(int i) const override;
  void SetDrawCtlType(int i, uint32_t n) override;
  uint32_t GetDrawCtlState(int i) const override;
  void SetDrawCtlState(int i, uint32_t n) override;
  int GetDrawCtlWidth(int i) const override;
  void SetDrawCtlWidth(int i, int n) override;
  int GetDrawCtlAlign(int i) const override;
  void SetDrawCtlAlign(int i, CTL_ALIGN e) override;
  std::string GetDrawCtlBtnText(int i) const override;
  void SetDrawCtlBtnText(int i, const std::string& s) override;
  int GetDrawCtlIsMbrRadioGrp(int i) const override;
  void SetDrawCtlIsMbrRadioGrp(int i, int b) override;

 protected:
  struct Ctl {
    int iWidth = 0;
    uint32_t sState = 0;
    // Two values share this byte, so setting one must keep the other's bits. A right-aligned (2)
    // radio-group member is (2 << 1) | 1 = 5; reading it back, 5 >> 1 = 2 and 5 & 1 = 1.
    uint8_t ucIsMbrRadioGrp_Align = 0;  // bit 0 radio-group member, bits 1..7 alignment
    // Eight bits wide although the accessors use uint32_t, so only kinds from 0 to 255 fit.
    uint8_t ucType = 0;
  };
  Ctl m_Ctl[4];
  // Captions, parallel to m_Ctl by control index.
  std::string m_sBtnText[4];
  std::string m_strText;
  uint32_t m_nFormat = 0x8026;
};

// Adds a list of choices and a style to the button cell. Each can be set by two names, one of them
// an override that callers holding only a CGridCellBase can use; both write the same member, so
// the last call wins.
class QUORGRID_EXPORT CGridBtnCellCombo : public CGridBtnCell {
  PLAT_DECLARE_SERIAL(CGridBtnCellCombo)
 public:
  CGridBtnCellCombo();
  ~CGridBtnCellCombo() override;
  virtual void SetComboStyle(uint32_t n) { m_dwComboStyle = n; }
  virtual uint32_t GetComboStyle() const { return m_dwComboStyle; }
  virtual void SetComboString(const std::vector<std::string>& ar) { m_Strings = ar; }
  // Replaces what *ar held with a copy of the choices; ar must not be null.
  virtual void GetComboString(std::vector<std::string>* ar) const { *ar = m_Strings; }
  void SetOptions(const std::vector<std::string>& ar) override { m_Strings = ar; }
  void SetStyle(uint32_t n) override { m_dwComboStyle = n; }
  uint32_t GetStyle() const override { return m_dwComboStyle; }
  bool Edit(int nRow, int nCol, const QRect& rect, const QPoint& point, uint32_t nID, uint32_t nChar) override;
  void OnClick(const QPoint& pt) override;
  void EndEdit() override;
  void OnEndEdit() override;
  void Reset() override;

 protected:
  uint32_t m_dwComboStyle = 1;
  std::vector<std::string> m_Strings;
};
