// The editable bitmap on QImage. Edits work on 32-bit pixels; a picture loaded at a
// lower depth is widened when first edited, as a bitmap compatible with the screen is.
#include "QuorView/CExBitmap.h"

#include <QPainter>
#include <algorithm>

#include "QuorView/CDibData.h"
#include "platform/DrawDevice.h"

namespace {

// Edits one picture in memory, m_bitmap, with backup slots and two lists of saved rectangles for
// undo and redo. An edit works on a 32-bit copy and assigns it to m_bitmap at the end. With
// m_bAutoUndo on, Flip, Rotate and TurnColor save an undo entry first and renew the backup
// afterwards. That order matters, because undo entries are cut from the backup and not from
// m_bitmap. Loading and saving go through CDibData, whose error code the refusals here set as
// well.
QRgb ToRgb(std::uint32_t bgr) { return qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

QImage Widened(const QImage& img) {
  return img.format() == QImage::Format_RGB32 ? img : img.convertToFormat(QImage::Format_RGB32);
}

QRect Q(const ExRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// Source mode replaces the target's pixels, alpha included, instead of blending. Rectangles of
// different sizes scale the picture.
void Blit(QImage& target, const QRect& to, const QImage& source, const QRect& from) {
  QPainter p(&target);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(to, source, from);
}

// The picture as RGBA rows for the drawing device; pixels of the transparent colour
// (when given) get alpha 0.
std::vector<std::uint8_t> Rgba(const QImage& img, const std::uint32_t* transparent) {
  const QImage rgb = Widened(img);
  const QRgb key = transparent ? ToRgb(*transparent) : 0;
  std::vector<std::uint8_t> out(std::size_t(rgb.width()) * rgb.height() * 4);
  std::uint8_t* o = out.data();
  for (int y = 0; y < rgb.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x, o += 4) {
      // The top byte of the pixel is forced to 255, as it is in the key made by ToRgb, so that
      // only the colour decides the comparison.
      const QRgb c = row[x] | 0xFF000000u;
      o[0] = static_cast<std::uint8_t>(qRed(c));
      o[1] = static_cast<std::uint8_t>(qGreen(c));
      o[2] = static_cast<std::uint8_t>(qBlue(c));
      o[3] = (transparent && c == key) ? 0 : 255;
    }
  }
  return out;
}

bool Fail(unsigned long code) {
  CDibData::SetLastError(code);
  return false;
}

}  // namespace

CExBitmap::CExBitmap() = default;
CExBitmap::~CExBitmap() { DeleteAllObjects(); }

ExSize CExBitmap::GetSize() const {
  if (m_bitmap.isNull()) return {};
  return {m_bitmap.width(), m_bitmap.height()};
}

// x and y place the copy in this picture and may be negative; sx and sy say where the source
// starts. Without stretch both rectangles have the same size, so nothing is scaled. With it, the
// rest of the source is spread over the target area.
bool CExBitmap::CopyBitmap(const QImage& source, bool stretch, int x, int y, int sx, int sy) {
  if (m_bitmap.isNull() || source.isNull()) return Fail(CDibData::kErrorInvalidHandle);
  const int w = m_bitmap.width(), h = m_bitmap.height();
  // An offset of a full width or height would leave nothing to paint. In 100 columns, x = 30
  // leaves 70, while x = -20 keeps 100 and the painter clips the first 20.
  if (x <= -w || x >= w || y <= -h || y >= h) return Fail(CDibData::kErrorInvalidParameter);
  const int cw = x > 0 ? w - x : w, ch = y > 0 ? h - y : h;
  QImage work = Widened(m_bitmap);
  if (!stretch) {
    Blit(work, QRect(x, y, cw, ch), source, QRect(sx, sy, cw, ch));
  } else {
    const int sw = source.width(), sh = source.height();
    if (sx <= -sw || sx >= sw || sy <= -sh || sy >= sh)
      return Fail(CDibData::kErrorInvalidParameter);
    Blit(work, QRect(x, y, cw, ch), source,
         QRect(sx, sy, sx > 0 ? sw - sx : sw, sy > 0 ? sh - sy : sh));
  }
  m_bitmap = work;
  return true;
}

bool CExBitmap::CopyBitmap(const QImage& source, const ExRect& from, const ExRect& to) {
  if (m_bitmap.isNull() || source.isNull()) return Fail(CDibData::kErrorInvalidHandle);
  QImage work = Widened(m_bitmap);
  if (from == to)
    Blit(work, Q(to), source, QRect(from.left, from.top, to.Width(), to.Height()));
  else
    Blit(work, Q(to), source, Q(from));
  m_bitmap = work;
  return true;
}

bool CExBitmap::CopyBitmap(const QImage* source, bool stretch, int x, int y, int sx, int sy) {
  if (!source) return Fail(CDibData::kErrorInvalidParameter);
  return CopyBitmap(*source, stretch, x, y, sx, sy);
}

bool CExBitmap::CopyBitmap(const QImage* source, const ExRect& from, const ExRect& to) {
  if (!source) return Fail(CDibData::kErrorInvalidParameter);
  return CopyBitmap(*source, from, to);
}

bool CExBitmap::StretchBitmap(int width, int height) {
  if (m_bitmap.isNull()) return Fail(CDibData::kErrorInvalidHandle);
  // Two zeros count as nothing to do: the result is true, with the error code set and the picture
  // unchanged. A single zero is refused below.
  if (width == 0 && height == 0) {
    CDibData::SetLastError(CDibData::kErrorInvalidParameter);
    return true;
  }
  if (width < 1 || height < 1 || width > CDibData::kMaxSide || height > CDibData::kMaxSide)
    return Fail(CDibData::kErrorInvalidParameter);
  QImage out(width, height, QImage::Format_RGB32);
  if (out.isNull()) return Fail(CDibData::kErrorOutOfMemory);
  Blit(out, out.rect(), m_bitmap, m_bitmap.rect());
  m_bitmap = out;
  return true;
}

// dx and dy are changes of size, and negative ones cut off the right or the bottom. The sums are
// made in 64 bits, so a dx near the int limit is refused rather than wrapping.
bool CExBitmap::ExpandBitmap(int dx, int dy, std::uint32_t fill) {
  if (m_bitmap.isNull()) return Fail(CDibData::kErrorInvalidHandle);
  if (dx == 0 && dy == 0) {
    CDibData::SetLastError(CDibData::kErrorInvalidParameter);
    return true;
  }
  const std::int64_t w = std::int64_t{m_bitmap.width()} + dx;
  const std::int64_t h = std::int64_t{m_bitmap.height()} + dy;
  if (w < 1 || h < 1 || w > CDibData::kMaxSide || h > CDibData::kMaxSide)
    return Fail(CDibData::kErrorInvalidParameter);
  QImage out(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
  if (out.isNull()) return Fail(CDibData::kErrorOutOfMemory);
  const int ow = m_bitmap.width(), oh = m_bitmap.height();
  QPainter p(&out);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(0, 0, m_bitmap);
  // The right strip takes the full new height and the lower one only the old width, so the corner
  // is filled once. From 100 x 80 to 120 x 90 that is columns 100 to 119 over 90 rows, then rows
  // 80 to 89 over 100 columns.
  if (out.width() > ow)
    p.fillRect(QRect(ow, 0, out.width() - ow, out.height()), QColor(ToRgb(fill)));
  if (out.height() > oh) p.fillRect(QRect(0, oh, ow, out.height() - oh), QColor(ToRgb(fill)));
  p.end();
  m_bitmap = out;
  return true;
}

bool CExBitmap::Flip(int mode) {
  if (m_bitmap.isNull()) return Fail(CDibData::kErrorInvalidHandle);
  // The result is not checked: the flip goes ahead even when no undo entry could be kept.
  if (m_bAutoUndo) SaveUndo(nullptr);
  // 0 mirrors left to right, 1 top to bottom, and 2 does both, which is a half turn. Larger modes
  // wrap, so 4 acts as 1, and negative ones act as 0.
  const int m = mode < 0 ? 0 : mode % 3;
  QImage work = Widened(m_bitmap);
  m_bitmap = work.mirrored(m != 1, m != 0);
  if (m_bAutoUndo) Backup();
  return true;
}

bool CExBitmap::Rotate(int mode) {
  if (m_bitmap.isNull()) return Fail(CDibData::kErrorInvalidHandle);
  const int r = mode % 3;
  // Flip does its own undo and backup, so the half turn must leave before SaveUndo or it would be
  // recorded twice.
  if (r == 1) return Flip(2);
  if (m_bAutoUndo) SaveUndo(nullptr);
  const QImage src = Widened(m_bitmap);
  const int w = src.width(), h = src.height();
  QImage out(h, w, QImage::Format_RGB32);
  if (out.isNull()) return Fail(CDibData::kErrorOutOfMemory);
  for (int y = 0; y < h; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      // 0 turns clockwise, the rest counterclockwise. In a picture 4 wide and 3 high, pixel (0, 0)
      // goes to (2, 0) clockwise and to (0, 3) counterclockwise.
      if (r == 0)
        out.setPixel(h - 1 - y, x, row[x]);
      else
        out.setPixel(y, w - 1 - x, row[x]);
    }
  }
  m_bitmap = out;
  if (m_bAutoUndo) Backup();
  return true;
}

// Changes exact matches only, ignoring the top byte of each pixel. The picture comes out as RGB32
// even if nothing matched, and undo is left to the caller, as TurnColor does it.
bool CExBitmap::SwapBitmapColor(plat::CDC* /*reference*/, QImage* bitmap, std::uint32_t newColour,
                                std::uint32_t oldColour) {
  if (!bitmap || bitmap->isNull()) return Fail(CDibData::kErrorInvalidHandle);
  QImage work = Widened(*bitmap);
  const QRgb from = ToRgb(oldColour), to = ToRgb(newColour);
  for (int y = 0; y < work.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(work.scanLine(y));
    for (int x = 0; x < work.width(); ++x)
      if ((row[x] | 0xFF000000u) == from) row[x] = to;
  }
  *bitmap = work;
  return true;
}

bool CExBitmap::TurnColor(std::uint32_t from, std::uint32_t to) {
  if (m_bitmap.isNull()) return Fail(CDibData::kErrorInvalidHandle);
  if (m_bAutoUndo) SaveUndo(nullptr);
  const bool ok = SwapBitmapColor(nullptr, &m_bitmap, to, from);
  if (ok && m_bAutoUndo) Backup();
  return ok;
}

bool CExBitmap::DrawTransparentBitmap(plat::CDC* target, std::uint32_t transparent) const {
  if (!target) return Fail(CDibData::kErrorInvalidParameter);
  if (m_bitmap.isNull()) return Fail(CDibData::kErrorInvalidHandle);
  const int w = m_bitmap.width(), h = m_bitmap.height();
  target->DrawImage(0, 0, w, h, w, h, Rgba(m_bitmap, &transparent));
  return true;
}

bool CExBitmap::TransBlt(plat::CDC* target, int x, int y, int width, int height,
                         std::uint32_t transparent) const {
  if (!target) return Fail(CDibData::kErrorInvalidParameter);
  if (m_bitmap.isNull()) return Fail(CDibData::kErrorInvalidHandle);
  // The far edges are summed as double, so x + width cannot overflow an int.
  target->DrawImage(x, y, double(x) + width, double(y) + height, m_bitmap.width(),
                    m_bitmap.height(), Rgba(m_bitmap, &transparent));
  return true;
}

ExSize CExBitmap::Draw(plat::CDC* target, int x, int y, int zoom) const {
  if (!target || m_bitmap.isNull()) return {};
  const int w = m_bitmap.width(), h = m_bitmap.height();
  const std::int64_t z = zoom < 2 ? 1 : zoom;
  const std::int64_t dw = w * z, dh = h * z;
  // A size that does not fit the returned ints is not drawn at all, and the empty result says so.
  // Zoom 3 turns 100 x 50 into 300 x 150; anything below 2 draws at the picture's own size.
  if (dw > INT32_MAX || dh > INT32_MAX) return {};
  target->DrawImage(x, y, double(x) + dw, double(y) + dh, w, h, Rgba(m_bitmap, nullptr));
  return {static_cast<int>(dw), static_cast<int>(dh)};
}

// A null rect clears the whole picture. No undo entry is saved, whatever m_bAutoUndo says.
bool CExBitmap::ClearBitmap(std::uint32_t colour, const ExRect* rect) {
  if (m_bitmap.isNull()) return Fail(CDibData::kErrorInvalidHandle);
  QImage work = Widened(m_bitmap);
  QPainter p(&work);
  p.fillRect(rect ? Q(*rect) : work.rect(), QColor(ToRgb(colour)));
  p.end();
  m_bitmap = work;
  return true;
}

// Saving at another depth also changes the picture in memory: with bits 4 it comes back with at
// most 16 colours. With 0 or the present depth it stays as it is.
bool CExBitmap::SaveDIB(const std::string& path, bool compress, int bits, bool optimise) {
  if (m_bitmap.isNull()) return Fail(CDibData::kErrorInvalidHandle);
  if (path.empty()) return Fail(CDibData::kErrorInvalidParameter);
  if (bits == 0 || bits == m_bitmap.depth()) {
    CDibData dib;
    return dib.SaveDIB(path, &m_bitmap, compress);
  }
  CDibData dib;
  if (!dib.CreateDIB(m_bitmap, false)) return false;
  std::unique_ptr<CDibData> converted(dib.GetConvertedDIB(bits, optimise));
  // Null may simply mean that no conversion was needed, so the DIB is written at the depth it has.
  if (!converted) return dib.SaveDIB(path, nullptr, compress);
  if (!converted->SaveDIB(path, nullptr, compress)) return false;
  // The picture in memory becomes what the file holds.
  CDibData reload;
  const QImage loaded = reload.LoadDIB(path);
  // The file is already written by now, so a failed reload still returns true and the old picture
  // stays.
  if (!loaded.isNull()) m_bitmap = loaded;
  return true;
}

// A picture already held is not replaced; DeleteAllObjects must come first. The loaded depth is
// kept until an edit widens it.
bool CExBitmap::LoadDIB(const std::string& path) {
  if (!m_bitmap.isNull()) return Fail(CDibData::kErrorAlreadyInitialized);
  if (path.empty()) return Fail(CDibData::kErrorInvalidParameter);
  CDibData dib;
  const QImage img = dib.LoadDIB(path);
  if (img.isNull()) return false;
  m_bitmap = img;
  return true;
}

// ---- backup

int CExBitmap::UseBackup(int index) {
  // An index past the end adds one slot only: with 2 slots, index 7 becomes 2, so callers must go
  // on with the returned value. That slot also becomes the current backup.
  if (index < 0) index = 0;
  if (index < GetBackupSize()) {
    if (!m_BackObjArray[std::size_t(index)])
      m_BackObjArray[std::size_t(index)] = std::make_unique<CParBitmap>();
  } else {
    m_BackObjArray.push_back(std::make_unique<CParBitmap>());
    index = GetBackupSize() - 1;
  }
  m_nBackup = index;
  return index;
}

CParBitmap* CExBitmap::CurrentBackup() const {
  if (m_nBackup < 0 || m_nBackup >= GetBackupSize()) return nullptr;
  return m_BackObjArray[std::size_t(m_nBackup)].get();
}

bool CExBitmap::IsBackupValid() const {
  const CParBitmap* slot = CurrentBackup();
  return slot && !slot->m_bitmap.isNull();
}

// Copies just rect into the current slot; outside it the slot keeps its older pixels, or black if
// it is new. A slot of another size is first brought to the picture's size, with fill in the added
// area.
bool CExBitmap::SaveBackup(const ExRect& rect, std::uint32_t fill) {
  if (m_bitmap.isNull()) return Fail(CDibData::kErrorInvalidHandle);
  const int index = UseBackup(m_nBackup);
  CParBitmap& slot = *m_BackObjArray[std::size_t(index)];
  const int w = m_bitmap.width(), h = m_bitmap.height();
  if (slot.m_bitmap.isNull()) {
    slot.m_bitmap = QImage(w, h, QImage::Format_RGB32);
    slot.m_bitmap.fill(Qt::black);
  } else if (slot.m_bitmap.width() != w || slot.m_bitmap.height() != h) {
    CExBitmap resize;
    resize.m_bitmap = slot.m_bitmap;
    if (!resize.ExpandBitmap(w - slot.m_bitmap.width(), h - slot.m_bitmap.height(), fill))
      return false;
    slot.m_bitmap = resize.m_bitmap;
    slot.SetPosRect({}, 0, 0);
  }
  Blit(slot.m_bitmap, Q(rect), m_bitmap, Q(rect));
  slot.SetPosRect(rect, w, h);
  return true;
}

bool CExBitmap::Backup() {
  if (m_bitmap.isNull()) return Fail(CDibData::kErrorInvalidHandle);
  return SaveBackup({0, 0, m_bitmap.width(), m_bitmap.height()}, 0);
}

bool CExBitmap::RestoreBackup(ExRect& rect, bool useGiven) {
  if (!IsBackupValid() || m_bitmap.isNull()) return false;
  const CParBitmap& slot = *CurrentBackup();
  // rect is an output here: the caller learns which area was saved last.
  if (!useGiven) rect = slot.m_rcPos;
  QImage work = Widened(m_bitmap);
  Blit(work, Q(rect), slot.m_bitmap, Q(rect));
  m_bitmap = work;
  return true;
}

void CExBitmap::RemoveBackups() {
  // The emptied slots stay in the list, so the other indices do not move; UseBackup fills them
  // again when needed.
  for (auto& slot : m_BackObjArray)
    if (slot && !slot->m_bitmap.isNull()) slot.reset();
}

// ---- undo and redo

bool CExBitmap::SaveUndoRedo(const ExRect* rect, bool redo) {
  // Without a backup the present picture becomes one, so a first SaveUndo must come before the
  // edit; afterwards the old pixels would be gone.
  if (!IsBackupValid() && !Backup()) return false;
  // Undo takes its pixels from the backup, which shows the state before the edit as long as Backup
  // has not run since. Redo takes them from the picture itself.
  const QImage& source = redo ? m_bitmap : CurrentBackup()->m_bitmap;
  if (source.isNull()) return Fail(CDibData::kErrorInvalidHandle);
  const ExRect whole{0, 0, source.width(), source.height()};
  ExRect r = whole;
  if (rect) {
    if (rect->Width() <= 0 || rect->Height() <= 0) return Fail(CDibData::kErrorInvalidParameter);
    if (rect->Width() <= source.width() && rect->Height() <= source.height()) {
      r.left = std::max(rect->left, 0);
      r.top = std::max(rect->top, 0);
      r.right = std::min(rect->right, source.width());
      r.bottom = std::min(rect->bottom, source.height());
      if (r.Width() <= 0 || r.Height() <= 0) return Fail(CDibData::kErrorInvalidParameter);
    }
    // A rectangle larger than the source (the picture was turned since): the whole source.
  }
  // No entry can be kept without room for one.
  if (m_nUndoLimit < 1) return false;
  auto& list = redo ? m_RedoObjArray : m_UndoObjArray;
  int& count = redo ? m_nRedoCount : m_nUndoCount;
  list.resize(std::size_t(m_nUndoLimit));
  // A full list drops its oldest entry: with a limit of 3 the first is erased, the length goes
  // back to 3, and the new entry takes index 2.
  if (count >= m_nUndoLimit) {
    list.erase(list.begin());
    list.resize(std::size_t(m_nUndoLimit));
    count = m_nUndoLimit - 1;
  }
  auto entry = std::make_unique<CParBitmap>();
  entry->m_bitmap = Widened(source).copy(Q(r));
  if (entry->m_bitmap.isNull()) return Fail(CDibData::kErrorOutOfMemory);
  entry->SetPosRect(r, source.width(), source.height());
  list[std::size_t(count++)] = std::move(entry);
  if (!redo) ++m_nModified;
  return true;
}

bool CExBitmap::SaveUndo(const ExRect* rect) { return SaveUndoRedo(rect, false); }

bool CExBitmap::Restore(bool redo, std::uint32_t fill) {
  auto& list = redo ? m_RedoObjArray : m_UndoObjArray;
  int& count = redo ? m_nRedoCount : m_nUndoCount;
  if (count < 1 || m_bitmap.isNull()) return false;
  std::unique_ptr<CParBitmap> entry = std::move(list[std::size_t(count - 1)]);
  list[std::size_t(count - 1)] = nullptr;
  --count;
  // The opposite list gets the state being left.
  SaveUndoRedo(&entry->m_rcPos, !redo);
  // The entry may come from before a turn or another change of size. Going from 80 x 100 back to
  // 100 x 80 calls ExpandBitmap with 20 and -20.
  if (m_bitmap.width() != entry->m_nWidth || m_bitmap.height() != entry->m_nHeight) {
    if (!ExpandBitmap(entry->m_nWidth - m_bitmap.width(), entry->m_nHeight - m_bitmap.height(),
                      fill))
      return false;
  }
  QImage work = Widened(m_bitmap);
  Blit(work,
       QRect(entry->m_rcPos.left, entry->m_rcPos.top, entry->m_bitmap.width(),
             entry->m_bitmap.height()),
       entry->m_bitmap, entry->m_bitmap.rect());
  m_bitmap = work;
  // A redo adds 1 when SaveUndoRedo stores its undo entry, while storing a redo entry adds
  // nothing, so just the undo takes 1 off here.
  if (!redo) --m_nModified;
  SaveBackup(entry->m_rcPos, fill);
  return true;
}

bool CExBitmap::Undo(std::uint32_t fill) { return Restore(false, fill); }
bool CExBitmap::Redo(std::uint32_t fill) { return Restore(true, fill); }

void CExBitmap::RemoveUndo() {
  for (auto& e : m_UndoObjArray) e.reset();
  m_nUndoCount = 0;
}

void CExBitmap::RemoveRedo() {
  for (auto& e : m_RedoObjArray) e.reset();
  m_nRedoCount = 0;
}

void CExBitmap::SetUndoSize(int n) {
  m_nUndoLimit = n < 1 ? 0 : n;
  auto trim = [this](std::vector<std::unique_ptr<CParBitmap>>& list, int& count) {
    // The oldest entries go first. With 4 entries and a new limit of 2, two are erased, the last
    // two move to 0 and 1, and the count becomes 2. A limit of 0 empties both lists and makes
    // SaveUndoRedo refuse.
    const int drop = std::max(0, count - m_nUndoLimit);
    if (drop > 0) list.erase(list.begin(), list.begin() + drop);
    count -= drop;
    list.resize(std::size_t(m_nUndoLimit));
  };
  trim(m_UndoObjArray, m_nUndoCount);
  trim(m_RedoObjArray, m_nRedoCount);
}

bool CExBitmap::EnableAutoUndo(bool on) {
  // The former setting is returned so that a caller can switch undo off for a while and put it
  // back.
  const bool was = m_bAutoUndo;
  m_bAutoUndo = on;
  return was;
}

// Afterwards LoadDIB accepts a picture again. The undo limit and the auto undo setting stay as
// they were.
void CExBitmap::DeleteAllObjects() {
  RemoveBackups();
  m_BackObjArray.clear();
  RemoveUndo();
  RemoveRedo();
  m_bitmap = QImage();
}
