#pragma once
// The host's automation object model, as the plug-ins reach the host's user interface:
// the application, its menu groups with their tool bars and pull-down menus, and the
// preferences with the support file search path. Collections are asked for by a
// zero-based index; names compare without case. Every tool bar, button, menu and menu
// item remembers the module that added it (the module whose entry point or command was
// running), and the host removes what a module added when it unloads.
//
// Objects belong to the host. A pointer handed out stays valid until the object is
// deleted (Delete, or its module unloading).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cadhost/CadHostExport.h"
#include "platform/Automation.h"

namespace cadhost {
class Host;
// Every change of the menu groups' tool bars, buttons, menus and menu items is noted;
// the one listener (the host window, which shows them) hears of each.
CADHOST_EXPORT void NoteMenuChange();
CADHOST_EXPORT void SetMenuChangeListener(std::function<void()> listener);
}  // namespace cadhost

class IAcadToolbar;
class IAcadPopupMenu;
class AcApDocument;
class IAcadObject;
class IAcadSelectionSet;
class IAcadSelectionSets;

// What a call of the object model answers when the host could not do what it asked.
inline constexpr plat::HRESULT kAcadCallFailed = static_cast<plat::HRESULT>(0x80004005u);

// Dock sides of a tool bar.
enum AcToolbarDockStatus { acToolbarDockTop = 0, acToolbarDockBottom = 1, acToolbarDockLeft = 2,
                           acToolbarDockRight = 3, acToolbarFloating = 4 };
// Menu file types of IAcadMenuGroup::Save.
enum AcMenuFileType { acMenuFileCompiled = 0, acMenuFileSource = 1 };

class CADHOST_EXPORT IAcadToolbarItem {
 public:
  const std::string& Name() const { return name_; }
  void SetName(const std::string& v) {
    name_ = v;
    cadhost::NoteMenuChange();
  }
  const std::string& HelpString() const { return help_; }
  void SetHelpString(const std::string& v) {
    help_ = v;
    cadhost::NoteMenuChange();
  }
  // The command text the button types into the command line.
  const std::string& Macro() const { return macro_; }
  void SetMacro(const std::string& v) {
    macro_ = v;
    cadhost::NoteMenuChange();
  }
  void SetBitmaps(const std::string& smallIcon, const std::string& largeIcon) {
    small_ = smallIcon;
    large_ = largeIcon;
    cadhost::NoteMenuChange();
  }
  void GetBitmaps(std::string& smallIcon, std::string& largeIcon) const {
    smallIcon = small_;
    largeIcon = large_;
  }
  bool IsFlyout() const { return flyout_; }
  IAcadToolbar* Parent() const { return parent_; }
  const void* Owner() const { return owner_; }
  // Removes the button from its tool bar; the object is gone afterwards.
  void Delete();

 private:
  friend class IAcadToolbar;
  std::string name_, help_, macro_, small_, large_;
  bool flyout_ = false;
  IAcadToolbar* parent_ = nullptr;
  const void* owner_ = nullptr;
};

class IAcadToolbars;

class CADHOST_EXPORT IAcadToolbar {
 public:
  ~IAcadToolbar();
  const std::string& Name() const { return name_; }
  bool Visible() const { return visible_; }
  void SetVisible(bool v) {
    visible_ = v;
    cadhost::NoteMenuChange();
  }
  int Count() const { return static_cast<int>(items_.size()); }
  IAcadToolbarItem* Item(int index) const;
  // A new button at the index (0..Count); null for an index outside that range.
  IAcadToolbarItem* AddToolbarButton(int index, const std::string& name, const std::string& help,
                                     const std::string& macro, bool flyout = false);
  void Dock(AcToolbarDockStatus side) {
    dock_ = side;
    cadhost::NoteMenuChange();
  }
  void Float() { Dock(acToolbarFloating); }
  AcToolbarDockStatus DockStatus() const { return dock_; }
  const void* Owner() const { return owner_; }
  // Removes the tool bar from its menu group; the object is gone afterwards.
  void Delete();

 private:
  friend class IAcadToolbars;
  friend class IAcadToolbarItem;
  friend class IAcadApplication;
  void Remove(IAcadToolbarItem* item);
  std::string name_;
  bool visible_ = true;
  AcToolbarDockStatus dock_ = acToolbarFloating;
  std::vector<std::unique_ptr<IAcadToolbarItem>> items_;
  IAcadToolbars* parent_ = nullptr;
  const void* owner_ = nullptr;
};

class CADHOST_EXPORT IAcadToolbars {
 public:
  int Count() const { return static_cast<int>(bars_.size()); }
  IAcadToolbar* Item(int index) const;
  // The tool bar of that name, or null.
  IAcadToolbar* Find(const std::string& name) const;
  // A new, visible, floating tool bar; null for an empty name or one already used.
  IAcadToolbar* Add(const std::string& name);

 private:
  friend class IAcadToolbar;
  friend class IAcadApplication;
  std::vector<std::unique_ptr<IAcadToolbar>> bars_;
};

class CADHOST_EXPORT IAcadPopupMenuItem {
 public:
  ~IAcadPopupMenuItem();
  const std::string& Label() const { return label_; }
  void SetLabel(const std::string& v) {
    label_ = v;
    cadhost::NoteMenuChange();
  }
  const std::string& Macro() const { return macro_; }
  void SetMacro(const std::string& v) {
    macro_ = v;
    cadhost::NoteMenuChange();
  }
  // The submenu this item opens; null for a plain item.
  IAcadPopupMenu* SubMenu() const { return sub_.get(); }
  IAcadPopupMenu* Parent() const { return parent_; }
  const void* Owner() const { return owner_; }
  void Delete();

 private:
  friend class IAcadPopupMenu;
  friend class IAcadApplication;
  std::string label_, macro_;
  std::unique_ptr<IAcadPopupMenu> sub_;
  IAcadPopupMenu* parent_ = nullptr;
  const void* owner_ = nullptr;
};

class CADHOST_EXPORT IAcadPopupMenu {
 public:
  ~IAcadPopupMenu();
  // The name with its mnemonic marker ("&Draw"), and without it ("Draw").
  const std::string& Name() const { return name_; }
  std::string NameNoMnemonic() const;
  int Count() const { return static_cast<int>(items_.size()); }
  IAcadPopupMenuItem* Item(int index) const;
  // New entries at the index (0..Count; a larger index appends); null for an empty label.
  IAcadPopupMenuItem* AddMenuItem(int index, const std::string& label, const std::string& macro);
  IAcadPopupMenu* AddSubMenu(int index, const std::string& label);

 private:
  friend class IAcadPopupMenuItem;
  friend class IAcadPopupMenus;
  friend class IAcadApplication;
  IAcadPopupMenuItem* Insert(int index, std::unique_ptr<IAcadPopupMenuItem> item);
  std::string name_;
  std::vector<std::unique_ptr<IAcadPopupMenuItem>> items_;
};

class CADHOST_EXPORT IAcadPopupMenus {
 public:
  int Count() const { return static_cast<int>(menus_.size()); }
  IAcadPopupMenu* Item(int index) const;
  // The menu of that name (with its mnemonic marker, any case), or null.
  IAcadPopupMenu* Find(const std::string& name) const;
  // A new pull-down menu; null for an empty name or one already used.
  IAcadPopupMenu* Add(const std::string& name);

 private:
  friend class IAcadApplication;
  std::vector<std::unique_ptr<IAcadPopupMenu>> menus_;
  std::vector<const void*> owners_;
};

class CADHOST_EXPORT IAcadMenuGroup {
 public:
  const std::string& Name() const { return name_; }
  IAcadToolbars* Toolbars() { return &toolbars_; }
  IAcadPopupMenus* Menus() { return &menus_; }
  // Keeps the group's changes; this host holds menus in memory only, so it counts.
  bool Save(AcMenuFileType type) {
    (void)type;
    ++saves_;
    return true;
  }
  int SaveCount() const { return saves_; }

 private:
  friend class IAcadApplication;
  friend class IAcadMenuGroups;
  std::string name_;
  IAcadToolbars toolbars_;
  IAcadPopupMenus menus_;
  int saves_ = 0;
};

class CADHOST_EXPORT IAcadMenuGroups {
 public:
  int Count() const { return static_cast<int>(groups_.size()); }
  IAcadMenuGroup* Item(int index) const;
  IAcadMenuGroup* Find(const std::string& name) const;

 private:
  friend class IAcadApplication;
  std::vector<std::unique_ptr<IAcadMenuGroup>> groups_;
};

// The support file search path: folders separated by ";". Setting it changes where
// acedFindFile and the database's file search look.
class CADHOST_EXPORT IAcadPreferencesFiles {
 public:
  std::string SupportPath() const;
  void SetSupportPath(const std::string& text);
};

class CADHOST_EXPORT IAcadPreferences {
 public:
  IAcadPreferencesFiles* Files() { return &files_; }

 private:
  IAcadPreferencesFiles files_;
};

// The host's main window as plug-ins see it: the parent of their dialogs and progress
// windows. The window library fills it while the host's window exists; in a run without
// a window it has no widget.
class CADHOST_EXPORT AcadMainFrame {
 public:
  // The window's widget (a QWidget*), or null.
  void* GetSafeHwnd() const { return widget_; }
  bool HasWindow() const { return widget_ != nullptr; }
  const std::string& Caption() const { return caption_; }
  // For the window library.
  void Attach(void* widget, const std::string& caption) {
    widget_ = widget;
    caption_ = caption;
  }
  void Detach(void* widget) {
    if (widget_ == widget) {
      Attach(nullptr, std::string());
      raise_ = nullptr;
    }
  }
  // Brings the window in front of the others and gives it the focus (after a plug-in's
  // own window had it); nothing without a window.
  void BringToFront() {
    if (raise_) raise_();
  }
  // For the window library: how its window is brought forward.
  void SetBringToFront(std::function<void()> raise) { raise_ = std::move(raise); }

 private:
  void* widget_ = nullptr;
  std::string caption_;
  std::function<void()> raise_;
};

// An open drawing as the automation model shows it. It stays valid after its drawing is
// closed; its calls then fail.
class CADHOST_EXPORT IAcadDocument {
 public:
  explicit IAcadDocument(AcApDocument* doc) : doc_(doc) {}
  // The drawing's title and full path ("" for one never saved); "" once closed.
  std::string Name() const;
  std::string FullName() const;
  // The drawing, or null once it is closed.
  AcApDocument* Document() const;
  // Makes it the current drawing.
  plat::HRESULT Activate();
  // Writes it to its own file (fails for a drawing never saved), or to another one,
  // which then becomes its file.
  plat::HRESULT Save();
  plat::HRESULT SaveAs(const std::string& path);
  // Closes it, saved first when asked (to fileName when one is given, which fails for
  // a drawing never saved without one). As the document manager's own close, this is
  // refused while a command runs: the drawing would go from under it.
  plat::HRESULT Close(bool saveChanges, const std::string& fileName = std::string());

  // Selection sets and export (cadhost/AcadSelectionSets.h).
  // The active selection set: what the last selection of the drawing picked.
  plat::HRESULT ActiveSelectionSet(IAcadSelectionSet** out);
  // The drawing's named selection sets.
  IAcadSelectionSets* SelectionSets();
  // The object of the drawing with that handle text; fails when there is none.
  plat::HRESULT HandleToObject(const std::string& handle, IAcadObject** out);
  // Writes the set's entities as a picture file of the format named by its extension
  // ("WMF": a placeable Windows metafile of the entities as the plan view shows them,
  // on a white background when WMFBKGND is 1, else on none). The extension is appended
  // to the file name unless the name ends with it. Fails for an empty set, a set of
  // another drawing, a format this host cannot write or a file that cannot be written.
  plat::HRESULT Export(const std::string& fileName, const std::string& extension, IAcadSelectionSet* set);

 private:
  struct IAcadDocumentSets& Sets();
  AcApDocument* doc_;
  std::shared_ptr<struct IAcadDocumentSets> sets_;  // made on first use
};

// The open drawings.
class CADHOST_EXPORT IAcadDocuments {
 public:
  int Count() const;
  // The drawing at the index, in opening order; null outside the range.
  IAcadDocument* Item(int index);
  // Opens the drawing file (or makes the open one current) and answers it. Read-only
  // opening and passwords are not offered: asking for either fails.
  plat::HRESULT Open(const std::string& path, bool readOnly, const std::string& password, IAcadDocument** out);
  // A new drawing, from the template file when one is named.
  plat::HRESULT Add(const std::string& templateName, IAcadDocument** out);
  // The wrapper of an open drawing (made the first time it is asked for).
  IAcadDocument* Wrap(AcApDocument* doc);

 private:
  std::vector<std::unique_ptr<IAcadDocument>> wrappers_;
};

// The application as an automation object: its dispatch interface answers for
// IAcadApplication, IDispatch and IUnknown. The host owns it; references only count who
// holds it.
class CADHOST_EXPORT IAcadApplication : public plat::IDispatch {
 public:
  static constexpr const char* kIid = "IAcadApplication";
  // The host's own menu group "ACAD" with its tool bars and pull-down menus.
  IAcadApplication();
  virtual ~IAcadApplication();
  IAcadApplication(const IAcadApplication&) = delete;
  IAcadApplication& operator=(const IAcadApplication&) = delete;
  IAcadMenuGroups* MenuGroups() { return &groups_; }
  IAcadPreferences* Preferences() { return &prefs_; }
  IAcadDocuments* Documents() { return &docs_; }
  // The current drawing, or null when none is open.
  IAcadDocument* ActiveDocument();
  // VBA projects: the host runs none, so a load is refused by name (a message and the
  // host's list of refused loads) and fails; an unload fails, as nothing was loaded.
  plat::HRESULT LoadDVB(const std::string& path);
  plat::HRESULT UnloadDVB(const std::string& path);
  AcadMainFrame* MainFrame() { return &frame_; }

  plat::HRESULT QueryInterface(plat::REFIID iid, void** out) override;
  std::uint32_t AddRef() override { return ++refs_; }
  std::uint32_t Release() override { return refs_ > 0 ? --refs_ : 0; }
  // References handed out and not released.
  std::uint32_t ReferenceCount() const { return refs_; }

  // What the module added (tool bars, buttons, menus, menu items), one text each:
  // "toolbar NAME", "button TOOLBAR/NAME", "menu NAME", "menu item MENU/LABEL".
  std::vector<std::string> ItemsOf(const void* module) const;
  // Removes everything the module added; the number of entries removed.
  int RemoveItemsOf(const void* module);

 private:
  IAcadMenuGroups groups_;
  IAcadPreferences prefs_;
  IAcadDocuments docs_;
  AcadMainFrame frame_;
  std::uint32_t refs_ = 0;
};

// The application object of the running host (never null).
CADHOST_EXPORT IAcadApplication* acedGetAcadApplication();

// The host program as plug-ins reach it: its application object's dispatch interface.
class CADHOST_EXPORT AcadWinApp {
 public:
  // The running host's application object; with addRef a reference is added for the
  // caller, who releases it.
  plat::IDispatch* GetIDispatch(bool addRef);
};
CADHOST_EXPORT AcadWinApp* acedGetAcadWinApp();
// The running host's main window (never null; without a window it has no widget).
CADHOST_EXPORT AcadMainFrame* acedGetAcadFrame();
