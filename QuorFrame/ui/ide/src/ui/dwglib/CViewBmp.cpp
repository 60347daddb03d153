/*
 * Shows the drawings of one folder through one model and two views, an icon/list view and a table,
 * which share a selection. FormatList rebuilds the rows and queues the thumbnails, which
 * LoadThumbnails then fills in from the cache in small batches. Selection changes and the file
 * commands write the chosen drawing to the two static strings, and a selection change also updates
 * the frame's preview. File operations go through CDwgFileOps; delete and paste then refill the
 * list, while a rename relabels just its own row.
 */
#include "QuorFrame/ui/CViewBmp.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "QuorFrame/CDwgDib.h"
#include "QuorFrame/ui/CFrameLib.h"
#include "QuorFrame/ui/CViewImage.h"
#include "QuorFrame/ui/CViewLibLeft.h"
#include "QuorCtrl/window/SuiteIcon.h"
#include "platform/UiHooks.h"
#include "ui/dwglib/DwgLibUi.h"

std::string CViewBmp::m_strPathCurDwg;
std::string CViewBmp::m_strFileCurDwg;

namespace {

using dwglibui::kPathRole;
// Index of the row's picture in m_images. Has to differ from kPathRole, as both are stored on the
// same item.
constexpr int kImageRole = Qt::UserRole + 2;

using dwglibui::Warn;

// Only a clear yes counts: No is the default button, so pressing Enter by habit deletes or
// replaces nothing.
bool Confirm(const std::string& text) {
  return plat::Ui().Question(text, CViewBmp::kCaption,
                             plat::MB_YESNO | plat::MB_ICONQUESTION | plat::MB_DEFBUTTON2,
                             plat::IDNO) == plat::IDYES;
}

std::string Quoted(const std::string& s) { return "“" + s + "”"; }

// The picture that stands for a drawing until its thumbnail is read.
QPixmap Placeholder() {
  // Made on the first call and then shared by all rows. It cannot be a namespace-level object,
  // because a QPixmap needs the running application.
  static const QPixmap pix = [] {
    QImage img(CDwgThumbnail::kWidth, CDwgThumbnail::kHeight, QImage::Format_ARGB32);
    img.fill(QColor(48, 48, 48));
    QPainter p(&img);
    p.setPen(QColor(128, 128, 128));
    // With a one-pixel pen drawRect covers one pixel more than the width and height given, so the
    // rectangle is reduced by one to keep the right and bottom edges inside the image.
    p.drawRect(img.rect().adjusted(0, 0, -1, -1));
    QFont f = p.font();
    f.setPixelSize(28);
    f.setBold(true);
    p.setFont(f);
    p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("DWG"));
    return QPixmap::fromImage(img);
  }();
  return pix;
}

QPixmap SuiteIcon(const QSize& size) {
  // The leading :: is needed, since the function of the same name in this namespace hides the
  // global one.
  QIcon icon = ::SuiteIcon();
  if (icon.isNull()) icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
  return icon.pixmap(size);
}

QImage ToImage(const DwgPicture& pic) {
  // A QImage built on foreign memory does not own it. The copy gives it its own pixels, so it
  // stays valid once pic is gone.
  return QImage(reinterpret_cast<const uchar*>(pic.argb.data()), pic.width, pic.height,
                pic.width * 4, QImage::Format_ARGB32)
      .copy();
}

// Renames through the view: the label changes only when the file did.
class RenameDelegate : public QStyledItemDelegate {
 public:
  RenameDelegate(CViewBmp* view, QObject* parent) : QStyledItemDelegate(parent), m_view(view) {}
  // Does not call the base class, which would write the text into the model before the file had
  // been renamed.
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit || index.column() != 0) return;
    const std::string text = edit->text().toStdString();
    // An unchanged or emptied label is a cancelled edit.
    if (text.empty() || text == model->data(index).toString().toStdString()) return;
    // The view relabels the item itself once the file has its new name.
    m_view->RenameItem(index.row(), text);
  }

 private:
  CViewBmp* m_view;
};

}  // namespace

CViewBmp::CViewBmp(QWidget* parent) : QWidget(parent) {
  // The string is shared, so creating a list also clears a path that another list has left there.
  m_strPathCurDwg.clear();
  m_pModel = new QStandardItemModel(0, 1, this);
  m_pStack = new QStackedWidget(this);
  m_pList = new QListView(m_pStack);
  m_pReport = new QTreeView(m_pStack);
  m_pList->setModel(m_pModel);
  m_pReport->setModel(m_pModel);
  // Must follow setModel, which gives a view a new selection model of its own. With the shared one
  // a change of style keeps the selection, and the selection code can go through m_pList whichever
  // view is showing.
  m_pReport->setSelectionModel(m_pList->selectionModel());
  m_pReport->setRootIsDecorated(false);
  m_pReport->setUniformRowHeights(true);
  m_pStack->addWidget(m_pList);
  m_pStack->addWidget(m_pReport);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_pStack);
  for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(m_pList),
                               static_cast<QAbstractItemView*>(m_pReport)}) {
    // One delegate each: a shared one would send each view the other's editor.
    v->setItemDelegate(new RenameDelegate(this, v));
    v->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Double click is left out of the triggers because it chooses the drawing through OnInsert.
    v->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    v->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(v, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) { OnInsert(); });
    connect(v, &QWidget::customContextMenuRequested, this, [this, v](const QPoint& pos) {
      QMenu* menu = MakeContextMenu(this);
      // A new menu is made for each request; without this they would pile up as children of the
      // list.
      menu->setAttribute(Qt::WA_DeleteOnClose);
      menu->popup(v->viewport()->mapToGlobal(pos));
    });
  }
  connect(m_pList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { OnItemchanged(); });
  m_pList->setStyleSheet(QStringLiteral("QListView { background: black; color: white; }"));
  ApplyStyle();
}

CViewBmp::~CViewBmp() {
  // The views outlive this part of the object while it is taken down.
  QObject::disconnect(m_pList->selectionModel(), nullptr, this, nullptr);
  ++m_nGeneration;
}

QWidget* CViewBmp::GetActiveView() const {
  return m_nStyle == LVS_REPORT ? static_cast<QWidget*>(m_pReport) : m_pList;
}

// Without a frame, without a tree or with nothing current in the tree, the folder already shown is
// used again.
std::string CViewBmp::CurrentFolder() const {
  if (m_pFrame && m_pFrame->GetViewLeft()) {
    const std::string folder = m_pFrame->GetViewLeft()->GetCurSelPath();
    if (!folder.empty()) return folder;
  }
  return m_sFolder;
}

void CViewBmp::FormatList() { FormatList(CurrentFolder()); }

void CViewBmp::FormatList(const std::string& path) {
  // Marks a thumbnail pass queued for the former rows as outdated; ScheduleThumbnails compares the
  // number.
  ++m_nGeneration;
  // Removing the rows changes the selection. While this is set OnItemchanged ignores that, so the
  // shared strings and the preview are not overwritten with an empty choice.
  m_bFilling = true;
  const std::string folder = CDwgFileOps::FolderOf(path);
  // path may refer to m_sFolder itself, as when OnDel or OnPaste call. Hence folder is worked out
  // first; wanted below then reads the new value, which names a folder and matches no drawing.
  m_sFolder = folder;
  m_pending.clear();
  m_images.clear();
  if (!m_bThumbnail) {
    const QPixmap icon = SuiteIcon(m_imageSize);
    // Outside thumbnail mode all rows show image 1. In thumbnail mode each row gets an entry of
    // its own in the emptied list, so the third file has row 2, image 2 and a waiting entry 2.
    m_images = {icon, icon};
  }
  m_pModel->removeRows(0, m_pModel->rowCount());
  std::vector<DwgFileEntry> files;
  std::string err;
  if (!folder.empty() && !CDwgFileOps::ListFolder(folder, files, &err))
    Warn("无法读取目录：" + folder + "\n" + err);
  int remembered = -1;
  const QString wanted = QString::fromStdString(path).toUpper();
  m_pModel->setRowCount(static_cast<int>(files.size()));
  for (size_t i = 0; i < files.size(); ++i) {
    const DwgFileEntry& e = files[i];
    const int row = static_cast<int>(i);
    int image = 1;
    if (m_bThumbnail) {
      m_images.push_back(Placeholder());
      image = static_cast<int>(m_images.size()) - 1;
      m_pending.push_back(row);
    }
    auto* item = new QStandardItem(QString::fromStdString(e.name));
    item->setData(QString::fromStdString(e.path), kPathRole);
    item->setData(image, kImageRole);
    item->setData(m_images[static_cast<size_t>(image)], Qt::DecorationRole);
    item->setEditable(true);
    m_pModel->setItem(row, 0, item);
    if (m_nStyle == LVS_REPORT) {
      const std::string cells[3] = {CDwgFileOps::SizeText(e.size), CDwgFileOps::TimeText(e.mtime),
                                    e.path};
      // Column 0 holds the name, so column c takes cells[c - 1]: 1 the size, 2 the time, 3 the
      // path. RenameItem relies on the path being in column 3.
      for (int c = 1; c < GetColumnCount() && c <= 3; ++c) {
        auto* cell = new QStandardItem(QString::fromStdString(cells[c - 1]));
        cell->setEditable(false);
        m_pModel->setItem(row, c, cell);
      }
    }
    // Compared in upper case, so a path ending in door.dwg finds a file listed as Door.DWG. A
    // folder path matches no row and leaves nothing selected.
    if (QString::fromStdString(e.path).toUpper() == wanted) remembered = row;
  }
  // Cleared before the selection below, so that selecting the wanted drawing does reach the shared
  // strings and the preview.
  m_bFilling = false;
  if (remembered >= 0) {
    SetSelected(remembered, true);
    m_pList->scrollTo(m_pModel->index(remembered, 0));
  }
  ScheduleThumbnails();
}

// Keeps at most one timer waiting. Each pass reads kThumbBatch rows and queues the next, so 60
// drawings take passes of 24, 24 and 12 with the window handling its events in between.
void CViewBmp::ScheduleThumbnails() {
  if (m_pending.empty() || m_bTimerQueued) return;
  m_bTimerQueued = true;
  const unsigned generation = m_nGeneration;
  QTimer::singleShot(0, this, [this, generation] {
    m_bTimerQueued = false;
    // The list was refilled while this pass waited. FormatList could not queue a new one then, as
    // the flag was still set, so it is done here with the current number.
    if (generation != m_nGeneration) {
      ScheduleThumbnails();
      return;
    }
    LoadThumbnails(kThumbBatch);
    ScheduleThumbnails();
  });
}

int CViewBmp::LoadThumbnails(int max) {
  int done = 0;
  while (!m_pending.empty() && (max < 0 || done < max)) {
    const int row = m_pending.front();
    // Taken off before reading, so a drawing whose preview cannot be read is not tried again and
    // keeps its placeholder. It still counts towards max.
    m_pending.erase(m_pending.begin());
    ++done;
    QStandardItem* item = m_pModel->item(row, 0);
    if (!item) continue;
    DwgPicture pic;
    if (!m_cache.Get(item->data(kPathRole).toString().toStdString(), pic)) continue;
    const int image = item->data(kImageRole).toInt();
    // ResetImageList empties m_images but leaves the waiting rows, so a stored index can lie past
    // the end.
    if (image < 0 || image >= GetImageCount()) continue;
    m_images[static_cast<size_t>(image)] = QPixmap::fromImage(ToImage(pic));
    item->setData(m_images[static_cast<size_t>(image)], Qt::DecorationRole);
  }
  return PendingThumbnails();
}

// Makes the pixels of the mask colour transparent, scales the picture and appends it. The index
// returned holds until FormatList or ResetImageList clears the images.
int CViewBmp::AddImage(QImage img, QRgb mask) {
  img = img.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    // Alpha is left out of the comparison. This has to come before the scaling, because smooth
    // scaling blends edge pixels into colours that no longer equal the mask.
    for (int x = 0; x < img.width(); ++x)
      if ((line[x] & 0xFFFFFF) == (mask & 0xFFFFFF)) line[x] = 0;
  }
  // The proportions are kept, so the result can be smaller than m_imageSize one way: 200 by 100
  // scaled into 100 by 100 gives 100 by 50.
  if (img.size() != m_imageSize)
    img = img.scaled(m_imageSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  m_images.push_back(QPixmap::fromImage(img));
  return GetImageCount() - 1;
}

int CViewBmp::AddBmp(const uint8_t* dib, size_t size) {
  DwgPicture pic;
  std::string err;
  if (!CDwgDib::DibToPicture(dib, size, pic, &err)) {
    Warn("\nERR_CreateBmp: " + err);
    return -1;
  }
  return AddImage(ToImage(pic), qRgb(255, 255, 0));
}

int CViewBmp::AddBmp(const QPixmap& bitmap) {
  if (bitmap.isNull()) return -1;
  return AddImage(bitmap.toImage(), qRgb(0, 0, 0));
}

int CViewBmp::AddWmf(std::vector<uint8_t> dib) {
  DwgPicture pic;
  std::string err;
  const bool ok = CDwgDib::IndexedToPicture(dib.data(), dib.size(), pic, &err);
  // From here on only pic is used, so the buffer is released before the message or the scaling.
  dib.clear();
  dib.shrink_to_fit();
  if (!ok) {
    // Nothing is added for a bitmap that could not be made.
    Warn("\nERR_CreateBmp: " + err);
    return -1;
  }
  return AddImage(ToImage(pic), qRgb(255, 255, 0));
}

QPixmap CViewBmp::GetImage(int index) const {
  return index >= 0 && index < GetImageCount() ? m_images[static_cast<size_t>(index)] : QPixmap();
}

// An invalid size, such as a default QSize, only empties the list and keeps the former size. Rows
// go on showing their own pixmaps until the next FormatList.
void CViewBmp::ResetImageList(const QSize& size) {
  m_images.clear();
  if (size.isValid()) m_imageSize = size;
  m_pList->setIconSize(m_imageSize);
  m_pReport->setIconSize(QSize(16, 16));
}

void CViewBmp::SetViewStyle(int style) {
  // Only the two low bits count: 6 gives 2, LVS_SMALLICON. The result therefore lies between 0 and
  // 3.
  m_nStyle = style & 3;
  ApplyStyle();
}

void CViewBmp::ApplyStyle() {
  m_pList->setIconSize(m_imageSize);
  m_pList->setMovement(QListView::Static);
  m_pList->setResizeMode(QListView::Adjust);
  m_pList->setUniformItemSizes(true);
  // Each list style sets mode, flow, wrapping and spacing in full, since the view would otherwise
  // keep values from the style before. The table needs none of them and only changes the page of
  // the stack.
  switch (m_nStyle) {
    case LVS_ICON:
      m_pList->setViewMode(QListView::IconMode);
      m_pList->setFlow(QListView::LeftToRight);
      m_pList->setWrapping(true);
      m_pList->setSpacing(4);
      break;
    case LVS_SMALLICON:
      m_pList->setViewMode(QListView::ListMode);
      m_pList->setFlow(QListView::LeftToRight);
      m_pList->setWrapping(true);
      m_pList->setSpacing(2);
      break;
    case LVS_LIST:
      m_pList->setViewMode(QListView::ListMode);
      m_pList->setFlow(QListView::TopToBottom);
      m_pList->setWrapping(true);
      m_pList->setSpacing(1);
      break;
    default:
      break;
  }
  m_pStack->setCurrentWidget(GetActiveView());
}

void CViewBmp::InsertColumn(const std::string& title, int width) {
  m_columns.emplace_back(title, width);
  const int n = GetColumnCount();
  // The model keeps at least one column for the names, so the first title inserted only labels
  // column 0 and later ones add columns.
  m_pModel->setColumnCount(std::max(1, n));
  m_pModel->setHeaderData(n - 1, Qt::Horizontal, QString::fromStdString(title));
  m_pReport->setColumnWidth(n - 1, width);
}

// Titles and model columns are removed separately. Starting from four, repeated calls with index 0
// take the model from 4 to 3, 2 and 1; the fourth removes just the last title.
void CViewBmp::DeleteColumn(int index) {
  if (index < 0 || index >= GetColumnCount()) return;
  m_columns.erase(m_columns.begin() + index);
  // The names stay in the model's first column.
  if (m_pModel->columnCount() > 1) m_pModel->removeColumn(std::max(1, index));
  for (int c = 0; c < GetColumnCount(); ++c) {
    m_pModel->setHeaderData(c, Qt::Horizontal, QString::fromStdString(m_columns[c].first));
    m_pReport->setColumnWidth(c, m_columns[c].second);
  }
}

std::string CViewBmp::GetColumnTitle(int index) const {
  return index >= 0 && index < GetColumnCount() ? m_columns[static_cast<size_t>(index)].first
                                                : std::string();
}

void CViewBmp::Arrange() {
  if (m_nStyle == LVS_ICON || m_nStyle == LVS_SMALLICON) m_pList->doItemsLayout();
}

int CViewBmp::GetItemCount() const { return m_pModel->rowCount(); }

std::string CViewBmp::GetItemText(int row, int column) const {
  const QStandardItem* item = m_pModel->item(row, column);
  return item ? item->text().toStdString() : std::string();
}

int CViewBmp::GetItemImage(int row) const {
  const QStandardItem* item = m_pModel->item(row, 0);
  return item ? item->data(kImageRole).toInt() : -1;
}

bool CViewBmp::IsSelected(int row) const {
  return m_pList->selectionModel()->isRowSelected(row, QModelIndex());
}

void CViewBmp::SetSelected(int row, bool bSelected) {
  const QModelIndex index = m_pModel->index(row, 0);
  if (!index.isValid()) return;
  // The whole row is selected because isRowSelected, which IsSelected uses, is true only when no
  // cell of the row is left out.
  m_pList->selectionModel()->select(
      index, (bSelected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                 QItemSelectionModel::Rows);
  // Moves the current item, from which the keyboard continues, without touching the selection.
  if (bSelected) m_pList->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

int CViewBmp::GetFirstSelected() const {
  for (int row = 0; row < GetItemCount(); ++row)
    if (IsSelected(row)) return row;
  return -1;
}

// Delete, copy, cut, insert and paste take their drawing from here, so with several selected they
// use the topmost one.
std::string CViewBmp::SelectedName() const {
  const int row = GetFirstSelected();
  return row >= 0 ? GetItemText(row) : std::string();
}

void CViewBmp::OnItemchanged() {
  if (m_bFilling) return;
  m_strFileCurDwg = SelectedName();
  m_strPathCurDwg = CDwgFileOps::Join(m_sFolder, m_strFileCurDwg);
  CViewImage* preview = m_pFrame ? m_pFrame->GetViewImage() : nullptr;
  // The same drawing is not loaded twice. The focus then goes to the list, so the arrow keys keep
  // moving through it.
  if (preview && preview->m_sPreviewFile != m_strPathCurDwg) {
    preview->UpdatePreview(m_strPathCurDwg, 1);
    GetActiveView()->setFocus();
  }
}

void CViewBmp::OnInsert() {
  const std::string name = SelectedName();
  if (name.empty()) return;
  m_strFileCurDwg = name;
  m_strPathCurDwg = CDwgFileOps::Join(m_sFolder, name);
  // Hidden, not closed: closing would delete the frame, while a hidden one is shown again by
  // CFrameLib::CreateFrame with its list intact.
  if (m_pFrame) m_pFrame->hide();
}

void CViewBmp::OnDel() {
  const std::string name = SelectedName();
  if (name.empty()) return;
  if (!Confirm("确定要删除图纸" + Quoted(name) + "吗？")) return;
  m_strFileCurDwg = name;
  // Joining an empty name leaves the folder with its trailing separator, so adding the file name
  // below gives the full path.
  m_strPathCurDwg = CDwgFileOps::Join(m_sFolder, "");
  std::string err;
  if (CDwgFileOps::Remove(m_strPathCurDwg + m_strFileCurDwg, &err) != CDwgFileOps::kOk) {
    Warn(err);
    return;
  }
  FormatList(m_sFolder);
}

void CViewBmp::OnCopy() {
  const std::string name = SelectedName();
  if (name.empty()) return;
  m_strFileCurDwg = name;
  m_strPathCurDwg = CDwgFileOps::Join(m_sFolder, name);
  // At most one of the two sources is set, so OnPaste knows whether to copy or to move. No file is
  // touched until then.
  m_sCopySrc = m_strPathCurDwg;
  m_sCutSrc.clear();
}

void CViewBmp::OnCut() {
  const std::string name = SelectedName();
  if (name.empty()) return;
  m_strFileCurDwg = name;
  m_strPathCurDwg = CDwgFileOps::Join(m_sFolder, name);
  m_sCutSrc = m_strPathCurDwg;
  m_sCopySrc.clear();
}

void CViewBmp::OnPaste() {
  // The strings and the target are set even when there is nothing to paste.
  m_strFileCurDwg = SelectedName();
  m_strPathCurDwg = CDwgFileOps::Join(m_sFolder, "");
  m_sPasteTarget = m_strPathCurDwg + m_strFileCurDwg;
  if (m_sCutSrc.empty() && m_sCopySrc.empty()) return;
  DwgClipboard clip{m_sCopySrc, m_sCutSrc};
  std::string err, target;
  const int rc = CDwgFileOps::Paste(
      clip, m_sFolder, m_strFileCurDwg,
      [](const std::string& t) {
        return Confirm("图纸" + Quoted(CDwgFileOps::FileNameOf(t)) + "已存在，要用粘贴的图纸替换它吗？");
      },
      &target, &err);
  // Paste works on clip, so what it leaves there is taken back as the sources for the next paste.
  m_sCopySrc = clip.copySrc;
  m_sCutSrc = clip.cutSrc;
  m_sPasteTarget = target;
  // A refusal to replace is the user's own answer and gets no message. The list is refilled
  // whatever the outcome.
  if (rc != CDwgFileOps::kOk && rc != CDwgFileOps::kCancelled) Warn(err);
  FormatList(m_sFolder);
}

void CViewBmp::OnSelectAll() { m_pList->selectAll(); }

void CViewBmp::OnInvertSelection() {
  QItemSelection all(m_pModel->index(0, 0),
                     m_pModel->index(GetItemCount() - 1, m_pModel->columnCount() - 1));
  // An empty list has no valid corner indexes, so nothing is toggled then.
  if (GetItemCount() > 0)
    m_pList->selectionModel()->select(all, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
}

void CViewBmp::OnRename() {
  const int row = GetFirstSelected();
  if (row < 0) return;
  auto* view = static_cast<QAbstractItemView*>(GetActiveView());
  // Only opens the editor. When the edit is finished, RenameDelegate passes the text to
  // RenameItem.
  view->edit(m_pModel->index(row, 0));
}

bool CViewBmp::RenameItem(int row, const std::string& newName) {
  const std::string oldName = GetItemText(row);
  // A row outside the list has an empty name and ends here too, without a message.
  if (oldName.empty() || newName.empty() || newName == oldName) return false;
  std::string err;
  if (CDwgFileOps::Rename(m_sFolder, oldName, newName, &err) != CDwgFileOps::kOk) {
    Warn(err);
    return false;
  }
  if (QStandardItem* item = m_pModel->item(row, 0)) {
    const std::string path = CDwgFileOps::Join(m_sFolder, newName);
    // The stored path must follow the new name, as LoadThumbnails reads the drawing through it.
    item->setData(QString::fromStdString(path), kPathRole);
    item->setText(QString::fromStdString(newName));
    if (QStandardItem* where = m_pModel->item(row, 3)) where->setText(QString::fromStdString(path));
  }
  return true;
}

bool CViewBmp::OnCmdMsg(int id) {
  switch (id) {
    case ID_INSERT:
    // Both commands make the same choice; the list does not record which of them it was.
    case ID_REPLACE: OnInsert(); return true;
    case ID_RENAME: OnRename(); return true;
    case ID_DELETE: OnDel(); return true;
    case ID_CUT: OnCut(); return true;
    case ID_COPY: OnCopy(); return true;
    case ID_PASTE: OnPaste(); return true;
    case ID_SELECT_ALL: OnSelectAll(); return true;
    case ID_INVERT: OnInvertSelection(); return true;
    default: return false;
  }
}

QMenu* CViewBmp::MakeContextMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  // An entry without text stands for a separator.
  const std::pair<int, const char*> items[] = {
      {ID_INSERT, "调用(&E)"}, {ID_DELETE, "删除(&D)"}, {ID_REPLACE, "替换(&R)"},
      {ID_RENAME, "重命名(&M)"}, {0, nullptr},        {ID_CUT, "剪切(&I)"},
      {ID_COPY, "复制(&C)"},   {ID_PASTE, "粘贴(&P)"},  {0, nullptr},
      {ID_PROPERTIES, "属性(&A)"}};
  for (const auto& [id, text] : items) {
    if (!text) {
      menu->addSeparator();
      continue;
    }
    QAction* a = menu->addAction(QString::fromUtf8(text));
    a->setData(id);
    // Properties belong to no command of the list.
    if (id == ID_PROPERTIES) a->setEnabled(false);
    // id is a structured binding, which a lambda cannot capture before C++20, hence the plain
    // copy.
    const int cmd = id;
    QObject::connect(a, &QAction::triggered, this, [this, cmd] { OnCmdMsg(cmd); });
  }
  return menu;
}
