#include "QuorFrame/ui/CSrcLibActions.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

#include "QuorFrame/CScriptSrcLib.h"

std::vector<QAction*> CSrcLibActions::Create(QWidget* owner, const std::string& targetKey,
                                             std::function<void(int)> run) {
  struct Item {
    int id;
    const char* text;
    const char* keys;
  };
  static const Item items[] = {
      {CScriptSrcLib::kInsertAll, "插入所有脚本及变量", nullptr},
      {CScriptSrcLib::kInsertAllPages, "插入全部分页所有脚本", nullptr},
      {CScriptSrcLib::kInsertPage, "插入当前页脚本(Ctrl+E)", "Ctrl+E"},
      {CScriptSrcLib::kInsertSelText, "插入选择的脚本(Ctrl+W)", "Ctrl+W"},
      {CScriptSrcLib::kInsertSelVars, "插入选择的变量", nullptr},
      {CScriptSrcLib::kInsertAllVars, "插入全部变量", nullptr},
  };
  std::vector<QAction*> actions;
  const bool enabled = CScriptSrcLib::IsEnabled(targetKey);
  for (const Item& item : items) {
    auto* a = new QAction(QString::fromUtf8(item.text), owner);
    a->setProperty(kIdProperty, item.id);
    if (item.keys) {
      a->setShortcut(QKeySequence(QString::fromLatin1(item.keys)));
      a->setShortcutContext(Qt::WindowShortcut);
    }
    a->setEnabled(enabled);
    const int id = item.id;
    QObject::connect(a, &QAction::triggered, owner, [run, id] {
      if (run) run(id);
    });
    if (owner) owner->addAction(a);
    actions.push_back(a);
  }
  return actions;
}
