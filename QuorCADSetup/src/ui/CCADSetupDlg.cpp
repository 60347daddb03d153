#include "CCADSetupDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "CEditCheckListBox.h"
#include "CSetupBanner.h"
#include "CSetupTreeList.h"
#include "QuorCADSetup/CCADSetupGlobeInfo.h"
#include "platform/Folders.h"
#include "platform/Opener.h"
#include "platform/Profile.h"
#include "platform/UiHooks.h"

#include <unistd.h>
#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QPushButton* Button(const char* text, const char* name, QWidget* parent) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

const std::vector<PluginAddItem>& PluginAddItems() {
  static const std::vector<PluginAddItem> items = {
      {"(&K).添加 QuorHost 插件 so, lsp, fas, vlx", "QuorHost 插件, LISP (*.so,*.lsp,*.fas,*.vlx)|*.so;*.lsp;*.fas;*.vlx||",
       "", -1},
      {"(&A).添加 lsp, vlx, fas, dvb", "LISP,VLISP,VBA(*.lsp,*.vlx,*.fas,*.dvb)|*.lsp;*.vlx;*.fas;*.dvb||", "Sys", 2},
      {"(&B).添加 QuorHost R14 arx, dbx, VC++依赖dll", "QuorHost R14 (*.arx,*.dbx,*.dll{VC依赖})|*.arx;*.dbx;*.dll||",
       "Sys14", 0},
      {"(&C).添加 QuorHost 2000/2002 arx, dbx, VC++依赖dll",
       "QuorHost 2000/02 (*.arx,*.dbx,*.dll{VC依赖})|*.arx;*.dbx;*.dll||", "Sys15", 0},
      {"(&D).添加 QuorHost 2004/2005/2006 arx, dbx, VC++依赖dll",
       "QuorHost 2004/05/06 (*.arx,*.dbx,*.dll{VC依赖})|*.arx;*.dbx;*.dll||", "Sys16", 0},
      {"(&E).添加 QuorHost 32位 2007/2008/2009 arx, dbx, VC++依赖dll",
       "QuorHost 32位 2007/08/09 (*.arx,*.dbx,*.dll{VC依赖})|*.arx;*.dbx;*.dll||", "Sys17", 0},
      {"(&F).添加 QuorHost 32位 2010/2011/2012 arx, dbx, VC++依赖dll",
       "QuorHost 32位 2010/11/12 (*.arx,*.dbx,*.dll{VC依赖})|*.arx;*.dbx;*.dll||", "Sys18", 0},
      {"(&G).添加 QuorHost 32位 2013/2014 arx, dbx, VC++依赖dll",
       "QuorHost 32位 2013/14 (*.arx,*.dbx,*.dll{VC依赖})|*.arx;*.dbx;*.dll||", "Sys19", 0},
      {"(&H).添加 QuorHost 32位 2015 arx, dbx, VC++依赖dll",
       "QuorHost 32位 2015/16 (*.arx,*.dbx,*.dll{VC依赖})|*.arx;*.dbx;*.dll||", "Sys20", 0},
      {"(&L).添加 QuorHost 64位 2008/2009 arx, dbx, VC++依赖dll",
       "QuorHost 64位 2008/09 (*.arx,*.dbx,*.dll{VC依赖})|*.arx;*.dbx;*.dll||", "Sys17x64", 0},
      {"(&M).添加 QuorHost 64位 2010/2011/2012 arx, dbx, VC++依赖dll",
       "QuorHost 64位 2010/11/12 (*.arx,*.dbx,*.dll{VC依赖})|*.arx;*.dbx;*.dll||", "Sys18x64", 0},
      {"(&N).添加 QuorHost 64位 2013/2014 arx, dbx, VC++依赖dll",
       "QuorHost 64位 2013/14 (*.arx,*.dbx,*.dll{VC依赖})|*.arx;*.dbx;*.dll||", "Sys19x64", 0},
      {"(&O).添加 QuorHost 64位 2015 arx, dbx, VC++依赖dll",
       "QuorHost 64位 2015/16 (*.arx,*.dbx,*.dll{VC依赖})|*.arx;*.dbx;*.dll||", "Sys20x64", 0},
      {"(&Q).添加 QuorHost 2006 dll(.NET程序集)", "QuorHost 2006 .NET程序集 (*.dll)|*.dll||", "Sys16", 1},
      {"(&R).添加 QuorHost 32位 2007/2008/2009 dll(.NET程序集)", "QuorHost 32位 2007/08/09 .NET程序集 (*.dll)|*.dll||",
       "Sys17", 1},
      {"(&S).添加 QuorHost 32位 2010/2011/2012 dll(.NET程序集)", "QuorHost 32位 2010/11/12 .NET程序集 (*.dll)|*.dll||",
       "Sys18", 1},
      {"(&T).添加 QuorHost 32位 2013/2014 dll(.NET程序集)", "QuorHost 32位 2013/14 .NET程序集 (*.dll)|*.dll||", "Sys19",
       1},
      {"(&U).添加 QuorHost 32位 2015 dll(.NET程序集)", "QuorHost 32位 2015/16 .NET程序集 (*.dll)|*.dll||", "Sys20", 1},
      {"(&W).添加 QuorHost 64位 2008/2009 dll(.NET程序集)", "QuorHost 64位 2008/09 .NET程序集 (*.dll)|*.dll||",
       "Sys17x64", 1},
      {"(&X).添加 QuorHost 64位 2010/2011/2012 dll(.NET程序集)", "QuorHost 64位 2010/11/12 .NET程序集 (*.dll)|*.dll||",
       "Sys18x64", 1},
      {"(&Y).添加 QuorHost 64位 2013/2014 dll(.NET程序集)", "QuorHost 64位 2013/14 .NET程序集 (*.dll)|*.dll||",
       "Sys19x64", 1},
      {"(&Z).添加 QuorHost 64位 2015 dll(.NET程序集)", "QuorHost 64位 2015/16 .NET程序集 (*.dll)|*.dll||", "Sys20x64",
       1},
  };
  return items;
}

CCADSetupDlg::CCADSetupDlg(CCADSetupGlobeInfo& g, QWidget* parent) : QDialog(parent), m_g(g) {
  setObjectName("CCADSetupDlg");
  setWindowTitle(QString::fromUtf8("Quorvid QuorHost 插件 - 启动选项 - [Quorvid软件]"));
  auto* top = new QVBoxLayout(this);

  auto* bar = new QHBoxLayout;
  QPushButton* allV = Button("全 选", "versionsAll", this);
  QPushButton* noneV = Button("清 空", "versionsNone", this);
  auto* title = new QLabel(QString::fromUtf8("请选择 QuorHost 版本及加载的插件"), this);
  title->setAlignment(Qt::AlignCenter);
  title->setFrameStyle(QFrame::StyledPanel);
  QPushButton* allP = Button("全 选", "pluginsAll", this);
  QPushButton* noneP = Button("清 空", "pluginsNone", this);
  bar->addWidget(allV);
  bar->addWidget(noneV);
  bar->addWidget(title, 1);
  bar->addWidget(allP);
  bar->addWidget(noneP);
  top->addLayout(bar);

  auto* lists = new QHBoxLayout;
  m_pVersions = new CSetupTreeList(this);
  m_pVersions->setObjectName("versionList");
  m_pVersions->setHeaderLabels({QString::fromUtf8("QuorHost类型"), QString::fromUtf8("默认启动项")});
  m_pVersions->header()->resizeSection(0, 260);
  m_pVersions->header()->resizeSection(1, 100);
  m_pVersions->SetSingleMark(QString::fromUtf8(kDefaultMark));
  m_pPlugins = new CEditCheckListBox(this);
  m_pPlugins->setObjectName("pluginList");
  m_pPlugins->setContextMenuPolicy(Qt::CustomContextMenu);
  lists->addWidget(m_pVersions, 2);
  lists->addWidget(m_pPlugins, 1);
  top->addLayout(lists, 1);

  auto* box = new QGroupBox(this);
  auto* grid = new QGridLayout(box);
  m_pMni = new QCheckBox(QString::fromUtf8("关联菜单文件(.mni)"), box);
  m_pMni->setObjectName("associateMni");
  m_pQcf = new QCheckBox(QString::fromUtf8("关联Quorcode文件(.qcf)"), box);
  m_pQcf->setObjectName("associateQcf");
  m_pRunWindow = new QRadioButton(QString::fromUtf8("参数窗口"), box);
  m_pRunWindow->setObjectName("modeRunWindow");
  m_pEditor = new QRadioButton(QString::fromUtf8("脚本窗口"), box);
  m_pEditor->setObjectName("modeEditor");
  m_pOutside = new QCheckBox(QString::fromUtf8("脱离 QuorHost 执行"), box);
  m_pOutside->setObjectName("runOutside");
  m_pFonts = new QCheckBox(QString::fromUtf8("安装软件包内字体文件"), box);
  m_pFonts->setObjectName("installFonts");
  m_pStart = new QCheckBox(QString::fromUtf8("立即启动"), box);
  m_pStart->setObjectName("startNow");
  auto* shx = new QToolButton(box);
  shx->setObjectName("shxFolder");
  shx->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  shx->setToolTip(QString::fromUtf8("查看"));
  grid->addWidget(m_pMni, 0, 0);
  grid->addWidget(m_pQcf, 0, 1);
  grid->addWidget(m_pRunWindow, 0, 2);
  grid->addWidget(m_pEditor, 0, 3);
  grid->addWidget(m_pOutside, 1, 0);
  grid->addWidget(m_pFonts, 1, 1);
  grid->addWidget(shx, 1, 2, Qt::AlignRight);
  grid->addWidget(m_pStart, 1, 3);
  auto* lower = new QHBoxLayout;
  auto* banner = new CSetupBanner(WebSite(), this);
  lower->addWidget(banner);
  lower->addWidget(box, 1);
  top->addLayout(lower);

  auto* buttons = new QHBoxLayout;
  QPushButton* script = Button("QuorvidQuorcode编译器", "scriptProgram", this);
  QPushButton* help = Button("帮 助", "help", this);
  QPushButton* ok = Button("确 定", "ok", this);
  QPushButton* cancel = Button("取 消", "cancel", this);
  buttons->addWidget(script);
  buttons->addStretch(1);
  buttons->addWidget(help);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  top->addLayout(buttons);

  connect(allV, &QPushButton::clicked, this, [this] { SelectAllVersions(true); });
  connect(noneV, &QPushButton::clicked, this, [this] { SelectAllVersions(false); });
  connect(allP, &QPushButton::clicked, this, [this] { m_pPlugins->SetAllChecks(true); });
  connect(noneP, &QPushButton::clicked, this, [this] { m_pPlugins->SetAllChecks(false); });
  connect(ok, &QPushButton::clicked, this, &CCADSetupDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &CCADSetupDlg::reject);
  connect(script, &QPushButton::clicked, this, [this] { OpenScriptProgram(m_g, std::string()); });
  connect(m_pPlugins, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QListWidgetItem* it = m_pPlugins->itemAt(at);
    QMenu menu(this);
    menu.setObjectName("pluginMenu");
    QMenu* add = menu.addMenu(QString::fromUtf8("添加插件(&A)"));
    add->setObjectName("pluginAddMenu");
    const std::vector<PluginAddItem>& items = PluginAddItems();
    std::vector<QAction*> adds;
    for (std::size_t i = 0; i < items.size(); ++i) {
      // Groups: this host's, scripts, 32-bit and 64-bit modules, 32-bit and 64-bit assemblies.
      auto group = [&](std::size_t k) {
        const bool x64 = std::string(items[k].folder).find("x64") != std::string::npos;
        return items[k].kind < 0 ? 0 : items[k].kind == 2 ? 1 : 2 + 2 * items[k].kind + (x64 ? 1 : 0);
      };
      if (i > 0 && group(i) != group(i - 1)) add->addSeparator();
      adds.push_back(add->addAction(QString::fromUtf8(items[i].text)));
    }
    menu.addSeparator();
    QAction* menus = menu.addAction(QString::fromUtf8("设置菜单工具条(&B)"));
    QAction* listFile = menu.addAction(QString::fromUtf8("手动修改配置文件(&V)"));
    QAction* edit = it ? menu.addAction(QString::fromUtf8("重命名(&R)")) : nullptr;
    QAction* del = nullptr;
    if (it) {
      menu.addSeparator();
      del = menu.addAction(QString::fromUtf8("删除该插件(&D)"));
      m_pPlugins->setCurrentItem(it);
    }
    const int row = it ? m_pPlugins->row(it) : -1;
    QAction* chosen = menu.exec(m_pPlugins->viewport()->mapToGlobal(at));
    if (!chosen) return;
    for (std::size_t i = 0; i < adds.size(); ++i)
      if (chosen == adds[i]) AddPlugins(row, static_cast<int>(i));
    if (chosen == menus) plat::OpenWithDesktop(m_g.GetMenuPath());
    if (chosen == listFile && m_g.EnsureUserArxList()) plat::OpenWithDesktop(m_g.GetArxListFile());
    if (chosen == edit) m_pPlugins->BeginEdit();
    if (chosen == del) DeletePlugin(row);
  });
  connect(help, &QPushButton::clicked, this, &CCADSetupDlg::ShowHelp);
  connect(shx, &QToolButton::clicked, this, [this] { plat::OpenWithDesktop(m_g.GetShxFontPath()); });

  FillVersionList();
  FillPluginList();
  (m_g.GetOpenScript() == 1 ? m_pEditor : m_pRunWindow)->setChecked(true);
  m_pQcf->setChecked(m_g.IsQcfAssociated());
  m_pMni->setChecked(m_g.IsMniAssociated());
  m_pOutside->setChecked(m_g.IsRunOutside());
  if (!m_g.HasScriptProgram()) {
    script->hide();
    for (QWidget* w : {static_cast<QWidget*>(m_pQcf), static_cast<QWidget*>(m_pMni),
                       static_cast<QWidget*>(m_pOutside), static_cast<QWidget*>(m_pRunWindow),
                       static_cast<QWidget*>(m_pEditor)})
      w->setEnabled(false);
  }
  m_pFonts->setToolTip(QString::fromUtf8("TrueType 字体装入您的字体文件夹，形字体供 QuorHost 使用；已有的同名字体不会被覆盖。"));
  help->setVisible(::access(m_g.GetHelpFile().c_str(), R_OK) == 0);
  resize(760, 480);
}

std::string CCADSetupDlg::WebSite() const {
  char buf[1024] = {0};
  plat::GetPrivateProfileString("Update", "Server", "", buf, sizeof buf, (plat::ConfigDir() + "/QuorvidSetup.ini").c_str());
  std::string site = buf;
  // Only a web address opens from here.
  if (site.rfind("https://", 0) != 0 && site.rfind("http://", 0) != 0) site = "https://www.quorvid.com";
  return site;
}

void CCADSetupDlg::ShowHelp() {
  const std::string file = m_g.GetHelpFile();
  if (::access(file.c_str(), R_OK) == 0 && plat::OpenWithDesktop(file)) return;
  plat::Ui().MessageBox("没有找到帮助文件，请登录 " + WebSite() + " 重新下载！", "Quorvid软件",
                        plat::MB_OK | plat::MB_ICONINFORMATION);
}

void CCADSetupDlg::FillVersionList() {
  m_pVersions->clear();
  const JAcadProduct& d = m_g.m_aProducts.m_default;
  const QStringList choices{QString::fromUtf8(kDefaultMark)};
  for (const JAcadProduct& p : m_g.m_aProducts) {
    bool any = false;
    for (const JAcadProfile& prof : p.m_aProfiles) any = any || prof.m_bLoad;
    QTreeWidgetItem* root = m_pVersions->InsertRootItem(Q(p.GetDisplayName()), any);
    m_pVersions->SetChoices(root, 1, choices);
    if (p.SameProduct(d) && d.m_sProfile.empty()) root->setText(1, QString::fromUtf8(kDefaultMark));
    for (const JAcadProfile& prof : p.m_aProfiles) {
      QTreeWidgetItem* child = m_pVersions->InsertChildItem(root, Q(prof.m_sName), prof.m_bLoad);
      m_pVersions->SetChoices(child, 1, choices);
      if (p.SameProduct(d) && d.m_sProfile == prof.m_sName) child->setText(1, QString::fromUtf8(kDefaultMark));
    }
  }
}

void CCADSetupDlg::FillPluginList() {
  m_pPlugins->clear();
  for (const JArxFile& f : m_g.m_aArxFiles)
    if (f.IsView()) m_pPlugins->AddEntry(Q(f.m_sInfo), f.IsLoad() != 0);
}

void CCADSetupDlg::SelectAllVersions(bool on) {
  for (QTreeWidgetItem* it : m_pVersions->AllItems()) it->setText(1, QString());
  if (m_pVersions->topLevelItemCount() > 0) m_pVersions->topLevelItem(0)->setText(1, QString::fromUtf8(kDefaultMark));
  m_pVersions->CheckAll(on);
}

void CCADSetupDlg::ReadVersionList() {
  const QString mark = QString::fromUtf8(kDefaultMark);
  for (int i = 0; i < m_pVersions->topLevelItemCount() && i < static_cast<int>(m_g.m_aProducts.size()); ++i) {
    QTreeWidgetItem* root = m_pVersions->topLevelItem(i);
    JAcadProduct& p = m_g.m_aProducts[static_cast<std::size_t>(i)];
    if (root->text(1) == mark) {
      m_g.m_aProducts.m_default = p;
      m_g.m_aProducts.m_default.m_sProfile.clear();
    }
    for (int k = 0; k < root->childCount() && k < static_cast<int>(p.m_aProfiles.size()); ++k) {
      QTreeWidgetItem* child = root->child(k);
      p.m_aProfiles[static_cast<std::size_t>(k)].m_bLoad = child->checkState(0) == Qt::Checked ? 1 : 0;
      if (child->text(1) == mark) {
        m_g.m_aProducts.m_default = p;
        m_g.m_aProducts.m_default.m_sProfile = p.m_aProfiles[static_cast<std::size_t>(k)].m_sName;
      }
    }
  }
}

void CCADSetupDlg::ReadPluginList() {
  for (int row = 0; row < m_pPlugins->count(); ++row) {
    const int pos = m_g.m_aArxFiles.GetRealPosByView(row);
    if (pos < 0) break;
    JArxFile& f = m_g.m_aArxFiles[static_cast<std::size_t>(pos)];
    // A row whose tick was left alone keeps its line's flag, so OK alone loads what
    // loaded before.
    f.SetLoad(m_pPlugins->item(row)->checkState() == Qt::Checked);
    f.m_sInfo = m_pPlugins->item(row)->text().toStdString();
  }
}

namespace {

// Where a chosen file goes and the name its list line carries: modules beside the
// loader under the list's ".arx" name, everything else in the shared folder.
struct PluginPlace {
  std::string folder, listName;
};

PluginPlace PlaceOf(const CCADSetupGlobeInfo& g, const std::string& fileName) {
  const fs::path p(fileName);
  if (p.extension() == ".so") return {g.m_sInstallPath, p.stem().string() + ".arx"};
  return {g.m_sInstallPath + "../Sys/", fileName};
}

std::string FileOfListName(const CCADSetupGlobeInfo& g, const std::string& name) {
  const fs::path p(name);
  std::string ext = p.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".arx" || ext == ".dbx") return g.m_sInstallPath + p.stem().string() + ".so";
  return g.m_sInstallPath + "../Sys/" + name;
}

}  // namespace

namespace {

std::string LowerExt(const std::string& name) {
  std::string ext = fs::path(name).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace

void CCADSetupDlg::AddPlugins(int beforeRow, int item) {
  const std::vector<PluginAddItem>& items = PluginAddItems();
  if (item < 0 || item >= static_cast<int>(items.size())) return;
  const PluginAddItem& what = items[static_cast<std::size_t>(item)];
  ReadPluginList();
  plat::FileDialogRequest req;
  req.open = true;
  req.multiSelect = true;
  req.title = "添加插件";
  req.filter = what.filter;
  std::vector<std::string> chosen;
  if (!plat::Ui().FileDialog(req, chosen)) return;
  int added = 0;
  for (const std::string& file : chosen) {
    const std::string name = fs::path(file).filename().string();
    if (!CCADSetupGlobeInfo::IsSafeName(name)) {
      plat::Ui().MessageBox("插件文件名 \"" + name + "\" 不能用作加载列表中的名称，已跳过。", "Quorvid软件",
                            plat::MB_OK | plat::MB_ICONWARNING);
      continue;
    }
    const std::string ext = LowerExt(name);
    PluginPlace place;
    bool listed = true;
    if (what.kind < 0) {
      place = PlaceOf(m_g, name);
    } else {
      // The oldest generations kept their runtime libraries in the shared folder.
      const bool shared = what.kind == 0 && ext == ".dll" &&
                          (std::string(what.folder) == "Sys14" || std::string(what.folder) == "Sys15");
      place = {m_g.GetRootPath() + (shared ? "Sys" : what.folder) + "/", name};
      // A module's runtime library is copied but never loaded by itself.
      listed = !(what.kind == 0 && ext == ".dll");
    }
    std::error_code ec;
    fs::create_directories(place.folder, ec);
    const fs::path target = fs::path(place.folder) / name;
    if (!fs::equivalent(file, target, ec)) fs::copy_file(file, target, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      plat::Ui().MessageBox("无法复制 " + file + " 到 " + target.string() + "：" + ec.message(), "Quorvid软件",
                            plat::MB_OK | plat::MB_ICONERROR);
      continue;
    }
    if (!listed || m_g.m_aArxFiles.hasFile(place.listName) >= 0) continue;
    JArxFile line;
    line.m_sName = place.listName;
    line.m_sInfo = fs::path(name).stem().string();
    line.m_nFlag = 1;
    const int pos = beforeRow >= 0 ? m_g.m_aArxFiles.GetRealPosByView(beforeRow) : -1;
    if (pos >= 0)
      m_g.m_aArxFiles.insert(m_g.m_aArxFiles.begin() + pos + added, line);
    else
      m_g.m_aArxFiles.push_back(line);
    ++added;
  }
  if (added) FillPluginList();
}

void CCADSetupDlg::DeletePlugin(int row) {
  ReadPluginList();
  const int pos = m_g.m_aArxFiles.GetRealPosByView(row);
  if (pos < 0) return;
  const JArxFile f = m_g.m_aArxFiles[static_cast<std::size_t>(pos)];
  if (plat::Ui().MessageBox("确定删除 [" + f.m_sInfo + ", " + f.m_sName + "] 插件吗?", "Quorvid软件",
                            plat::MB_OKCANCEL | plat::MB_ICONQUESTION) != plat::IDOK)
    return;
  m_g.m_aArxFiles.erase(m_g.m_aArxFiles.begin() + pos);
  FillPluginList();
  std::vector<std::string> files;
  std::size_t start = 0;
  while (start <= f.m_sName.size()) {
    const std::size_t comma = f.m_sName.find(',', start);
    const std::string name = f.m_sName.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // Only plain names: a list line never deletes a file outside the install.
    if (CCADSetupGlobeInfo::IsSafeName(name)) {
      std::vector<std::string> candidates{FileOfListName(m_g, name), m_g.GetRootPath() + "Sys/" + name};
      for (int gen = 14; gen <= 18; ++gen) candidates.push_back(m_g.GetRootPath() + "Sys" + std::to_string(gen) + "/" + name);
      for (const std::string& path : candidates)
        if (fs::is_regular_file(path) && std::find(files.begin(), files.end(), path) == files.end())
          files.push_back(path);
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  std::string list;
  for (const std::string& p : files) list += (list.empty() ? "" : "\n") + p;
  if (plat::Ui().MessageBox("删除插件对应的\n" + list + "\n文件吗?", "Quorvid软件",
                            plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES)
    return;
  for (const std::string& p : files) ::unlink(p.c_str());
}

CadSetupChoice CCADSetupDlg::Choice() const {
  CadSetupChoice c;
  c.openScriptMode = m_pEditor->isChecked() ? 1 : 0;
  c.associateQcf = m_pQcf->isChecked();
  c.associateMni = m_pMni->isChecked();
  c.runOutside = m_pOutside->isChecked();
  c.startNow = m_pStart->isChecked();
  return c;
}

void CCADSetupDlg::accept() {
  m_g.m_aProducts.m_bInstallFonts = m_pFonts->isChecked() ? 1 : 0;
  ReadVersionList();
  ReadPluginList();
  // A list that cannot be written says so itself; registration still follows. A damaged
  // one is never written over.
  if (m_g.m_bListDamaged)
    plat::Ui().MessageBox("加载列表 " + m_g.ArxListFileToRead() + " 已损坏，没有改写；插件的更改未保存。", "Quorvid软件",
                          plat::MB_OK | plat::MB_ICONWARNING);
  else
    m_g.m_aArxFiles.SaveIni(m_g.GetArxListFile());
  QDialog::accept();
}

void CCADSetupDlg::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1) {
    e->accept();
    ShowHelp();
    return;
  }
  // Enter and Esc belong to the in-place editors, never to the dialog.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

bool RunCadSetupDialog(CCADSetupGlobeInfo& g, CadSetupChoice& choice) {
  CCADSetupDlg dlg(g);
  if (dlg.exec() != QDialog::Accepted) return false;
  choice = dlg.Choice();
  return true;
}
