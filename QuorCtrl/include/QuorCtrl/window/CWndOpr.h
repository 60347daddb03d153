#pragma once
// Static operations on windows that every deliverable calls: placement and bar state
// kept in settings files, screen fitting, dialogs shown and parked, class tests; combo,
// list and tree helpers, font records, gradients and vertical text, hotkey texts and
// CAD text conversions; and the hand-over of command lines to the CAD host.
#include <QByteArray>
#include <QRect>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "QuorCtrl/QuorCtrlExport.h"
#include "QuorCtrl/window/CWndFontFormat.h"
#include "QuorCtrl/window/CWndRect.h"

class QAbstractItemView;
class QComboBox;
class QMainWindow;
class QPainter;
class QPixmap;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The placement record of a window, with the values of the Windows record.
struct QUORCTRL_EXPORT CWndPlacement {
  int length = 44;
  int flags = 0;    // 2: a minimised window restores to maximised
  int showCmd = 1;  // 1 normal, 2 minimised, 3 maximised, 9 restore
  int ptMinX = -1, ptMinY = -1;
  int ptMaxX = -1, ptMaxY = -1;
  CWndRect normal;  // restored rectangle
  bool operator==(const CWndPlacement& o) const;
};

// Timing of the CAD host start; the defaults wait two minutes for the plug-in.
struct CadStartOptions {
  int timeoutMs = 120000;  // how long to wait for the plug-in's named mutex
  int pollMs = 10;         // one pass of the wait
  int settleMs = 1000;     // pause after the plug-in appeared, before attaching
};

class QUORCTRL_EXPORT CWndOpr {
 public:
  virtual ~CWndOpr();

  static constexpr const char* kPlaceVersion = "5.6.60105";
  static constexpr const char* kDefaultSection = "Quorvid_Dialog";
  static constexpr int kStatusBarId = 59393;  // 0xE801

  // --- placement and bar state ---
  static CWndPlacement GetWindowPlacement(QWidget* wnd);
  static void SetWindowPlacement(QWidget* wnd, const CWndPlacement& wp);
  // The settings-file section of a placement record for the given window name.
  static std::string PlaceSection(const std::string& name);

  static void SaveWindowPlace(QWidget* wnd, const std::string& name, const std::string& settFile);
  static void SaveWindowPlace(QWidget* wnd, const std::string& settFile);
  static int LoadWindowPlace(QWidget* wnd, const std::string& name, const std::string& settFile,
                             int bSize);
  static int LoadWindowPlace(QWidget* wnd, const std::string& settFile, int bSize);
  static void ClearSaveWindowPlace(QWidget* wnd, const std::string& name,
                                   const std::string& settFile);
  // Docking state of the frame's tool bars and docking bars; status bars never. The
  // frame's own layout record is restored only when its checksum matches; a damaged one
  // is passed over and the per-bar records alone apply.
  static int SaveBarState(QMainWindow* frame, const std::string& profile,
                          const std::string& settFile);
  static int LoadBarState(QMainWindow* frame, const std::string& profile,
                          const std::string& settFile);
  // The number a bar is recorded under: its "BarID" property, else its place among
  // the frame's bars counted from 1.
  static int BarIdOf(QMainWindow* frame, QWidget* bar);

  static std::string GetDataToString(const CWndRect& rect);
  static int SetDataByString(CWndRect& rect, const std::string& text);
  static void MoveRectInWindow(CWndRect& rect, int bCaption);
  static void MoveToXY(CWndRect& rect, int x, int y);
  // The virtual screen from (0, 0); the height of one caption.
  static CWndRect VirtualScreen();
  static int CaptionHeight();

  static void ShowDialog(QWidget* wnd);
  static void AcMinimizedDialog(QWidget* wnd, int nSizeType);
  static int FullScreen(QWidget* wnd);
  static void DockControlBarLeftOf(QMainWindow* frame, QWidget* bar, QWidget* leftOf);
  static int ShowModalDialog(QWidget* dlg, QWidget* parent);
  static int HideModalDialog(QWidget* dlg, QWidget* parent);
  static void EnableWindow(QWidget* wnd);
  static void ShowDialogAlpha(QWidget* wnd, int alpha);

  // Class names in the Windows form callers compare with ("button", "edit", "#32770").
  static std::string GetClass(const QWidget* wnd);
  static std::string GetClassEx(const QWidget* wnd);
  static int IsClass(const QWidget* wnd, const std::string& name);
  static int IsClassEx(const QWidget* wnd, const std::string& name);
  static int IsClassEx(const std::string& kind, const std::string& requested);
  static int IsControlClass(const QWidget* wnd);
  static int IsControlClass(const std::string& className);
  static int IsDialog(const QWidget* wnd);
  static int IsEditControl(const QWidget* wnd);
  static int IsRichEditControl(const QWidget* wnd);
  static int IsRichEditControl(const std::string& className);

  // --- CAD host start and commands ---
  // 1 when a running host is attached (the host layer's attachment), 0 otherwise.
  static int FindAutoCADApp();
  // 1 when the command line was handed to the host, 0 when it was refused, the host
  // could not be reached or started, or the host refused the call (reported then).
  static int RunCommandAutoCADApp(const std::string& sCommand);
  // 1 when the text is one command line: no control characters, quotes that pair up
  // and each close a field.
  static int IsValidHostCommand(const std::string& sCommand, std::string* pWhy = nullptr);
  // The path as one quoted field of a command line; empty when it holds a quote or a
  // control character, which would end the field early or start another command.
  static std::string QuoteCommandPath(const std::string& path);
  static void SetCadStartOptions(const CadStartOptions& options);
  static CadStartOptions GetCadStartOptions();
  static int OleInit(int bShowMsg);
  static int OleUnInit(int bShowMsg);
  // Marks that the application itself initialised the object layer on this thread.
  static void SetAppOleInitialized(bool set);
  // Downloads an https address into the target file: 1 on success. The target must be
  // an absolute path without ".." whose folder exists (and lies inside folder when one
  // is given). The password reaches only the transfer; nothing logs or stores it.
  static int DownLoadFile(const std::string& address, const std::string& file,
                          const std::string& user, const std::string& password,
                          const std::string& folder = std::string());

  // --- combo boxes, lists and trees ---
  static std::string GetComboString(QComboBox* combo);
  static int GetComboStringArray(QComboBox* combo, std::vector<std::string>& items);
  static int SetComboString(QComboBox* combo, const std::string& text);
  static void SetComboStringArray(QComboBox* combo, const std::vector<std::string>& items);
  static void SetComboSelOKData(QComboBox* combo);
  static void GetListSel(QAbstractItemView* list, std::vector<int>& rows);
  // Expand codes: 1 collapse, 2 expand, 3 toggle.
  static void ExpandTreeAllItems(QTreeWidget* tree, int code);
  static void ExpandTreeItems(QTreeWidget* tree, QTreeWidgetItem* item, int code);
  static void TreeDelAllChild(QTreeWidget* tree, QTreeWidgetItem* item);
  static QTreeWidgetItem* TreeFindChild(QTreeWidget* tree, QTreeWidgetItem* item,
                                        const std::string& text);
  static void TreeGetChild(std::vector<std::string>& texts, QTreeWidget* tree,
                           QTreeWidgetItem* item, int bAll);

  // --- fonts and character formats ---
  static int GetAllFont(QPainter* dc, std::vector<std::string>& faces);
  static int HasFont(QPainter* dc, const std::string& face);
  static void CharFormat2Logfont(CWndLogFont& lf, uint32_t& colour, const CWndCharFormat& cf);
  static void Logfont2CharFormat(CWndCharFormat& cf, const CWndLogFont& lf, uint32_t colour);

  // --- drawing (colours are 0x00BBGGRR) ---
  static void GetWindowBitmap(QWidget* wnd, QPixmap& bmp);
  static void GradientFill(QPainter* dc, const CWndRect& rect, uint32_t endColour,
                           uint32_t startColour, int bVertical);
  static int TransitionColor(int a, int b, int i, double step);
  static int DrawVerticalText(QPainter* dc, const CWndRect& rect, const std::string& text,
                              int flags);

  // --- keyboard (virtual-key codes) ---
  // Where the key states come from: the default follows the application's keyboard
  // modifiers and the keys it has seen pressed; tests install their own.
  using KeyStateSource = std::function<bool(int vk)>;
  static void SetKeyStateSource(KeyStateSource source);
  static int KeyIsPressed(int vk);
  static bool ModKeysArePressed(int flags);
  static bool IsCursorKey(int vk, int classes);
  static bool IsCursorKeyPressed(int classes);
  static std::string GetKeysCString(int mods, int vk);
  static bool IsHotkeyCString(int vk, const std::string& text);

  // --- CAD text and other values ---
  static int TurnCADTextHeight2Dlg(double height, double f1, double f2);
  static double TurnDlgTextHeight2CAD(int value, double f1, double f2);
  static int TurnCadAlignToDlg(int h, int v);
  static void TurnDlgAlignToCad(int flags, int& h, int& v);
  static int Variant2ByteArray(QVariant& v, QByteArray& bytes);
  static bool HasFlag(uint32_t value, uint32_t mask);
};
