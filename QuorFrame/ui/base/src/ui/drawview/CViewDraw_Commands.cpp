// The drawing view's commands: clipboard, native files and printing.
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>
#include <exception>
#include <memory>
#include <unordered_set>

#include "QuorFrame/ui/CViewDraw.h"
#include "QuorView/ArchiveText.h"
#include "QuorView/JImage.h"
#include "QuorView/JImageArray.h"
#include "platform/Archive.h"
#include "platform/ArchiveFile.h"
#include "platform/NumText.h"
#include "platform/PainterDC.h"
#include "platform/UiHooks.h"
#include "ui/FrameUiShared.h"

namespace {

using frameui::kCaption;
const char* const kDrawingFilter = "Quorsketch文件 (*.Jif)|*.Jif||";
// Every clipboard entry holds at least a type name of one character with its length
// byte and an entity record that starts with a 32-bit version word.
constexpr std::uint64_t kMinEntryBytes = 6;

}  // namespace

// The result tells the caller whether the command belongs to this view, not whether it succeeded:
// a cancelled dialog or a failed save still gives true.
bool CViewDraw::OnCommand(int id) {
  switch (id) {
    case ID_MENUITEM_OPEN:
      OnMenuitemOpen();
      return true;
    case ID_MENUITEM_SAVEAS:
      OnMenuitemSaveas();
      return true;
    case ID_EDIT_SELECT_ALL:
      OnEditSelectAll();
      return true;
    case ID_EDIT_COPY:
      OnEditCopy();
      return true;
    case ID_EDIT_CUT:
      OnEditCut();
      return true;
    case ID_EDIT_PASTE:
      OnEditPaste();
      return true;
    case ID_EDIT_CLEAR:
      OnEditClear();
      return true;
    case ID_FILE_PRINT:
      OnFilePrint();
      return true;
    // Shown enabled in the shared menus; the view has nothing to do for them.
    case ID_MENUITEM_NEW:
    case 32870:
    case 32872:
    case 57856:
    case 57609:
      return true;
    default:
      return false;
  }
}

bool CViewDraw::IsCommandEnabled(int id) const {
  switch (id) {
    case ID_EDIT_SELECT_ALL:
      return !m_objects.empty();
    case ID_EDIT_COPY:
    case ID_EDIT_CUT:
    case ID_EDIT_CLEAR:
      return !m_selection.empty();
    // Paste is offered only when the clipboard yields an entry of the view's own format. The
    // content is not checked here; PasteNative does that.
    case ID_EDIT_PASTE: {
      std::string data;
      return plat::Ui().GetClipboard(ClipMime(), data);
    }
    default:
      // Commands without a condition of their own count as enabled, including those OnCommand does
      // not know.
      return true;
  }
}

void CViewDraw::OnEditSelectAll() {
  // Select skips nulls and entities already selected, so the existing selection keeps its order
  // and the rest follow.
  for (JImage* e : m_objects) Select(e, 1);
}

// The order matters. The pointers are copied first because clearing the selection would lose them,
// and the entities are deleted last because both InvalObj and Select still read their boxes.
void CViewDraw::OnEditClear() {
  if (m_selection.empty()) return;
  std::unordered_set<JImage*> gone(m_selection.begin(), m_selection.end());
  for (JImage* e : m_selection) InvalObj(e);
  // One pass with a set lookup avoids searching the whole list for each deleted entity.
  m_objects.erase(std::remove_if(m_objects.begin(), m_objects.end(),
                                 [&](JImage* e) { return gone.count(e) != 0; }),
                  m_objects.end());
  Select(nullptr, 0);
  for (JImage* e : gone) {
    ForgetInTools(e);
    delete e;
  }
}

// ---- clipboard ----

std::string CViewDraw::CopyRecord() const {
  try {
    plat::CMemFile mem(4096);
    plat::CArchive ar(&mem, plat::CArchive::store, 4096);
    // The record is a 32-bit count, then a type name and the entity's own data for each.
    // PasteNative reads in the same order, so the two must change together.
    ar << static_cast<std::int32_t>(m_selection.size());
    for (JImage* e : m_selection) {
      quorview::WriteArchiveText(ar, e->IsA());
      // One entity that cannot be written voids the whole record; the caller takes an empty string
      // as failure.
      if (!e->ESerialize(ar)) return std::string();
    }
    // Closing flushes the archive's buffer into the memory file, which would otherwise lack the
    // tail of the record.
    ar.Close();
    return mem.ToString();
  } catch (const std::exception&) {
    return std::string();
  }
}

// The result matters to OnEditCut, which deletes only after true. An empty selection gives false
// without a message.
bool CViewDraw::OnEditCopy() {
  if (m_selection.empty()) return false;
  const std::string record = CopyRecord();
  if (record.empty() || !plat::Ui().SetClipboard({{ClipMime(), record}})) {
    plat::Ui().MessageBox("选中的实体无法复制到剪贴板。", kCaption,
                          plat::MB_OK | plat::MB_ICONWARNING);
    return false;
  }
  return true;
}

void CViewDraw::OnEditCut() {
  // What did not reach the clipboard is not deleted.
  if (OnEditCopy()) OnEditClear();
}

int CViewDraw::PasteNative(const std::string& block) {
  // Any process can fill the clipboard: the block is read whole into a list of its
  // own, and only a record that reads through without a fault is pasted.
  std::vector<std::unique_ptr<JImage>> read;
  bool ok = false;
  try {
    plat::CMemFile mem(block.data(), block.size());
    plat::CArchive ar(&mem, plat::CArchive::load, 4096);
    std::int32_t count = 0;
    if (ar.BytesLeft() >= sizeof count) {
      ar >> count;
      // The count must fit the bytes that are left before anything is created: 1000 entities need
      // at least 6000 bytes. The widening to 64 bits keeps the product from overflowing.
      ok = count >= 0 && count <= kMaxPasteEntities &&
           static_cast<std::uint64_t>(count) * kMinEntryBytes <= ar.BytesLeft();
    }
    for (std::int32_t i = 0; ok && i < count; ++i) {
      const std::string type = quorview::ReadArchiveText(ar);
      std::unique_ptr<JImage> e(JImage::CreateToRead(type));
      // A type name for which no entity is created rejects the whole record, just as a failed read
      // does.
      ok = e && e->ESerialize(ar);
      if (ok) read.push_back(std::move(e));
    }
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok) {
    plat::Ui().MessageBox("剪贴板中的图形数据无效或已损坏，未粘贴任何实体。", kCaption,
                          plat::MB_OK | plat::MB_ICONWARNING);
    return 0;
  }
  // Ownership passes to the view only now, after the last entity has been read.
  for (auto& e : read) m_objects.push_back(e.release());
  update();
  // The vector still has its full length, as release() empties the pointers and not the vector.
  return static_cast<int>(read.size());
}

void CViewDraw::OnEditPaste() {
  std::string block;
  if (!plat::Ui().GetClipboard(ClipMime(), block)) return;
  // The old selection is dropped even if the paste then fails. Pasted entities are not selected.
  Select(nullptr, 0);
  PasteNative(block);
}

// ---- native files ----

int CViewDraw::OpenFile(const std::string& path) {
  JImageArray read;
  const int ok = read.ReadFile(path);
  // The present drawing goes whether or not the file could be read, so a failed open leaves an
  // empty view.
  Reset();
  if (ok) {
    for (JImage* e : read) {
      if (!e) continue;
      // The array keeps the entities it read, and the view takes clones that do not depend on it.
      JImage* c = e->clone();
      c->SetDatabase(nullptr);
      m_objects.push_back(c);
    }
  }
  // The reader itself reports what was wrong with the file.
  Init();
  return ok;
}

int CViewDraw::SaveFile(const std::string& path) {
  // The array is given clones, so the view's own entities stay out of its hands.
  JImageArray list;
  for (JImage* e : m_objects)
    if (e) list.Add(e->clone());
  const int ok = list.SaveFile(path);
  if (!ok)
    plat::Ui().MessageBox(plat::CFormat("无法保存图形文件：%s", path.c_str()), kCaption,
                          plat::MB_OK | plat::MB_ICONWARNING);
  return ok;
}

void CViewDraw::OnMenuitemOpen() {
  plat::FileDialogRequest req;
  req.open = true;
  req.defaultExt = "Jif";
  req.filter = kDrawingFilter;
  std::vector<std::string> chosen;
  // A cancelled dialog leaves the drawing as it is.
  if (!plat::Ui().FileDialog(req, chosen) || chosen.empty()) return;
  OpenFile(chosen.front());
}

void CViewDraw::OnMenuitemSaveas() {
  plat::FileDialogRequest req;
  req.open = false;
  req.defaultExt = "Jif";
  req.filter = kDrawingFilter;
  std::vector<std::string> chosen;
  if (!plat::Ui().FileDialog(req, chosen) || chosen.empty()) return;
  SaveFile(chosen.front());
}

// ---- printing ----

void CViewDraw::ComputePageSize() {
  // Letter in hundredths of an inch: there are no application printer settings here.
  const QSize page(850, 1100);
  if (page != m_sizePage) m_sizePage = page;
}

// ComputePageSize must have run before, since an empty page size is refused. Returns 1 only once
// the finished file is in place.
int CViewDraw::PrintToPdf(const std::string& path) {
  const int w = width(), h = height();
  if (w < 1 || h < 1 || m_sizePage.width() < 1 || m_sizePage.height() < 1) return 0;
  // QSaveFile writes to a temporary file and replaces the target on commit, so a failed print
  // leaves an existing file unchanged.
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) return 0;
  {
    QPdfWriter pdf(&file);
    pdf.setPageSize(QPageSize(QSizeF(m_sizePage.width() / 100.0, m_sizePage.height() / 100.0),
                              QPageSize::Inch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    // At 300 dots per inch the page of 8.5 by 11 inches has 2550 by 3300 dots.
    pdf.setResolution(300);
    QPainter painter(&pdf);
    if (!painter.isActive()) {
      file.cancelWriting();
      return 0;
    }
    // The client area fills the page keeping its shape.
    const QRect page = painter.viewport();
    // The smaller ratio lets both sides fit. A widget of 800 by 600 gives min(3.1875, 5.5) =
    // 3.1875, so the picture is 2550 by 1912 dots and starts 694 dots down, in the middle of the
    // page.
    const double s =
        std::min(static_cast<double>(page.width()) / w, static_cast<double>(page.height()) / h);
    const int vw = static_cast<int>(w * s), vh = static_cast<int>(h * s);
    painter.setViewport(page.x() + (page.width() - vw) / 2, page.y() + (page.height() - vh) / 2, vw,
                        vh);
    // With the window set to the widget's size, Draw can go on using client pixels.
    painter.setWindow(0, 0, w, h);
    const int active = m_bViewActive;
    m_bViewActive = 0;  // grips belong on the screen, not on paper
    {
      plat::CPainterDC dc(&painter);
      Draw(&dc);
    }
    // The flag is put back at once, so that the next paint on the screen shows the grips again.
    m_bViewActive = active;
    painter.end();
  }
  return file.commit() ? 1 : 0;
}

void CViewDraw::OnFilePrint() {
  // The size has to be set before PrintToPdf, which refuses an empty page.
  ComputePageSize();
  plat::FileDialogRequest req;
  req.open = false;
  req.title = "打印到 PDF 文件";
  req.defaultExt = "pdf";
  req.filter = "PDF (*.pdf)|*.pdf||";
  std::vector<std::string> chosen;
  if (!plat::Ui().FileDialog(req, chosen) || chosen.empty()) return;
  if (!PrintToPdf(chosen.front()))
    plat::Ui().MessageBox(plat::CFormat("无法打印到文件：%s", chosen.front().c_str()), kCaption,
                          plat::MB_OK | plat::MB_ICONWARNING);
  ComputePageSize();
}
