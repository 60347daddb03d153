/*
 * Builds and edits the tool bars, pull-down menus and menu groups of the automation model, a tree
 * in which parents own their children through unique_ptr and callers get raw pointers. Bars,
 * buttons, menus and menu items added through the Add methods are stamped with the module active
 * at that moment. ItemsOf lists what carries a module's stamp and RemoveItemsOf takes it out
 * again. Changes are announced through NoteMenuChange, which calls one listener shared by the
 * whole process. The constructor fills the first group with the host's own bars and menus.
 */
#include "cadhost/AcadApplication.h"

#include <strings.h>

#include <algorithm>

#include "cadhost/AcDbDatabase.h"
#include "cadhost/CadHost.h"

namespace {

// Case is ignored, so a bar named "draw" clashes with "Draw" in the Find and Add methods.
bool SameName(const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()) == 0; }

const void* ActiveModule() { return cadhost::Host::Current().ActiveModule(); }

// Gives the element without passing ownership, or null when the index is out of range. The sign is
// tested before the cast to size_t, so -1 cannot turn into a huge index.
template <class T>
T* At(const std::vector<std::unique_ptr<T>>& v, int index) {
  return index >= 0 && index < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(index)].get() : nullptr;
}

// The function is built on the first call, so it can be used even while other static objects are
// still being set up.
std::function<void()>& MenuListener() {
  static std::function<void()> listener;
  return listener;
}

}  // namespace

namespace cadhost {

void NoteMenuChange() {
  if (MenuListener()) MenuListener()();
}

// Replaces the listener set before, as only one is held. An empty function switches the notices
// off, since NoteMenuChange tests it before the call.
void SetMenuChangeListener(std::function<void()> listener) { MenuListener() = std::move(listener); }

}  // namespace cadhost

// ---- tool bars ----

void IAcadToolbarItem::Delete() {
  if (parent_) parent_->Remove(this);  // this is gone now
}

IAcadToolbar::~IAcadToolbar() = default;

IAcadToolbarItem* IAcadToolbar::Item(int index) const { return At(items_, index); }

// An index equal to Count() appends; anything beyond it, or below zero, is refused with null.
// Menus differ here: IAcadPopupMenu::Insert moves a bad index to the nearest end.
IAcadToolbarItem* IAcadToolbar::AddToolbarButton(int index, const std::string& name, const std::string& help,
                                                 const std::string& macro, bool flyout) {
  if (index < 0 || index > Count()) return nullptr;
  auto item = std::make_unique<IAcadToolbarItem>();
  item->name_ = name;
  item->help_ = help;
  item->macro_ = macro;
  item->flyout_ = flyout;
  item->parent_ = this;
  item->owner_ = ActiveModule();
  // The raw pointer is taken before the move, because item is empty afterwards.
  IAcadToolbarItem* p = item.get();
  items_.insert(items_.begin() + index, std::move(item));
  cadhost::NoteMenuChange();
  return p;
}

// The pointer is only compared, so an item that is not on this bar removes nothing. The listener
// is called in both cases.
void IAcadToolbar::Remove(IAcadToolbarItem* item) {
  std::erase_if(items_, [&](const auto& i) { return i.get() == item; });
  cadhost::NoteMenuChange();
}

// Erasing the bar from its parent's list destroys it together with its buttons. After that no
// member may be touched; NoteMenuChange is a free function and needs none.
void IAcadToolbar::Delete() {
  if (!parent_) return;
  std::erase_if(parent_->bars_, [&](const auto& b) { return b.get() == this; });  // this is gone now
  cadhost::NoteMenuChange();
}

IAcadToolbar* IAcadToolbars::Item(int index) const { return At(bars_, index); }

IAcadToolbar* IAcadToolbars::Find(const std::string& name) const {
  for (const auto& b : bars_)
    if (SameName(b->name_, name)) return b.get();
  return nullptr;
}

// Returns null for an empty name or one already in use, so names stay unique within the collection
// and Find has one possible match.
IAcadToolbar* IAcadToolbars::Add(const std::string& name) {
  if (name.empty() || Find(name)) return nullptr;
  auto bar = std::make_unique<IAcadToolbar>();
  bar->name_ = name;
  bar->parent_ = this;
  bar->owner_ = ActiveModule();
  bars_.push_back(std::move(bar));
  cadhost::NoteMenuChange();
  return bars_.back().get();
}

// ---- pull-down menus ----

IAcadPopupMenuItem::~IAcadPopupMenuItem() = default;

// If the item carries a submenu, that menu and its items are destroyed with it, so pointers into
// them end here too.
void IAcadPopupMenuItem::Delete() {
  if (!parent_) return;
  std::erase_if(parent_->items_, [&](const auto& i) { return i.get() == this; });  // this is gone now
  cadhost::NoteMenuChange();
}

IAcadPopupMenu::~IAcadPopupMenu() = default;

// Drops the "&" that marks a shortcut letter and halves a doubled one: "&File" gives "File", and
// "Cut && Fill" gives "Cut & Fill".
std::string IAcadPopupMenu::NameNoMnemonic() const {
  std::string s;
  for (std::size_t i = 0; i < name_.size(); ++i) {
    if (name_[i] == '&' && i + 1 < name_.size() && name_[i + 1] != '&') continue;
    if (name_[i] == '&') ++i;  // "&&" stands for one "&"
    s += name_[i];
  }
  return s;
}

IAcadPopupMenuItem* IAcadPopupMenu::Item(int index) const { return At(items_, index); }

// The common end of AddMenuItem and AddSubMenu: it sets parent and owner, then inserts. In a menu
// of 4 items, index -3 becomes 0 and index 99 becomes 4, which appends.
IAcadPopupMenuItem* IAcadPopupMenu::Insert(int index, std::unique_ptr<IAcadPopupMenuItem> item) {
  item->parent_ = this;
  item->owner_ = ActiveModule();
  const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(std::max(index, 0)), items_.size());
  IAcadPopupMenuItem* p = item.get();
  items_.insert(items_.begin() + static_cast<long>(at), std::move(item));
  cadhost::NoteMenuChange();
  return p;
}

IAcadPopupMenuItem* IAcadPopupMenu::AddMenuItem(int index, const std::string& label, const std::string& macro) {
  if (label.empty()) return nullptr;
  auto item = std::make_unique<IAcadPopupMenuItem>();
  item->label_ = label;
  item->macro_ = macro;
  return Insert(index, std::move(item));
}

// The new menu belongs to its item, not to the caller, and takes the label as its name. Deleting
// the item therefore ends the returned pointer.
IAcadPopupMenu* IAcadPopupMenu::AddSubMenu(int index, const std::string& label) {
  if (label.empty()) return nullptr;
  auto item = std::make_unique<IAcadPopupMenuItem>();
  item->label_ = label;
  item->sub_ = std::make_unique<IAcadPopupMenu>();
  item->sub_->name_ = label;
  return Insert(index, std::move(item))->SubMenu();
}

IAcadPopupMenu* IAcadPopupMenus::Item(int index) const { return At(menus_, index); }

IAcadPopupMenu* IAcadPopupMenus::Find(const std::string& name) const {
  for (const auto& m : menus_)
    if (SameName(m->name_, name)) return m.get();
  return nullptr;
}

IAcadPopupMenu* IAcadPopupMenus::Add(const std::string& name) {
  if (name.empty() || Find(name)) return nullptr;
  auto menu = std::make_unique<IAcadPopupMenu>();
  menu->name_ = name;
  menus_.push_back(std::move(menu));
  // A menu's owner is kept here and not in the menu. owners_[i] belongs to menus_[i], so both
  // vectors must grow and shrink together.
  owners_.push_back(ActiveModule());
  cadhost::NoteMenuChange();
  return menus_.back().get();
}

// ---- groups, preferences, application ----

IAcadMenuGroup* IAcadMenuGroups::Item(int index) const { return At(groups_, index); }

IAcadMenuGroup* IAcadMenuGroups::Find(const std::string& name) const {
  for (const auto& g : groups_)
    if (SameName(g->name_, name)) return g.get();
  return nullptr;
}

std::string IAcadPreferencesFiles::SupportPath() const {
  std::string text;
  for (const std::string& d : acdbHostApplicationServices()->supportPaths()) text += (text.empty() ? "" : ";") + d;
  return text;
}

// Splits at ";", turns backslashes into slashes, and drops trailing slashes and empty pieces.
// "C:\lib\;;/opt/x" gives "C:/lib" and "/opt/x"; a lone "/" is kept by the size test. The new list
// replaces the old one, so an empty text sets an empty list.
void IAcadPreferencesFiles::SetSupportPath(const std::string& text) {
  std::vector<std::string> dirs;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    std::string d = text.substr(start, end - start);
    for (char& c : d)
      if (c == '\\') c = '/';
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    if (!d.empty()) dirs.push_back(d);
    start = end + 1;
  }
  acdbHostApplicationServices()->setSupportPaths(dirs);
}

IAcadApplication::IAcadApplication() {
  auto acad = std::make_unique<IAcadMenuGroup>();
  acad->name_ = "ACAD";
  // The host's own bars and menus belong to no module.
  for (const char* bar : {"Standard", "Draw", "Modify", "Layers"}) {
    auto b = std::make_unique<IAcadToolbar>();
    b->name_ = bar;
    b->parent_ = &acad->toolbars_;
    b->dock_ = acToolbarDockTop;
    acad->toolbars_.bars_.push_back(std::move(b));
  }
  for (const char* menu : {"&File", "&Edit", "&View", "&Draw", "&Modify", "&Tools", "&Help"}) {
    auto m = std::make_unique<IAcadPopupMenu>();
    m->name_ = menu;
    acad->menus_.menus_.push_back(std::move(m));
    // The null keeps owners_ in step with menus_. ItemsOf and RemoveItemsOf return at once for a
    // null module, so these menus never match.
    acad->menus_.owners_.push_back(nullptr);
  }
  groups_.groups_.push_back(std::move(acad));
}

IAcadApplication::~IAcadApplication() = default;

namespace {

// Visits the items of a menu and its submenus: f(menu path, item).
template <class F>
void EachMenuItem(IAcadPopupMenu* menu, const std::string& path, F&& f) {
  for (int i = 0; i < menu->Count(); ++i) {
    IAcadPopupMenuItem* it = menu->Item(i);
    f(path, it);
    // An item is visited before the contents of its submenu. Under path "Tools", an item labelled
    // "Macros" passes "Tools/Macros" down as the path of its children.
    if (it->SubMenu()) EachMenuItem(it->SubMenu(), path + "/" + it->Label(), f);
  }
}

}  // namespace

std::vector<std::string> IAcadApplication::ItemsOf(const void* module) const {
  std::vector<std::string> out;
  if (!module) return out;
  for (const auto& g : groups_.groups_) {
    for (const auto& b : g->toolbars_.bars_) {
      // A bar owned by the module is listed as one line and its buttons are passed over. Only bars
      // of other owners are searched button by button; menus are handled the same way below.
      if (b->owner_ == module) {
        out.push_back("toolbar " + b->name_);
        continue;
      }
      for (const auto& i : b->items_)
        if (i->Owner() == module) out.push_back("button " + b->name_ + "/" + i->Name());
    }
    for (std::size_t m = 0; m < g->menus_.menus_.size(); ++m) {
      IAcadPopupMenu* menu = g->menus_.menus_[m].get();
      if (g->menus_.owners_[m] == module) {
        out.push_back("menu " + menu->NameNoMnemonic());
        continue;
      }
      EachMenuItem(menu, menu->NameNoMnemonic(), [&](const std::string& path, IAcadPopupMenuItem* it) {
        if (it->Owner() == module) out.push_back("menu item " + path + "/" + it->Label());
      });
    }
  }
  return out;
}

namespace {

// Runs from the last item to the first, so that a deletion does not shift the items still to be
// visited. A deleted item takes its submenu along and counts as one. Each Delete also calls the
// listener, in the middle of the walk.
int RemoveMenuItemsOf(IAcadPopupMenu* menu, const void* module) {
  int n = 0;
  for (int i = menu->Count() - 1; i >= 0; --i) {
    IAcadPopupMenuItem* it = menu->Item(i);
    if (it->Owner() == module) {
      it->Delete();
      ++n;
    } else if (it->SubMenu()) {
      n += RemoveMenuItemsOf(it->SubMenu(), module);
    }
  }
  return n;
}

}  // namespace

int IAcadApplication::RemoveItemsOf(const void* module) {
  if (!module) return 0;
  int n = 0;
  for (const auto& g : groups_.groups_) {
    auto& bars = g->toolbars_.bars_;
    // Whole bars go first and count as one each, whatever they hold. The loop after it then looks
    // for single buttons on the bars that remain.
    n += static_cast<int>(std::erase_if(bars, [&](const auto& b) { return b->owner_ == module; }));
    for (const auto& b : bars)
      n += static_cast<int>(std::erase_if(b->items_, [&](const auto& i) { return i->Owner() == module; }));
    auto& menus = g->menus_;
    // The test comes before the decrement, so the unsigned index runs from size - 1 down to 0
    // without wrapping. Going backwards keeps the lower indexes valid after an erase.
    for (std::size_t m = menus.menus_.size(); m-- > 0;) {
      if (menus.owners_[m] == module) {
        menus.menus_.erase(menus.menus_.begin() + static_cast<long>(m));
        menus.owners_.erase(menus.owners_.begin() + static_cast<long>(m));
        ++n;
      } else {
        n += RemoveMenuItemsOf(menus.menus_[m].get(), module);
      }
    }
  }
  // Bars, buttons and whole menus are erased above without a notice, so this call reports them.
  if (n > 0) cadhost::NoteMenuChange();
  return n;
}

IAcadApplication* acedGetAcadApplication() { return &cadhost::Host::Current().Application(); }

// The id is compared by its text, not its address. *out is null on each failure past the first
// test, and a reference is added only on success, for the caller to release.
plat::HRESULT IAcadApplication::QueryInterface(plat::REFIID iid, void** out) {
  if (!out) return plat::E_POINTER;
  *out = nullptr;
  if (!iid) return plat::E_NOINTERFACE;
  const std::string name = iid;
  if (name == IAcadApplication::kIid)
    *out = this;
  else if (name == plat::IDispatch::kIid)
    *out = static_cast<plat::IDispatch*>(this);
  else if (name == plat::IUnknown::kIid)
    *out = static_cast<plat::IUnknown*>(this);
  else
    return plat::E_NOINTERFACE;
  AddRef();
  return plat::S_OK;
}

// Adds a reference only when asked; otherwise the caller gets a borrowed pointer.
plat::IDispatch* AcadWinApp::GetIDispatch(bool addRef) {
  IAcadApplication& app = cadhost::Host::Current().Application();
  if (addRef) app.AddRef();
  return &app;
}

AcadWinApp* acedGetAcadWinApp() {
  // It holds nothing: every call reaches the host that is current then.
  static AcadWinApp app;
  return &app;
}

AcadMainFrame* acedGetAcadFrame() { return cadhost::Host::Current().Application().MainFrame(); }
