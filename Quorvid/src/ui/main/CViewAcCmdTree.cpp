#include "ui/main/CViewAcCmdTree.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QResizeEvent>
#include <QStyle>

#include "QuorCtrl/window/CWndOpr.h"
#include "QuorFrame/ui/CCmdTreeCtrl.h"
#include "QuorStd/CSTDGlobeInfo.h"

namespace quorvid {

namespace {

// The tree runs its leaves itself, so that a command holding ">" reaches the host whole:
// the registry would cut the name at every ">".
class CAcCmdTreeCtrl : public CCmdTreeCtrl {
 public:
  using CCmdTreeCtrl::CCmdTreeCtrl;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    QTreeWidgetItem* hit = itemAt(e->position().toPoint());
    TCmdItemData* data = hit ? GetItemData(hit) : nullptr;
    if (data && !data->m_sFunction.empty()) {
      const std::string cmd = data->m_sFunction;  // the command may rebuild the tree
      CViewAcCmdTree::RunLeafCommand(cmd);
      e->accept();
      return;
    }
    CCmdTreeCtrl::mouseDoubleClickEvent(e);
  }
};

void RunHostCommand() {
  std::string line = STDGlobeInfo()->GetParameter(0);
  if (line.empty()) return;
  // A button's command is typed as it is; a space ends it as Enter would.
  if (line.back() != ' ' && line.back() != ';') line += ' ';
  CWndOpr::RunCommandAutoCADApp(line);
}

}  // namespace

CViewAcCmdTree::CViewAcCmdTree(QWidget* parent) : QWidget(parent) {
  m_tree = new CAcCmdTreeCtrl(this);
  m_tree->setObjectName(QStringLiteral("AcCmdTree"));
  m_tree->setRootIsDecorated(true);
  m_tree->m_nRunMode = 1;
  QStyle* style = QApplication::style();
  m_tree->AddImage(style->standardIcon(QStyle::SP_DirIcon));   // kToolBarImage
  m_tree->AddImage(style->standardIcon(QStyle::SP_FileIcon));  // kButtonImage
}

void CViewAcCmdTree::resizeEvent(QResizeEvent* e) {
  m_tree->setGeometry(0, 0, e->size().width(), e->size().height());
  QWidget::resizeEvent(e);
}

int CViewAcCmdTree::IconOf(const std::string& name, int fallback, std::map<std::string, int>& cache) {
  if (name.empty()) return fallback;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  ++m_nIconReads;
  const QPixmap pixmap(QString::fromStdString(STDGlobeInfo()->GetMenuICONPath() + name));
  // A file that cannot be read gives the items that name it no image, once a fill.
  const int index = pixmap.isNull() ? -1 : m_tree->AddImage(QIcon(pixmap.scaled(16, 16)));
  cache[name] = index;
  return index;
}

void CViewAcCmdTree::OnInitialUpdate() {
  m_tree->DeleteAllItems();
  m_nIconReads = 0;
  std::map<std::string, int> cache;
  for (const JButtonArray& bar : m_toolbars) {
    QTreeWidgetItem* root = m_tree->InsertItem(bar.m_sName, IconOf(bar.m_sBitmap, kToolBarImage, cache), nullptr);
    for (const CJButtonParam& button : bar) {
      QTreeWidgetItem* leaf =
          m_tree->InsertItem(button.m_sCaption, IconOf(button.m_sBitmap, kButtonImage, cache), root);
      m_tree->GetCmdItemData(leaf, 1)->m_sFunction = std::string(kRunCommand) + ">" + button.m_sCommand;
    }
    root->setExpanded(true);
  }
}

bool CViewAcCmdTree::RunLeafCommand(const std::string& command) {
  const std::size_t split = command.find('>');
  if (split == std::string::npos) return STDGlobeInfo()->RunFunction(command, std::vector<std::string>{}) != 0;
  return STDGlobeInfo()->RunFunction(command.substr(0, split), std::vector<std::string>{command.substr(split + 1)}) !=
         0;
}

void CViewAcCmdTree::InstallHostCommandRunner() { STDGlobeInfo()->AddFunction(kRunCommand, &RunHostCommand); }

}  // namespace quorvid
