#include "QuorFrame/ui/CRecentFileMenu.h"

#include <QAction>
#include <QMenu>

#include "QuorFrame/CRecentFileList.h"

void CRecentFileMenu::Fill(QMenu* menu, const CRecentFileList& list) {
  if (!menu) return;
  menu->clear();
  const auto& files = list.Files();
  const auto texts = list.MenuTexts();
  for (int i = 0; i < static_cast<int>(texts.size()) && i < CRecentFileList::kMaxFiles; ++i) {
    // Paths are shown as they are: "&" in a folder name must not become a mnemonic.
    QString text = QString::fromStdString(texts[static_cast<std::size_t>(i)]);
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QAction* a = menu->addAction(text);
    a->setProperty(kIdProperty, CRecentFileList::kFirstId + i);
    a->setData(files.empty() ? -1 : i);
  }
}

int CRecentFileMenu::Position(const QAction* action) {
  if (!action) return -1;
  bool ok = false;
  const int pos = action->data().toInt(&ok);
  return ok ? pos : -1;
}
