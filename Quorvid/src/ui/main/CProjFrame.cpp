// The project bar's frame: tool bars over a slider of directory tabs that the user
// chooses; the tab list lives in section "ProjFrame" of the frame settings file.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <filesystem>
#include <system_error>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/JImgMenuArray.h"
#include "QuorFrame/ui/CDlgImgMenu.h"
#include "QuorFrame/ui/CSliderButton.h"
#include <QRegularExpression>
#include <algorithm>
#include "QuorFrame/ui/CViewDirTree.h"
#include "QuorFrame/ui/CWndSliderView.h"
#include "QuorStd/CDataFile.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "platform/UiHooks.h"
#include "ui/main/CMainFrame.h"
#include "ui/main/CViewAcCmdTree.h"

namespace quorvid {

namespace {

constexpr const char* kSection = "ProjFrame";
CProjFrame* g_proj = nullptr;

bool IsFolder(const std::string& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::is_directory(p, ec);
}
bool IsRegular(const std::string& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

std::string PrefixKey(int n, const char* key) {
  return "LEFTVIEWSTATE_" + std::to_string(n) + "_" + key;
}

std::string TitleOf(const std::string& folder) {
  std::string t = std::filesystem::path(folder).filename().string();
  if (t.empty()) t = std::filesystem::path(folder).parent_path().filename().string();
  return t.empty() ? std::string("新建目录") : t;
}

void OpenProjectFile() {
  if (g_proj) g_proj->OpenCurrentFile(-1);
}

// Reads the script and prepares its code; running it is left to the caller's choice,
// which here is none.
void QcRun() {
  CSTDGlobeInfo* g = STDGlobeInfo();
  const std::string root = g->m_sRootPath;
  const std::string scriptPath = CStringOpr::GetAbsolutePath(g->GetParameter(0), root);
  const std::string codeArg = g->GetParameter(1);
  JScript script;
  if (IsRegular(scriptPath)) script.ReadFile(scriptPath, 0);
  const std::string codePath = CStringOpr::GetAbsolutePath(codeArg, root);
  std::vector<std::string> code;
  if (IsRegular(codePath)) {
    CStringOpr::LoadTextFile(code, codePath, "chs");
  } else if (!codeArg.empty()) {
    code.push_back(codeArg);
  }
  (void)code;
}

void QcMenu() {
  CSTDGlobeInfo* g = STDGlobeInfo();
  const std::string path = CStringOpr::GetAbsolutePath(g->GetParameter(0), g->m_sRootPath);
  std::string page = g->GetParameter(1);
  if (!IsRegular(path)) {
    plat::Ui().MessageBox("找不到文件" + path + "!", kCaption, plat::MB_OK);
    return;
  }
  JImgMenuArray menu;
  if (!menu.LoadToolbarFile(path, 0, 1)) {
    plat::Ui().MessageBox("无法打开文件" + path + "!", kCaption, plat::MB_OK);
    return;
  }
  while (!page.empty() && page.front() == ' ') page.erase(0, 1);
  while (!page.empty() && page.back() == ' ') page.pop_back();
  if (menu.GetSize() > 0 && !page.empty()) {
    const int n = std::atoi(page.c_str()) - 1;
    if (n >= 0 && n < menu.GetSize()) {
      menu.m_nCurGroup = n;
      menu.SaveToolbarPostion(path);
    }
  }
  if (CDlgImgMenu* dlg = CDlgImgMenu::OpenDlgDoNoModal(MainFrame(), path, 1))
    dlg->SetCmdAddNew("QC_MENU_ADDNEW");
}

void MenuAddNew() {}

}  // namespace

CProjFrame::CProjFrame(CMainFrame* main, QWidget* parent) : QWidget(parent), m_main(main) {
  g_proj = this;
  setObjectName(QStringLiteral("ProjFrame"));
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  BuildBars();
  m_slider = new CWndSliderView(this);
  m_slider->setObjectName(QStringLiteral("ProjSlider"));
  lay->addWidget(m_slider, 1);

  CSTDGlobeInfo* g = STDGlobeInfo();
  g->AddFunction("FRAME_OPEN_PROJECT_FILE", &OpenProjectFile, 1);
  g->AddFunction("QC_RUN", &QcRun, 1);
  g->AddFunction("QC_MENU", &QcMenu, 1);
  g->AddFunction("QC_MENU_ADDNEW", &MenuAddNew, 1);
  CViewAcCmdTree::InstallHostCommandRunner();
  setMinimumWidth(220);
}

CProjFrame::~CProjFrame() {
  if (g_proj == this) g_proj = nullptr;
}

void CProjFrame::BuildBars() {
  auto* bar = new QMenuBar(this);
  bar->setNativeMenuBar(false);
  layout()->addWidget(bar);
  auto act = [this](QMenu* m, const char* text, int id, auto fn) {
    QAction* a = m->addAction(QString::fromUtf8(text));
    a->setData(id);
    a->setObjectName(QStringLiteral("ID_%1").arg(id));
    connect(a, &QAction::triggered, this, fn);
    return a;
  };
  QMenu* dir = bar->addMenu(QStringLiteral("目录(&F)"));
  QAction* aSel = act(dir, "选择(&O)", 32827, [this] { OnSelect(); });
  QAction* aNew = act(dir, "新开(&N)", 32825, [this] { OnNewTab(); });
  QAction* aLoc = act(dir, "定位(&S)", 32829, [this] { OnLocate(); });
  QAction* aDel = act(dir, "删除(&C)", 32820, [this] { OnDelete(); });
  QAction* aRef = act(dir, "刷新(&R)", 32832, [this] {
    if (CViewDirTree* v = ActiveDirView())
      v->OnDirReflash();
    else
      RebuildCmdGroup();
  });
  QAction* aBrw = act(dir, "浏览目录(&L)", 32775, [this] {
    if (CViewDirTree* v = ActiveDirView()) v->OnDirShellopen();
  });
  act(dir, "关闭(&X)", 32778, [] {});
  QMenu* file = bar->addMenu(QStringLiteral("文件(&D)"));
  QAction* aOpen = act(file, "打开文件(&O)", 32814, [this] { OpenCurrentFile(0); });
  QAction* aInsert = act(file, "插入图表(&I)", 32843, [this] { OpenCurrentFile(0); });
  QAction* aView = act(file, "查看文件(&V)", 32841, [this] { OpenCurrentFile(1); });
  // Exporting to DWG and recognising tables need the CAD host: no action here.
  QAction* aDwg = act(file, "导出DWG(&P)", 32823, [] {});
  act(file, "识别表格(&T)", 32845, [] {});
  file->addSeparator();
  QAction* aIns = act(file, "插入模式(&R)", 32834, [this] { m_bInsert = !m_bInsert; });
  aIns->setCheckable(true);
  aIns->setChecked(m_bInsert);
  QAction* aQuick = act(file, "速查模式(&K)", 32839, [this] { m_bQuickLook = !m_bQuickLook; });
  aQuick->setCheckable(true);
  aQuick->setChecked(m_bQuickLook);
  QMenu* sett = bar->addMenu(QStringLiteral("设置(&O)"));
  act(sett, "初始设置(&O)", 32810, [] { STDGlobeInfo()->RunFunction("QR_OPTION"); });

  auto* tb = new QToolBar(this);
  tb->setObjectName(QStringLiteral("ProjToolBar"));
  tb->setIconSize(QSize(16, 16));
  tb->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (QAction* a : {aSel, aNew, aLoc, aDel}) tb->addAction(a);
  tb->addSeparator();
  for (QAction* a : {aRef, aBrw}) tb->addAction(a);
  for (QAction* a : tb->actions()) {
    QString t = a->text();
    t.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    a->setIconText(t);
  }
  layout()->addWidget(tb);
  auto* tbFile = new QToolBar(this);
  tbFile->setObjectName(QStringLiteral("ProjFileToolBar"));
  tbFile->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (QAction* a : {aInsert, aView}) tbFile->addAction(a);
  tbFile->addSeparator();
  for (QAction* a : {aIns, aQuick}) tbFile->addAction(a);
  for (QAction* a : tbFile->actions()) {
    QString t = a->text();
    t.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    a->setIconText(t);
  }
  layout()->addWidget(tbFile);
  // Commands that need a directory tab, or a file in it, follow what is in front.
  auto follow = [this, aNew, aLoc, aDel, aDwg, aOpen, aView] {
    CViewDirTree* v = ActiveDirView();
    for (QAction* a : {aNew, aLoc, aDel, aDwg}) a->setEnabled(v != nullptr);
    const bool file = v && IsRegular(v->m_sCurFile);
    for (QAction* a : {aOpen, aView}) a->setEnabled(file);
  };
  connect(dir, &QMenu::aboutToShow, this, follow);
  connect(file, &QMenu::aboutToShow, this, follow);
}

CViewDirTree* CProjFrame::ActiveDirView() const {
  if (!m_slider) return nullptr;
  return dynamic_cast<CViewDirTree*>(m_slider->GetView(m_slider->GetActiveView()));
}

int CProjFrame::AddDirView(const std::string& title, const std::string& startPath, bool newTab) {
  int index = m_slider->GetActiveView();
  if (newTab || !ActiveDirView()) {
    index = m_slider->CreateView(title, [](QWidget* parent) -> QWidget* { return new CViewDirTree(parent); },
                                 0, -1);
    if (index < 0) return -1;
    m_slider->SetActiveView(index);
    auto* view = ActiveDirView();
    if (!view) return -1;
    view->m_arDblClkFunc.push_back("FRAME_OPEN_PROJECT_FILE");
    view->SetFileExt(std::vector<std::string>{".qcf", ".lua", ".doc", ".docx", ".txt", ".xlsx", ".xls",
                                              ".mni", ".dwg", ".qsf", ".jif", ".dxf", ".osgb", ".obj"});
    view->m_pOwnerWnd = this;
    if (CSliderButton* b = m_slider->GetButton(index)) b->m_nTag = 0;
  } else if (CSliderButton* b = m_slider->GetButton(index)) {
    // The tab keeps its view; its title follows the new folder.
    b->SetButtonTitle(title);
  }
  CViewDirTree* view = ActiveDirView();
  if (!view) return -1;
  view->m_bFilled = 0;
  view->m_sStartPath = startPath;
  view->SetRootPath(startPath);
  view->m_bFilled = 1;
  view->m_pfnVisitWeb = [] { CRunJImage::OpenQcStore(); };
  view->SetVisitWebText("访问 QCSTORE Quorcode商店");
  m_slider->InvalidateButton(index);
  return index;
}

void CProjFrame::CreateCmdGroup(bool atCreation) {
  const int index = m_slider->CreateView(
      "Quorvid软件", [](QWidget* parent) -> QWidget* { return new CWndSliderView(parent); }, 0, 0);
  if (index < 0) return;
  m_cmdGroup = dynamic_cast<CWndSliderView*>(m_slider->GetView(index));
  if (CSliderButton* b = m_slider->GetButton(index)) b->m_nTag = 1;
  if (m_cmdGroup) {
    m_cmdGroup->setObjectName(QStringLiteral("AcCmdGroup"));
    FillCmdGroup(atCreation);
  }
  m_slider->RecalcLayout();
}

void CProjFrame::FillCmdGroup(bool atCreation) {
  const int remembered = m_cmdGroup->GetActiveView();
  for (int i = 0; i < m_cmdGroup->GetViewCount(); ++i) delete m_cmdGroup->GetView(i);
  m_cmdGroup->DeleteAllButton();
  CJToolBarParam all;
  CJToolBarParam::LoadToolbar(all);
  CJToolBarParam groups;
  all.GetAllGrpName(groups);
  for (const JButtonArray& first : groups) {
    CJToolBarParam bars;
    all.GetToolBarByName(first.m_sGroup, bars, 0);
    const int index = m_cmdGroup->CreateView(
        first.m_sGroup, [](QWidget* parent) -> QWidget* { return new CViewAcCmdTree(parent); }, 0, -1);
    if (index < 0) continue;
    if (CSliderButton* b = m_cmdGroup->GetButton(index)) b->ModifyButtonStyle(CSliderButton::kGradient, 0);
    if (auto* view = dynamic_cast<CViewAcCmdTree*>(m_cmdGroup->GetView(index))) {
      view->m_toolbars = bars;
      view->OnInitialUpdate();
    }
  }
  if (m_cmdGroup->GetViewCount() == 0) {
    // No tool-bar groups to show: the pane says where they come from instead of
    // standing empty.
    auto* note = new QLabel(QString::fromStdString("没有可用的CAD命令。\n工具栏文件放在\n" +
                                                   STDGlobeInfo()->GetMenuPath() +
                                                   "\n放入后按“刷新”读取。"));
    note->setObjectName(QStringLiteral("AcCmdGroupNote"));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    note->setMargin(6);
    note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_cmdGroup->CreateView("CAD命令", note, 0);
  }
  int active = remembered;
  if (atCreation) active = CDataFile(FrameGlobeInfo()->GetSettFile()).GetData(kSection, "AcCmdVIEW_CurView", remembered);
  if (active >= 0 && active < m_cmdGroup->GetViewCount()) m_cmdGroup->SetActiveView(active);
  m_cmdGroup->RecalcLayout();
}

void CProjFrame::RebuildCmdGroup() {
  SaveProjState();
  const int active = m_slider->GetActiveView();
  for (int i = 0; i < m_slider->GetViewCount(); ++i)
    if (m_cmdGroup && m_slider->GetView(i) == m_cmdGroup) {
      m_slider->RemoveView(i);
      break;
    }
  m_cmdGroup = nullptr;
  m_slider->RecalcLayout();
  CreateCmdGroup(true);
  if (active >= 0 && active < m_slider->GetViewCount()) m_slider->SetActiveView(active);
}

void CProjFrame::LoadProjState() {
  if (!m_cmdGroup) CreateCmdGroup(true);
  CDataFile data(FrameGlobeInfo()->GetSettFile());
  const int count = data.GetData(kSection, "LEFTVIEW_COUNT", 0);
  const int cur = data.GetData(kSection, "LEFTVIEW_CurView", 0);
  if (count > 0) {
    for (int i = 0; i < count && i < 256; ++i) {
      const std::string start = data.GetData(kSection, PrefixKey(i, "sStartPath"), std::string());
      const std::string curFile = data.GetData(kSection, PrefixKey(i, "sCurFile"), std::string());
      const std::string title = data.GetData(kSection, PrefixKey(i, "sTitle"), std::string());
      if (AddDirView(title.empty() ? TitleOf(start) : title, start, true) < 0) continue;
      if (!curFile.empty()) {
        ActiveDirView()->m_sCurFile = curFile;
        ActiveDirView()->PopulateTree(curFile);
      }
    }
  } else {
    // First start: one tab per folder of the resources.
    const std::string res = STDGlobeInfo()->GetLibsPath() + "Res/";
    std::vector<std::string> folders;
    std::error_code ec;
    if (IsFolder(res))
      for (const auto& e : std::filesystem::directory_iterator(res, ec))
        if (e.is_directory(ec)) folders.push_back(e.path().string());
    std::sort(folders.begin(), folders.end());
    for (const std::string& f : folders) AddDirView(TitleOf(f), f, true);
    // The installation's samples, so that a first start reaches them from the bar.
    const std::string samples = STDGlobeInfo()->m_sRootPath + "samples";
    if (IsFolder(samples)) AddDirView("示例", samples, true);
    if (folders.empty()) AddDirView("桌面", std::string(), true);
  }
  if (cur >= 0 && cur < m_slider->GetViewCount()) m_slider->SetActiveView(cur);
  m_slider->RecalcLayout();
}

void CProjFrame::SaveProjState() const {
  CDataFile data(FrameGlobeInfo()->GetSettFile());
  data.SetData(kSection, "LEFTVIEW_CurView", m_slider->GetActiveView());
  if (m_cmdGroup) data.SetData(kSection, "AcCmdVIEW_CurView", m_cmdGroup->GetActiveView());
  int n = 0;
  for (int i = 0; i < m_slider->GetViewCount(); ++i) {
    auto* view = dynamic_cast<CViewDirTree*>(m_slider->GetView(i));
    if (!view) continue;
    data.SetData(kSection, PrefixKey(n, "sStartPath"), view->m_sStartPath);
    data.SetData(kSection, PrefixKey(n, "sCurFile"), view->m_sCurFile);
    data.SetData(kSection, PrefixKey(n, "sTitle"), m_slider->GetButton(i) ? m_slider->GetButton(i)->GetButtonTitle() : std::string());
    ++n;
  }
  data.SetData(kSection, "LEFTVIEW_COUNT", n);
}

namespace {
// The folder a command works on: the current file when it is a folder, else its folder.
std::string SelectedFolder(CViewDirTree* view) {
  const std::string cur = view->m_sCurFile;
  if (IsFolder(cur)) return cur;
  if (cur.empty()) return std::string();
  return std::filesystem::path(cur).parent_path().string();
}
}  // namespace

void CProjFrame::OnNewTab() {
  CViewDirTree* view = ActiveDirView();
  if (!view) return;
  const std::string folder = SelectedFolder(view);
  if (folder.empty())
    AddDirView("桌面", std::string(), true);
  else
    AddDirView(TitleOf(folder), folder, true);
  m_slider->RecalcLayout();
  SaveProjState();
}

void CProjFrame::OnLocate() {
  CViewDirTree* view = ActiveDirView();
  if (!view) return;
  const std::string folder = view->selectionModel()->currentIndex().isValid() ? SelectedFolder(view)
                                                                              : std::string();
  if (!folder.empty()) {
    std::string title = std::filesystem::path(folder).filename().string();
    if (title.empty()) title = folder;
    if (plat::Ui().MessageBox("确定只显示本文件夹吗？", kCaption, plat::MB_YESNO) == plat::IDYES) {
      AddDirView(title, folder, false);
    }
  } else if (plat::Ui().MessageBox("确定重置显示[桌面]吗？", kCaption, plat::MB_YESNO) == plat::IDYES) {
    AddDirView("桌面", std::string(), false);
  }
  SaveProjState();
}

void CProjFrame::OnDelete() {
  if (!ActiveDirView()) return;
  const int cur = m_slider->GetActiveView();
  if (plat::Ui().MessageBox("确定移除 [" + (m_slider->GetButton(cur) ? m_slider->GetButton(cur)->GetButtonTitle() : std::string()) + "] 标签吗？", kCaption,
                            plat::MB_YESNO) != plat::IDYES)
    return;
  m_slider->RemoveView(cur);
  m_slider->RecalcLayout();
  SaveProjState();
}

void CProjFrame::OnSelect() {
  CDataFile data(FrameGlobeInfo()->GetSettFile());
  plat::FileDialogRequest req;
  req.pickFolder = true;
  req.title = "选择文件夹";
  req.initialPath = data.GetData("SELECTDIALOG", "FRAMEPROJOPEN", std::string());
  std::vector<std::string> chosen;
  if (!plat::Ui().FileDialog(req, chosen) || chosen.empty()) return;
  data.SetData("SELECTDIALOG", "FRAMEPROJOPEN", chosen.front());
  for (std::string item : chosen) {
    std::error_code ec;
    if (std::filesystem::is_symlink(item, ec)) item = std::filesystem::canonical(item, ec).string();
    AddDirView(TitleOf(item), item, true);
  }
  m_slider->RecalcLayout();
  SaveProjState();
}

void CProjFrame::OpenCurrentFile(int viewOnly) {
  CViewDirTree* view = ActiveDirView();
  if (!view) return;
  // From a double click only when it hit the item that was already current.
  if (viewOnly < 0 && !view->m_bReselected) return;
  const std::string file = view->m_sCurFile;
  if (!IsRegular(file)) return;
  if (viewOnly < 0 && !m_bQuickLook && m_bInsert && CStringOpr::getExt(file) == ".qcf") {
    if (m_main) m_main->OpenDocumentFile(file);
    return;
  }
  CFrameGlobeInfo::OpenXFile(file, viewOnly < 0 ? m_bQuickLook : viewOnly, 1);
}

bool CProjFrame::event(QEvent* e) {
  if (e->type() == CViewDirTree::CommandEvent::Type()) {
    if (static_cast<CViewDirTree::CommandEvent*>(e)->m_nID == CViewDirTree::ID_OWNER_SETPATH) OnLocate();
    return true;
  }
  return QWidget::event(e);
}

}  // namespace quorvid
