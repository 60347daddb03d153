#include "QuorFrame/ui/CDlgScriptWnd.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QShowEvent>
#include <cstdio>

#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JVariable.h"
#include "QuorFrame/ScriptWndDesc.h"
#include "QuorFrame/ui/CDlgScriptWindow.h"
#include "QuorGrid/ui/CInPlaceEdit.h"
#include "QuorStd/CJButtonParam.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JGLOpr.h"
#include "QuorView/JImage.h"
#include "QuorView/JImageArray.h"
#include "platform/Encoding.h"
#include "platform/NumText.h"
#include "core/FrameText.h"

namespace {

using frametext::NoCase;

// Key presses reach the focused control first; like a dialog's message pre-translation,
// every pane between that control and its top window gets a look before it, innermost
// first. Qt offers an ignored key again to each parent; a pane that did not take it the
// first time does not take it then either, so the repeat walk changes nothing.
QWidget* g_pKeyTarget = nullptr;

// Keeps the control a key was sent to while the panes look at it; a pane's handling
// may run a script that sends keys of its own.
struct KeyTargetScope {
  explicit KeyTargetScope(QWidget* target) : saved(g_pKeyTarget) { g_pKeyTarget = target; }
  ~KeyTargetScope() { g_pKeyTarget = saved; }
  QWidget* saved;
};

class PaneKeyFilter : public QObject {
 public:
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (e->type() != QEvent::KeyPress || !obj->isWidgetType()) return false;
    KeyTargetScope target(static_cast<QWidget*>(obj));
    for (QWidget* p = static_cast<QWidget*>(obj); p; p = p->parentWidget()) {
      if (auto* pane = dynamic_cast<CDlgScriptWnd*>(p)) {
        if (pane->PreTranslateMessage(static_cast<QKeyEvent*>(e))) return true;
      }
      if (p->isWindow()) break;
    }
    return false;
  }
};

void InstallKeyFilter() {
  static PaneKeyFilter* filter = nullptr;
  if (filter || !QCoreApplication::instance()) return;
  filter = new PaneKeyFilter;
  filter->setParent(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(filter);
}

std::vector<std::string> SplitBar(const std::string& text) {
  std::vector<std::string> out;
  if (!text.empty()) CStringOpr::SpliteStrToAry(text, "|", out);
  return out;
}

}  // namespace

CDlgScriptWnd::CDlgScriptWnd(QWidget* pParent)
    : CResizingDialog(kTemplatePane, pParent),
      m_pScriptWindow(dynamic_cast<CDlgScriptWindow*>(pParent)) {
  m_bShowSizeGrip = 0;
  m_bRememberSize = 0;
  m_szMinClient = QSize(30, 30);
  InstallKeyFilter();
}

CDlgScriptWnd::CDlgScriptWnd(unsigned nIDTemplate, QWidget* pParent)
    : CResizingDialog(nIDTemplate, pParent),
      m_pScriptWindow(dynamic_cast<CDlgScriptWindow*>(pParent)) {
  m_bShowSizeGrip = 0;
  m_bRememberSize = 0;
  m_szMinClient = QSize(300, 300);
  InstallKeyFilter();
}

CDlgScriptWnd::~CDlgScriptWnd() = default;

unsigned CDlgScriptWnd::GetIDD() { return kTemplatePane; }

QSize CDlgScriptWnd::TemplateSize(unsigned nIDTemplate) const {
  int w = 0, h = 0;
  switch (nIDTemplate) {
    case kTemplateWindow:
      w = 337, h = 336;
      break;
    case kTemplatePane:
      w = 261, h = 222;
      break;
    case kTemplateSave:
      w = 243, h = 14;
      break;
    case kTemplateButton:
      w = 153, h = 15;
      break;
    case kTemplateTab:
      w = 321, h = 199;
      break;
    case kTemplateTable:
      w = 154, h = 14;
      break;
    default:
      w = 261, h = 222;
      break;
  }
  // Dialog units: a quarter of the average character width, an eighth of its height.
  const QFontMetrics fm(font());
  const int width =
      fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  const int baseX = std::max(1, (width / 26 + 1) / 2), baseY = std::max(1, fm.height());
  return QSize((w * baseX + 2) / 4, (h * baseY + 4) / 8);
}

int CDlgScriptWnd::Create(unsigned nIDTemplate, QWidget* pParent, int bChild) {
  if (m_bCreated) return 1;
  m_nTemplateID = nIDTemplate;
  if (bChild) {
    setParent(pParent, Qt::Widget);
  } else {
    setParent(pParent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  }
  resize(TemplateSize(nIDTemplate));
  m_szLastClient = size();
  m_bCreated = 1;
  OnInitDialog();
  // Layout follows size changes from here on, whatever the initialisation resized.
  m_szLastClient = size();
  return 1;
}

int CDlgScriptWnd::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  return 1;
}

void CDlgScriptWnd::showEvent(QShowEvent* e) {
  // A created pane was initialised by Create; the base would run it a second time.
  if (m_bCreated) {
    QDialog::showEvent(e);
    return;
  }
  CResizingDialog::showEvent(e);
}

void CDlgScriptWnd::SetStyle(BillItem& item) {
  const std::string& key = item.m_sValue;
  if (NoCase(key, "Option")) {
    m_sOption = item.m_sInfo;
    SetOption();
    UpdateViewFromData();
  } else if (NoCase(key, "Variable")) {
    m_sVariable = item.m_sInfo;
    SetVariable();
    UpdateViewFromData();
  } else if (NoCase(key, "Position")) {
    SetPosition(item.m_sInfo);
  } else if (NoCase(key, "Visible")) {
    setVisible(plat::CLeadingInt(item.m_sInfo) != 0);
  } else if (NoCase(key, "Enable")) {
    setEnabled(plat::CLeadingInt(item.m_sInfo) != 0);
  } else {
    for (BillItem& it : m_billStyle)
      if (it.m_sName == item.m_sName && it.m_sValue == item.m_sValue) {
        it.m_sInfo = item.m_sInfo;
        return;
      }
    m_billStyle.Add(item);
  }
}

void CDlgScriptWnd::GetStyle(BillItem& item) {
  const std::string& key = item.m_sValue;
  if (NoCase(key, "Option")) {
    item.m_sInfo = m_sOption;
  } else if (NoCase(key, "Variable")) {
    item.m_sInfo = m_sVariable;
  } else if (NoCase(key, "Position")) {
    const QRect g = frameGeometry();
    const QPoint tl = isWindow() ? g.topLeft() : mapToGlobal(QPoint(0, 0));
    char buf[160];
    std::snprintf(buf, sizeof buf, "%f,%f,%f,%f", double(tl.x()), double(tl.y()),
                  double(tl.x() + g.width()), double(tl.y() + g.height()));
    item.m_sInfo = buf;
  } else if (NoCase(key, "Visible")) {
    item.m_sInfo = isVisibleTo(parentWidget() ? parentWidget() : this) && !isHidden() ? "1" : "0";
  } else if (NoCase(key, "Enable")) {
    item.m_sInfo = isEnabled() ? "1" : "0";
  } else {
    for (const BillItem& it : m_billStyle)
      if (plat::CompareNoCase(it.m_sName, item.m_sName) == 0 &&
          plat::CompareNoCase(it.m_sValue, item.m_sValue) == 0) {
        item.m_sInfo = it.m_sInfo;
        return;
      }
  }
}

int CDlgScriptWnd::UpdateViewFromData() { return 1; }
int CDlgScriptWnd::UpdateDataFromView() { return 1; }
void CDlgScriptWnd::SetOption() {}
void CDlgScriptWnd::SetVariable() {}
void CDlgScriptWnd::SetPosition(const std::string&) {}

QWidget* CDlgScriptWnd::KeyTarget() { return g_pKeyTarget; }

bool CDlgScriptWnd::IsCellEditorKey(QKeyEvent* pMsg) {
  const int key = pMsg ? pMsg->key() : 0;
  if (key != Qt::Key_Escape && key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  for (QWidget* w = g_pKeyTarget; w && !dynamic_cast<CDlgScriptWnd*>(w); w = w->parentWidget()) {
    if (w->property(kCellEditorProperty).toBool()) return !w->isHidden();
    if (w->isWindow()) break;
  }
  return false;
}

bool CDlgScriptWnd::PreTranslateMessage(QKeyEvent* pMsg) {
  const int key = pMsg->key();
  // Enter and Esc would end a pane as a dialog: they are swallowed, except that an open
  // cell editor takes them to end or cancel its edit.
  if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)
    return !IsCellEditorKey(pMsg);
  CDlgScriptWindow* wnd = m_pScriptWindow;
  if (!wnd) return false;
  bool handled = false;
  if (key == Qt::Key_F5 || key == Qt::Key_F7) {
    wnd->m_bZoomAll = key == Qt::Key_F5 ? 1 : 0;
    wnd->OnButtonRunScript(wnd->m_itemLastRun);
    handled = true;
  } else if (key == Qt::Key_F12) {
    CJButtonParam button;
    button.m_sCommand = "qc";
    wnd->OnRunWinScript(button);
    handled = true;
  } else if ((pMsg->modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z) {
    if (!wnd->m_billHotKey.IsEmpty()) {
      const std::string letter(1, static_cast<char>('A' + (key - Qt::Key_A)));
      // Items put in the bill by hand may name the letter in lower case.
      for (const BillItem& item : std::vector<BillItem>(wnd->m_billHotKey)) {
        if (plat::CompareNoCase(item.m_sName, letter) != 0) continue;
        wnd->OnButtonRunScript(item);
        handled = true;
        break;
      }
    }
  }
  return handled;
}

void CDlgScriptWnd::SetWndMsgMap(const std::string& sEvent, const std::string& sFunction) {
  if (!m_pScriptWindow) return;
  CDlgScriptWindow* owner = m_pScriptWindow->m_pScriptWindow;
  JScript& script = owner ? owner->m_Script : m_pScriptWindow->m_Script;
  script.m_mapMessages.SetAt(GetWndMsgMap(sEvent), sFunction);
}

std::string CDlgScriptWnd::GetWndMsgMap(const std::string& sEvent) const {
  return ScriptWndDesc::EventKey(sEvent, m_nWndId);
}

int CDlgScriptWnd::OnRunScript(const std::string& sEvent) {
  if (!m_pScriptWindow) return 0;
  return m_pScriptWindow->OnRunWinScript(GetWndMsgMap(sEvent), 0);
}

int CDlgScriptWnd::HasRunScript(const std::string& sEvent) {
  if (!m_pScriptWindow) return 0;
  const std::string key = GetWndMsgMap(sEvent);
  std::string value;
  if (CDlgScriptWindow* owner = m_pScriptWindow->m_pScriptWindow)
    if (owner->m_Script.m_mapMessages.Lookup(key, value)) return 1;
  return m_pScriptWindow->m_Script.m_mapMessages.Lookup(key, value) ? 1 : 0;
}

QImage CDlgScriptWnd::LoadImageFile(const std::string& sName) {
  if (m_pScriptWindow) {
    if (JVariable* var = m_pScriptWindow->m_Script.m_variables.AnalysisByName(sName)) {
      const JVariable::Bitmap bmp = var->ReadBitmapFile();
      if (!bmp.IsNull()) {
        QImage img(bmp.rgba.data(), bmp.width, bmp.height, bmp.width * 4, QImage::Format_RGBA8888);
        return img.copy();
      }
    }
  }
  const std::string path = RunningScript()->GetAbsolutePath(sName);
  return JGLOpr::LoadImageFile(path, 1);
}

int CDlgScriptWnd::LoadVariFile(std::string& sName) {
  int named = 0;
  if (m_pScriptWindow) {
    if (JVariable* var = m_pScriptWindow->m_Script.m_variables.AnalysisByName(sName)) {
      sName = var->ReadDataFile(std::string(), std::string());
      named = 1;
    }
  }
  if (!CStringOpr::FindFile(sName)) sName = RunningScript()->GetAbsolutePath(sName);
  return named;
}

void CDlgScriptWnd::LoadImageArray(const std::string& sIds, JImageArray& list) {
  CRunJScriptOut* out = RunningScript()->m_pOut;
  if (!out) return;
  std::vector<std::string> ids;
  CStringOpr::SpliteStrToAry(sIds, ":", ids);
  for (const std::string& text : ids) {
    const int id = plat::CLeadingInt(text);
    if (!out->m_db.idValid(id)) continue;
    JImage* image = out->m_db.OpenId(id);
    if (!image) continue;
    JImage* copy = image->deepClone();
    if (!copy) continue;
    // Prepared in place: ViewForDatabase would make (and leave behind) a second clone.
    out->m_db.JImageForDatabase(copy, 0);
    copy->m_nPlatformIndex = id;
    list.Add(copy);
  }
}

int CDlgScriptWnd::DrawWnd(QPainter& dc) {
  const std::string id = std::to_string(m_nWndId);
  auto style = [&](const char* key) {
    BillItem item(id, key, std::string());
    GetStyle(item);
    return item.m_sInfo;
  };
  const std::vector<std::string> names = SplitBar(style("BG"));
  if (names.empty()) return 0;
  const std::vector<std::string> sizes = SplitBar(style("picSize"));
  const std::vector<std::string> stretch = SplitBar(style("stretch"));
  const int fix = plat::CLeadingInt(style("Fix"));
  const int center = plat::CLeadingInt(style("center"));

  // The painter belongs to the owning window: the pane's rectangle in its coordinates.
  QRect R = rect();
  if (m_pScriptWindow && m_pScriptWindow != this && m_pScriptWindow->isAncestorOf(this))
    R.moveTopLeft(mapTo(m_pScriptWindow, QPoint(0, 0)));
  for (size_t i = 0; i < names.size(); ++i) {
    const QImage bmp = LoadImageFile(names[i]);
    if (bmp.isNull()) return 0;
    if (bmp.width() < 1 || bmp.height() < 1) return 0;
    if (!fix) {
      double x = R.left(), y = R.top(), w = R.width(), h = R.height();
      if (i < sizes.size() && !sizes[i].empty()) {
        std::vector<std::string> n;
        CStringOpr::SpliteStrToAry(sizes[i], ",", n);
        n.resize(4);
        double v[4];
        for (int k = 0; k < 4; ++k)
          v[k] = plat::CStrtod(n[static_cast<size_t>(k)].c_str(), nullptr);
        if (v[0] < 0) v[0] += R.width();
        if (v[2] < 0) v[2] += R.width();
        if (v[1] < 0) v[1] += R.height();
        if (v[3] < 0) v[3] += R.height();
        x = v[0], y = v[1], w = v[2], h = v[3];
      }
      if (i >= stretch.size() || stretch[i].empty() || plat::CLeadingInt(stretch[i]) == 0) {
        const double q = double(bmp.width()) / double(bmp.height());
        if (h < 1e-5 || q < 1e-5) return 0;
        const double cx = x + w / 2, cy = y + h / 2;
        if (w / h > q) {
          w = h * q;
        } else {
          h = w / q;
        }
        x = cx - w / 2;
        y = cy - h / 2;
      }
      dc.drawImage(QRect(int(x), int(y), int(w), int(h)), bmp);
    } else {
      int x = 0, y = 0;
      if (center) {
        x = std::max(0, R.left() + R.width() / 2 - bmp.width() / 2);
        y = std::max(0, R.top() + R.height() / 2 - bmp.height() / 2);
      }
      // The source is the bitmap's top-left corner, clipped to the bitmap.
      const QRect src = QRect(0, 0, R.width(), R.height()).intersected(bmp.rect());
      dc.drawImage(QPoint(x, y), bmp, src);
    }
  }
  return 1;
}
