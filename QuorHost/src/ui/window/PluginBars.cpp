#include "PluginBars.h"

#include <QAction>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QTimer>
#include <QToolBar>

#include "cadhost/AcadApplication.h"
#include "cadhost/CadHost.h"
#include "cadhost/TypedTextNotice.h"

namespace cadhost {

namespace {

PluginBars* g_shown = nullptr;  // the window that shows the model

QString Q(const std::string& s) { return QString::fromStdString(s); }

Qt::ToolBarArea AreaOf(AcToolbarDockStatus side) {
  switch (side) {
    case acToolbarDockBottom:
      return Qt::BottomToolBarArea;
    case acToolbarDockLeft:
      return Qt::LeftToolBarArea;
    case acToolbarDockRight:
      return Qt::RightToolBarArea;
    default:
      return Qt::TopToolBarArea;  // floating bars start at the top
  }
}

bool HasEntries(IAcadPopupMenu* menu) {
  for (int i = 0; menu && i < menu->Count(); ++i) {
    IAcadPopupMenuItem* it = menu->Item(i);
    if (it && (!it->SubMenu() || HasEntries(it->SubMenu()))) return true;
  }
  return false;
}

}  // namespace

PluginBars::PluginBars(QMainWindow* window, Host& host) : QObject(window), window_(window), host_(host) {
  g_shown = this;
  SetMenuChangeListener([] {
    if (g_shown) g_shown->Schedule();
  });
  Rebuild();
}

PluginBars::~PluginBars() {
  if (g_shown != this) return;
  g_shown = nullptr;
  SetMenuChangeListener(nullptr);
}

std::string PluginBars::MacroKeys(const std::string& macro) {
  std::string keys;
  for (std::size_t i = 0; i < macro.size(); ++i) {
    if (macro[i] == '^' && i + 1 < macro.size() && (macro[i + 1] == 'C' || macro[i + 1] == 'c')) {
      keys += '\x1b';
      ++i;
    } else if (macro[i] == ';') {
      keys += '\n';
    } else {
      keys += macro[i];
    }
  }
  return keys;
}

void PluginBars::Schedule() {
  // Changes come in bursts (a plug-in building its bars): shown once they are made, and
  // never from inside the call that makes them.
  if (scheduled_) return;
  scheduled_ = true;
  QTimer::singleShot(0, this, [this] {
    scheduled_ = false;
    Rebuild();
  });
}

void PluginBars::Type(const std::string& macro) {
  host_.SendString(MacroKeys(macro));
  NoticeTypedText();
}

void PluginBars::Rebuild() {
  // The shown bars go from the event loop: the button whose macro changed them may still
  // be in its click.
  for (const QPointer<QToolBar>& b : bars_)
    if (b) {
      window_->removeToolBar(b);
      b->hide();
      b->setParent(nullptr);  // no longer the window's, while it waits to go
      b->deleteLater();
    }
  for (const QPointer<QMenu>& m : menus_)
    if (m) {
      window_->menuBar()->removeAction(m->menuAction());
      m->setParent(nullptr);
      m->deleteLater();
    }
  bars_.clear();
  menus_.clear();

  IAcadMenuGroups* groups = host_.Application().MenuGroups();
  for (int g = 0; g < groups->Count(); ++g) {
    IAcadMenuGroup* group = groups->Item(g);
    if (!group) continue;
    IAcadToolbars* toolbars = group->Toolbars();
    for (int t = 0; t < toolbars->Count(); ++t) {
      IAcadToolbar* tb = toolbars->Item(t);
      if (!tb || !tb->Visible() || tb->Count() == 0) continue;
      auto* bar = new QToolBar(Q(tb->Name()), window_);
      bar->setObjectName(Q("ToolBar:" + group->Name() + "/" + tb->Name()));
      for (int i = 0; i < tb->Count(); ++i) {
        IAcadToolbarItem* item = tb->Item(i);
        if (!item) continue;
        QAction* a = bar->addAction(Q(item->Name()));
        a->setObjectName(Q(item->Name()));
        a->setToolTip(Q(item->HelpString().empty() ? item->Name() : item->HelpString()));
        a->setStatusTip(Q(item->HelpString()));
        std::string small, large;
        item->GetBitmaps(small, large);
        // A bitmap that cannot be read leaves the button with its name.
        for (const std::string& file : {small, large}) {
          const QPixmap pix(Q(file));
          if (!file.empty() && !pix.isNull()) {
            a->setIcon(QIcon(pix));
            break;
          }
        }
        const std::string macro = item->Macro();
        connect(a, &QAction::triggered, this, [this, macro] { Type(macro); });
      }
      window_->addToolBar(AreaOf(tb->DockStatus()), bar);
      bars_.emplace_back(bar);
    }
    IAcadPopupMenus* menus = group->Menus();
    for (int m = 0; m < menus->Count(); ++m) {
      IAcadPopupMenu* menu = menus->Item(m);
      if (!HasEntries(menu)) continue;
      auto* shown = new QMenu(Q(menu->Name()), window_);
      shown->setObjectName(Q("Menu:" + group->Name() + "/" + menu->NameNoMnemonic()));
      // Entries and submenus in their order; an empty submenu shows nothing.
      std::vector<std::pair<IAcadPopupMenu*, QMenu*>> todo{{menu, shown}};
      while (!todo.empty()) {
        auto [from, to] = todo.back();
        todo.pop_back();
        for (int i = 0; i < from->Count(); ++i) {
          IAcadPopupMenuItem* it = from->Item(i);
          if (!it) continue;
          if (it->SubMenu()) {
            if (!HasEntries(it->SubMenu())) continue;
            QMenu* sub = to->addMenu(Q(it->Label()));
            sub->setObjectName(Q(it->Label()));
            todo.emplace_back(it->SubMenu(), sub);
            continue;
          }
          QAction* a = to->addAction(Q(it->Label()));
          a->setObjectName(Q(it->Label()));
          const std::string macro = it->Macro();
          connect(a, &QAction::triggered, this, [this, macro] { Type(macro); });
        }
      }
      window_->menuBar()->addMenu(shown);
      menus_.emplace_back(shown);
    }
  }
  // No menu at all: no empty bar above the drawing.
  if (window_->menuWidget()) window_->menuBar()->setVisible(!menus_.empty());
}

}  // namespace cadhost
