#pragma once
// The tool bars and pull-down menus of the host's menu groups, shown in the host window:
// what plug-ins add through the automation model (and take away, or hide) appears there,
// and a button or menu entry types its macro into the command line.
#include <QObject>
#include <QPointer>

#include <string>
#include <vector>

class QMainWindow;
class QMenu;
class QToolBar;

namespace cadhost {

class Host;

class PluginBars : public QObject {
 public:
  PluginBars(QMainWindow* window, Host& host);
  ~PluginBars() override;
  // Shows the model as it is now (a change is shown from the event loop by itself).
  void Rebuild();

  // What a macro types: "^C" stands for Esc, the rest is typed as it stands (a blank or
  // ";" ends a word as Enter does).
  static std::string MacroKeys(const std::string& macro);

 private:
  void Schedule();
  void Type(const std::string& macro);
  QMainWindow* window_;
  Host& host_;
  std::vector<QPointer<QToolBar>> bars_;
  std::vector<QPointer<QMenu>> menus_;
  bool scheduled_ = false;
};

}  // namespace cadhost
