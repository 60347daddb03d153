#include "QuorCADStd/CAcComOpr.h"

#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "cadhost/AcDbEntity.h"
#include "platform/Encoding.h"

namespace {

bool g_initialized = false;

IAcadApplication* Application() {
  plat::IDispatch* disp = nullptr;
  if (!CAcComOpr::getApplication(&disp) || !disp) return nullptr;
  void* app = nullptr;
  const bool ok = disp->QueryInterface(IAcadApplication::kIid, &app) == 0 && app;
  disp->Release();
  return ok ? static_cast<IAcadApplication*>(app) : nullptr;
}

IAcadToolbar* FindBar(IAcadToolbars* bars, const std::string& name) {
  for (int i = 0; i < bars->Count(); ++i) {
    IAcadToolbar* bar = bars->Item(i);
    if (!bar) break;
    if (plat::EqualsNoCase(bar->Name(), name)) return bar;
  }
  return nullptr;
}

IAcadToolbarItem* FindButton(IAcadToolbar* bar, const std::string& name) {
  for (int i = 0; i < bar->Count(); ++i)
    if (IAcadToolbarItem* item = bar->Item(i); item && plat::EqualsNoCase(item->Name(), name)) return item;
  return nullptr;
}

bool BarListsButton(const JButtonArray& bar, const std::string& name) {
  for (const CJButtonParam& b : bar)
    if (plat::EqualsNoCase(b.m_sName, name)) return true;
  return false;
}

// A menu, or any menu below it, holds an entry of that label.
bool HoldsLabel(IAcadPopupMenu* menu, const std::string& label) {
  for (int k = 0; menu && k < menu->Count(); ++k) {
    IAcadPopupMenuItem* item = menu->Item(k);
    if (item && (item->Label() == label || HoldsLabel(item->SubMenu(), label))) return true;
  }
  return false;
}

std::string ReadSupportPath(IAcadApplication* app) { return app->Preferences()->Files()->SupportPath(); }
void WriteSupportPath(IAcadApplication* app, const std::string& text) {
  app->Preferences()->Files()->SetSupportPath(text);
}

}  // namespace

CAcComOpr::~CAcComOpr() = default;

void CAcComOpr::initialize() { g_initialized = true; }
bool CAcComOpr::isInitialized() { return g_initialized; }

void CAcComOpr::uninitialize() {
  if (!g_initialized) return;
  g_initialized = false;
  CleanUpToolbars(1);
}

bool CAcComOpr::getApplication(plat::IDispatch** app) {
  if (!app) return false;
  plat::IDispatch* disp = acedGetAcadWinApp()->GetIDispatch(true);
  if (!disp) return false;
  *app = disp;
  return true;
}

bool CAcComOpr::getAcadMenuGroup(IAcadMenuGroup** group) {
  IAcadApplication* app = Application();
  if (!app || !group) return false;
  IAcadMenuGroups* groups = app->MenuGroups();
  bool found = false;
  for (int i = 0; i < groups->Count() && !found; ++i) {
    IAcadMenuGroup* g = groups->Item(i);
    if (!g) break;
    if (plat::EqualsNoCase(g->Name(), "Acad")) {
      *group = g;
      found = true;
    }
  }
  app->Release();
  return found;
}

int CAcComOpr::ADDToolbarButton(JButtonArray& bar) {
  IAcadMenuGroup* group = nullptr;
  if (!getAcadMenuGroup(&group)) return 0;
  IAcadToolbars* bars = group->Toolbars();
  IAcadToolbar* toolbar = FindBar(bars, bar.m_sName);
  const bool made = toolbar == nullptr;
  if (toolbar) toolbar->SetVisible(true);
  else toolbar = bars->Add(bar.m_sName);
  if (!toolbar) return 0;
  const std::string icons = STDGlobeInfo()->GetMenuICONPath();
  for (int i = toolbar->Count() - 1; i >= 0; --i)
    if (IAcadToolbarItem* item = toolbar->Item(i); item && !BarListsButton(bar, item->Name())) item->Delete();
  int position = 0;
  for (const CJButtonParam& b : bar) {
    std::string macro = b.m_sCommand;
    if (macro.empty() || macro.back() != ' ') macro += ' ';
    const std::string small = icons + b.m_sBitmap, large = icons + b.m_sBitmap2;
    if (IAcadToolbarItem* item = FindButton(toolbar, b.m_sName)) {
      item->SetName(b.m_sName);
      item->SetHelpString(b.m_sCaption);
      item->SetMacro(macro);
      item->SetBitmaps(small, large);
    } else if (IAcadToolbarItem* added = toolbar->AddToolbarButton(position, b.m_sName, b.m_sCaption, macro, false)) {
      ++position;
      added->SetBitmaps(small, large);
    }
  }
  if (made) toolbar->Dock(acToolbarDockRight);
  group->Save(acMenuFileSource);
  return 1;
}

int CAcComOpr::ADDToolbarButton(CJToolBarParam& bars) {
  for (JButtonArray& bar : bars) ADDToolbarButton(bar);
  return 1;
}

void CAcComOpr::CleanUpToolbars(int hide) {
  IAcadMenuGroup* group = nullptr;
  if (!getAcadMenuGroup(&group)) return;
  IAcadToolbars* bars = group->Toolbars();
  for (int i = bars->Count() - 1; i >= 0; --i) {
    IAcadToolbar* bar = bars->Item(i);
    if (!bar) continue;
    CJToolBarParam suite;
    CJToolBarParam::LoadToolbar(suite);
    bool ours = false;
    for (const JButtonArray& b : suite) ours = ours || plat::EqualsNoCase(b.m_sName, bar->Name());
    if (!ours) continue;
    if (hide) bar->SetVisible(false);
    else bar->Delete();
  }
}

void CAcComOpr::CleanUpUserInterfaceForQRMA() { CleanUpToolbars(0); }
void CAcComOpr::UpdateUserInterfaceForQRMA() {}

void CAcComOpr::CreateMenus() {
  IAcadMenuGroup* group = nullptr;
  if (!getAcadMenuGroup(&group)) return;
  IAcadPopupMenus* menus = group->Menus();
  int tools = 6;
  for (int i = 0; i < menus->Count(); ++i) {
    IAcadPopupMenu* m = menus->Item(i);
    if (!m) continue;
    if (m->NameNoMnemonic() == "工具(T)") tools = i;
    // The sample's own submenu shows it was made: submenus are searched too.
    if (HoldsLabel(m, "图形输出")) {
      acutPrintf("\nMyToolMenu menu has been loaded!");
      return;
    }
  }
  IAcadPopupMenu* host = menus->Item(tools);
  if (!host) return;
  IAcadPopupMenu* bridge = host->AddSubMenu(0, "桥梁设计");
  if (!bridge) return;
  if (IAcadPopupMenu* file = bridge->AddSubMenu(0, "文件")) {
    const char* labels[] = {"打开", "保存", "总体控制数据", "墩台控制数据", "...", "..."};
    for (int i = 0; i < 6; ++i) file->AddMenuItem(i, labels[i], i == 0 ? "TestCmd1 " : "TestCmd2 ");
  }
  if (IAcadPopupMenu* out = bridge->AddSubMenu(5, "图形输出")) {
    const char* labels[] = {"全桥布置图", "桥址平面图", "曲线布置图", "切断图", "桥址断面", "提交地质资料"};
    for (int i = 0; i < 6; ++i) out->AddMenuItem(i, labels[i], i == 0 ? "TestCmd1 " : "TestCmd2 ");
  }
  const char* empty[] = {"工程数量", "涵洞断面", "桩基钢筋图", "数据库管理"};
  for (int i = 0; i < 4; ++i) bridge->AddSubMenu(2 + i, empty[i]);
  bridge->AddMenuItem(6, "设置", "TestCmd2 ");
  bridge->AddMenuItem(7, "帮助", "TestCmd2 ");
}

void CAcComOpr::CleanUpMenus() {
  IAcadMenuGroup* group = nullptr;
  if (!getAcadMenuGroup(&group)) return;
  IAcadPopupMenus* menus = group->Menus();
  IAcadPopupMenu* draw = nullptr;
  for (int i = 0; i < menus->Count() && !draw; ++i)
    if (IAcadPopupMenu* m = menus->Item(i); m && m->NameNoMnemonic() == "绘图(D)") draw = m;
  if (!draw) {
    acutPrintf("Could not found tools menu\n");
    return;
  }
  for (int k = 0; k < draw->Count(); ++k)
    if (IAcadPopupMenuItem* item = draw->Item(k); item && item->Label() == "MyToolMenu") {
      item->Delete();
      return;
    }
}

int CAcComOpr::GetSupportPath(std::vector<std::string>& folders) {
  IAcadApplication* app = Application();
  if (!app) return 1;
  const std::string text = ReadSupportPath(app);
  CStringOpr::SpliteStrToAry(text, ";", folders);
  WriteSupportPath(app, text);
  app->Release();
  return 1;
}

int CAcComOpr::SetSupportPath(std::vector<std::string>& folders) {
  IAcadApplication* app = Application();
  if (!app) return 1;
  std::string text;
  for (std::size_t i = 0; i < folders.size(); ++i) text += (i ? ";" : "") + folders[i];
  WriteSupportPath(app, text);
  app->Release();
  return 1;
}

int CAcComOpr::AddSupportPath(std::vector<std::string>& folders) {
  // Only what the path lacks: called at every start, the path would grow without end.
  std::vector<std::string> added;
  return AddSupportPath(folders, added);
}

int CAcComOpr::AddSupportPath(std::vector<std::string>& folders, std::vector<std::string>& added) {
  IAcadApplication* app = Application();
  if (!app) return 1;
  std::string text = ReadSupportPath(app);
  std::vector<std::string> existing;
  CStringOpr::SpliteStrToAry(text, ";", existing);
  for (const std::string& f : folders) {
    if (CStringOpr::FindArs(existing, f, 0) >= 0) continue;
    text += (text.empty() ? "" : ";") + f;
    existing.push_back(f);  // a folder listed twice goes on once
    added.push_back(f);
  }
  WriteSupportPath(app, text);
  app->Release();
  return 1;
}
