#include "QuorFrame/ui/CFrameWord.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "QuorCtrl/frame/CCustomTabCtrl.h"
#include "QuorCtrl/frame/CMainToolBar.h"
#include "QuorCtrl/frame/CQRDocument.h"
#include "QuorCtrl/window/CResizingDialog.h"
#include "QuorCtrl/window/CKeyIndicators.h"
#include "QuorCtrl/window/CWndOpr.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/ui/CRulerBar.h"
#include "QuorFrame/ui/CViewWord.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "platform/Profile.h"

namespace {

using V = CViewWord;

// The product's web address shown after the title; a setting of the frame.
constexpr const char* kWebKey = "WebAddress";
constexpr const char* kDefaultWeb = "https://www.quorvid.com";

bool WidgetApplication() { return qobject_cast<QApplication*>(QCoreApplication::instance()); }
bool WindowSession() { return STDGlobeInfo()->m_bNoWindow == 0 && WidgetApplication(); }

struct BarButton {
  int id;  // 0: separator
  const char* text;
};

const BarButton kFileBar[] = {
    {V::ID_FILE_NEW, "新建"},
    {V::ID_FILE_OPEN, "打开"},
    {V::ID_FILE_SAVE, "保存"},
    {0, nullptr},
    {V::ID_UNDO, "撤消"},
    {V::ID_REDO, "重做"},
    {0, nullptr},
    {V::ID_EMPTY_8031, "插入"},
    {V::ID_IMPORT_EXCEL, "导入EXCEL"},
    {0, nullptr},
    {V::ID_SIZE_BOX, nullptr},
    {0, nullptr},
    {V::ID_LEFT, "左对齐"},
    {V::ID_CENTER, "居中"},
    {V::ID_RIGHT, "右对齐"},
    {0, nullptr},
    {V::ID_EMPTY_8044, "格式"},
    {V::ID_DICT, "输出替换"},
    {0, nullptr},
    {V::ID_HELP, "帮助"},
};

const BarButton kFormatBar[] = {
    {V::ID_CUT, "剪切"},
    {V::ID_COPY, "复制"},
    {V::ID_PASTE, "粘贴"},
    {0, nullptr},
    {V::ID_BOLD, "B"},
    {V::ID_ITALIC, "I"},
    {V::ID_UNDERLINE, "U"},
    {V::ID_STRIKEOUT, "S"},
    {0, nullptr},
    {V::ID_SUPERSCRIPT, "上标"},
    {V::ID_SUBSCRIPT, "下标"},
    {V::ID_BLUE, "蓝"},
    {V::ID_GREY, "灰"},
    {V::ID_PLACEHOLDER, "()"},
    {0, nullptr},
    {V::ID_NUMBER_LIST, "编号"},
    {V::ID_BULLET, "项目符号"},
    {V::ID_OUTDENT, "减少缩进"},
    {V::ID_INDENT, "增加缩进"},
    {0, nullptr},
    {V::ID_EDIT_BOX, nullptr},
};

const BarButton kThirdBar[] = {{V::ID_EDIT_FILE3, "编辑"}, {V::ID_EDIT_FILE, "编辑文件"}};

struct MenuItem {
  const char* text;  // null: separator
  int id;
};
struct Menu {
  const char* text;
  std::vector<MenuItem> items;
};

const Menu kMenus[] = {
    {"文件(&F)",
     {{"新建(&N)", V::ID_FILE_NEW},
      {"打开(&O)", V::ID_FILE_OPEN},
      {"编辑(&E)", V::ID_EDIT_FILE},
      {nullptr, 0},
      {"保存(&S)", V::ID_FILE_SAVE},
      {nullptr, 0},
      {"导入EXCEL(&I)", V::ID_IMPORT_EXCEL},
      {nullptr, 0},
      {"关闭(&C)", V::ID_CLOSE}}},
    {"编辑(&E)",
     {{"剪切(&T)\tCtrl+X", V::ID_CUT},
      {"复制(&C)\tCtrl+C", V::ID_COPY},
      {"粘贴(&P)\tCtrl+V", V::ID_PASTE}}},
    {"格式(&O)", {{"格式(&O)", V::ID_FORMAT}}},
    {"工具(&T)", {{"输出替换(&T)", V::ID_DICT}}},
    {"帮助(&H)", {{"帮助(&H)\tCtrl+F1", V::ID_HELP}}},
};

}  // namespace

CFrameWord::CFrameWord(QWidget* parent) : CTabSDIFrameWnd(parent) { m_nTabCtrlID = kTabCtrlId; }

CFrameWord::~CFrameWord() {
  if (m_bHasWindow) {
    const std::string file = FrameGlobeInfo()->GetSettFile();
    CWndOpr::SaveWindowPlace(this, kPlaceKey, file);
    CWndOpr::SaveBarState(this, kBarStateKey, file);
  }
  if (m_ppSlot && *m_ppSlot == this) *m_ppSlot = nullptr;
  // The bars go with the base classes, after this frame has stopped being one: a focused
  // size box then still says editing finished, and nothing may call back in here.
  for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

void CFrameWord::CreateFrame(CFrameWord*& frame, QWidget* parent) {
  if (frame) {
    frame->showNormal();
    frame->raise();
    return;
  }
  if (!LoadInitFrame(frame, parent)) {
    delete frame;
    frame = nullptr;
    return;
  }
  frame->m_ppSlot = &frame;
}

int CFrameWord::LoadInitFrame(CFrameWord*& frame, QWidget* parent) {
  if (!WidgetApplication()) return 0;
  if (!frame) frame = new CFrameWord;
  const std::string sett = FrameGlobeInfo()->GetSettFile();
  std::string web;
  if (!plat::ReadProfileString(sett, kPlaceKey, kWebKey, web)) web = kDefaultWeb;
  frame->m_sWindowTitle = std::string(kTitle) + " " + web;
  if (!frame->LoadFrame(parent)) return 0;
  // Until a place is saved the frame would open at its bars' least size, with no room
  // for the page: a usable size, centred over the parent or the screen.
  const QScreen* screen = parent ? parent->screen() : frame->screen();
  const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  const QSize size = QSize(900, 680).boundedTo(room.size() * 9 / 10);
  const QRect over = parent && parent->isVisible() ? parent->window()->frameGeometry() : room;
  QRect place(QPoint(0, 0), size);
  place.moveCenter(over.center());
  place.moveLeft(std::clamp(place.left(), room.left(), room.right() - size.width()));
  place.moveTop(std::clamp(place.top(), room.top(), room.bottom() - size.height()));
  frame->resize(size);
  frame->move(place.topLeft());
  frame->show();
  frame->update();
  CWndOpr::LoadWindowPlace(frame, kPlaceKey, sett, 1);
  // A freshly opened frame starts with one document.
  if (frame->m_wndTabCtrl && frame->m_wndTabCtrl->GetItemCount() == 0) frame->AddNewView("0", "0");
  return 1;
}

bool CFrameWord::LoadFrame(QWidget* parent) {
  if (!WindowSession()) return false;
  if (parent) setParent(parent, Qt::Window);
  if (OnCreate() < 0) return false;
  m_bHasWindow = true;
  return true;
}

int CFrameWord::OnCreate() {
  if (CTabSDIFrameWnd::OnCreate() < 0) return -1;
  const auto tagBar = [](QWidget* bar, const char* name, int id) {
    bar->setObjectName(QString("%1%2").arg(name).arg(id));
    bar->setProperty("BarID", id);
  };

  m_wndMenuBar = new QToolBar(QStringLiteral("菜单"), this);
  tagBar(m_wndMenuBar, "menubar", kMenuBarId);
  auto* menus = new QMenuBar(m_wndMenuBar);
  m_wndMenuBar->addWidget(menus);
  for (const Menu& m : kMenus) {
    QMenu* menu = menus->addMenu(QString::fromUtf8(m.text));
    for (const MenuItem& item : m.items) {
      if (!item.text) {
        menu->addSeparator();
        continue;
      }
      QAction* a = menu->addAction(QString::fromUtf8(item.text));
      a->setData(item.id);
      const int id = item.id;
      connect(a, &QAction::triggered, this, [this, id] { RunCommand(id, nullptr); });
    }
  }

  const auto makeBar = [this, &tagBar](const BarButton* buttons, std::size_t n, int id,
                                       const char* title) {
    auto* bar = new CMainToolBar(this);
    tagBar(bar, "toolbar", id);
    bar->setWindowTitle(QString::fromUtf8(title));
    for (std::size_t i = 0; i < n; ++i) {
      const BarButton& b = buttons[i];
      if (b.id == 0) {
        bar->AddSeparator();
      } else if (b.id == V::ID_SIZE_BOX) {
        // The size box in the button's place.
        QComboBox* box = bar->m_wndCombo;
        box->setEditable(true);
        box->setMinimumWidth(60);
        CResizingDialog::SetDlgCtrlID(box, V::ID_SIZE_BOX);
        bar->addWidget(box);
      } else if (b.id == V::ID_EDIT_BOX) {
        QLineEdit* edit = bar->m_wndEdit;
        edit->setAlignment(Qt::AlignCenter);
        edit->setMaximumWidth(50);
        CResizingDialog::SetDlgCtrlID(edit, V::ID_EDIT_BOX);
        bar->addWidget(edit);
        edit->setText(QStringLiteral("0.67"));
      } else {
        bar->AddButton(b.id, QIcon(), b.text);
      }
    }
    connect(bar, &CMainToolBar::commandTriggered, this,
            [this, bar](int cmd) { RunCommand(cmd, bar); });
    return bar;
  };
  m_wndToolBarFile = makeBar(kFileBar, std::size(kFileBar), kFileBarId, "文件");
  m_wndToolBarEdit = makeBar(kFormatBar, std::size(kFormatBar), kFormatBarId, "格式");

  m_wndRulerBar = new CRulerBar(1, this);
  tagBar(m_wndRulerBar, "rulerbar", kRulerBarId);

  // The size list: 0.5 to 10 in steps of 0.5.
  QComboBox* box = m_wndToolBarFile->m_wndCombo;
  for (int i = 1; i <= 20; ++i) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", 0.5 * i);
    box->addItem(QString::fromStdString(CStringOpr::TrimZero(std::string(text))));
  }
  box->setEditText(QStringLiteral("3"));
  connect(box, &QComboBox::activated, this, [this](int) {
    if (CViewWord* v = ActiveWordView()) v->OnSizeSelChange();
  });
  connect(box->lineEdit(), &QLineEdit::textEdited, this, [this](const QString&) {
    if (CViewWord* v = ActiveWordView()) v->OnSizeEditChange();
  });
  connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    if (CViewWord* v = ActiveWordView()) v->OnSizeKillFocus();
  });

  m_wndStatusBar = new QStatusBar(this);
  tagBar(m_wndStatusBar, "statusbar", kStatusBarId);
  // Lock panes until the view first tells its caret's place into them.
  for (CKeyIndicators::Lock lock : {CKeyIndicators::kNum, CKeyIndicators::kScroll})
    m_aStatusPanes.push_back(CKeyIndicators::Instance().AddPane(m_wndStatusBar, lock));
  setStatusBar(m_wndStatusBar);

  for (QToolBar* bar : {m_wndMenuBar, static_cast<QToolBar*>(m_wndToolBarFile),
                        static_cast<QToolBar*>(m_wndToolBarEdit)}) {
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    addToolBar(Qt::TopToolBarArea, bar);
  }
  insertToolBarBreak(m_wndToolBarFile);
  addToolBarBreak(Qt::TopToolBarArea);
  addToolBar(Qt::TopToolBarArea, m_wndRulerBar);

  m_wndToolBar3 = makeBar(kThirdBar, std::size(kThirdBar), kThirdBarId, "编辑");
  insertToolBar(m_wndRulerBar, m_wndToolBar3);
  insertToolBarBreak(m_wndRulerBar);

  CWndOpr::LoadBarState(this, kBarStateKey, FrameGlobeInfo()->GetSettFile());
  return CreateTabCtrl() ? 0 : -1;
}

CViewWord* CFrameWord::AddNewView(const std::string& name, const std::string& tip) {
  auto* view = new CViewWord(this);
  CResizingDialog::SetDlgCtrlID(view, AFX_IDW_PANE_FIRST);
  view->m_bInFrame = 1;
  view->show();
  if (!AddView(name, view, tip)) {
    delete view;
    return nullptr;
  }
  return view;
}

CViewWord* CFrameWord::ActiveWordView() const { return dynamic_cast<CViewWord*>(GetActiveView()); }

QAction* CFrameWord::MenuCommand(int id) const {
  if (!m_wndMenuBar) return nullptr;
  for (QMenuBar* bar : m_wndMenuBar->findChildren<QMenuBar*>())
    for (QAction* top : bar->actions())
      if (QMenu* menu = top->menu())
        for (QAction* a : menu->actions())
          if (!a->isSeparator() && a->data().toInt() == id) return a;
  return nullptr;
}

void CFrameWord::RunCommand(int id, CMainToolBar* from) {
  // A click flips a checkable button by itself; the view decides the state instead.
  if (from)
    if (QAction* a = from->GetButton(id); a && a->isCheckable()) a->setChecked(!a->isChecked());
  switch (id) {
    case V::ID_CLOSE:
      hide();
      return;
    case V::ID_EDIT_FILE3:
      OnEditFile3();
      return;
    case V::ID_EDIT_FILE:
      OnEditFile();
      return;
    default:
      break;
  }
  if (CViewWord* view = ActiveWordView()) view->OnCommand(id);
}

void CFrameWord::closeEvent(QCloseEvent* e) {
  // Closing keeps the window for the next CreateFrame.
  e->ignore();
  hide();
}
