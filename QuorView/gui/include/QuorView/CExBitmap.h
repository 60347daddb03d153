#pragma once
// The editable bitmap: copy, stretch, grow or crop, flip, rotate, recolour, clear and
// draw a picture (leaving a transparent colour out), save and load it as a BMP at a
// chosen depth, with a full backup copy and bounded undo and redo lists of
// rectangular snapshots. The picture is a QImage; drawing goes to the drawing device.
//
// Failures answer false (or an empty size) and leave the picture as it was; the reason
// is the thread's last-error code (CDibData::GetLastError): 6 no picture, 87 bad
// parameter.
#include <QImage>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "QuorView/QuorViewExport.h"

namespace plat {
class CDC;
}

// A rectangle with exclusive right and bottom edges.
struct ExRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const ExRect&) const = default;
};

struct ExSize {
  int cx = 0, cy = 0;
  bool operator==(const ExSize&) const = default;
};

// One snapshot: a piece of a picture, where it was and how large the picture was.
class QUORVIEW_EXPORT CParBitmap {
 public:
  QImage m_bitmap;
  ExRect m_rcPos;
  int m_nWidth = 0, m_nHeight = 0;
  void SetPosRect(const ExRect& rc, int width, int height) {
    m_rcPos = rc;
    m_nWidth = width;
    m_nHeight = height;
  }
};

class QUORVIEW_EXPORT CExBitmap {
 public:
  CExBitmap();
  virtual ~CExBitmap();
  CExBitmap(const CExBitmap&) = delete;
  CExBitmap& operator=(const CExBitmap&) = delete;

  // The picture itself.
  const QImage& GetBitmap() const { return m_bitmap; }
  void SetBitmap(const QImage& image) { m_bitmap = image; }
  bool HasBitmap() const { return !m_bitmap.isNull(); }

  // Copies source into this picture at (x, y), from (sx, sy) of the source; stretch
  // fills the rest of this picture from the rest of the source.
  bool CopyBitmap(const QImage& source, bool stretch, int x, int y, int sx = 0, int sy = 0);
  // Copies a source rectangle into a rectangle of this picture (stretched when sizes differ).
  bool CopyBitmap(const QImage& source, const ExRect& from, const ExRect& to);

  // The pointer forms; a null source is a bad parameter.
  bool CopyBitmap(const QImage* source, bool stretch, int x, int y, int sx = 0, int sy = 0);
  bool CopyBitmap(const QImage* source, const ExRect& from, const ExRect& to);

  virtual bool StretchBitmap(int width, int height);
  // Grows (or crops, negative) at the right and bottom; new area gets fill (0x00BBGGRR).
  virtual bool ExpandBitmap(int dx, int dy, std::uint32_t fill);
  // 0 left to right, 1 top to bottom, 2 both (mode mod 3, negative as 0).
  bool Flip(int mode);
  virtual bool FlipHorizontal() { return Flip(0); }
  virtual bool FlipVertical() { return Flip(1); }
  // Remainder 0 a quarter clockwise, 1 a half turn, else a quarter counter-clockwise.
  virtual bool Rotate(int mode);
  // Every pixel of colour from becomes colour to.
  bool TurnColor(std::uint32_t from, std::uint32_t to);
  static bool SwapBitmapColor(plat::CDC* reference, QImage* bitmap, std::uint32_t newColour,
                              std::uint32_t oldColour);
  // Draws at (0, 0) leaving out every pixel of the transparent colour. The picture
  // itself is never changed, so it can be drawn again with another colour left out.
  bool DrawTransparentBitmap(plat::CDC* target, std::uint32_t transparent) const;
  // The same stretched into a rectangle.
  bool TransBlt(plat::CDC* target, int x, int y, int width, int height,
                std::uint32_t transparent) const;
  // Draws at (x, y), enlarged zoom times for a zoom of 2 or more; the size drawn.
  ExSize Draw(plat::CDC* target, int x, int y, int zoom) const;
  bool ClearBitmap(std::uint32_t colour, const ExRect* rect = nullptr);
  ExSize GetSize() const;

  // BMP files: bits 0 keeps the depth; another depth is written converted (optimise:
  // an optimal palette) and the picture becomes what was written.
  bool SaveDIB(const std::string& path, bool compress = false, int bits = 0, bool optimise = true);
  // Only into an object without a picture.
  bool LoadDIB(const std::string& path);

  // The full backup copy.
  bool Backup();
  bool IsBackupValid() const;
  int UseBackup(int index);
  // useGiven: copy rect back; otherwise the rectangle the backup recorded (returned in rect).
  bool RestoreBackup(ExRect& rect, bool useGiven);
  void RemoveBackups();
  int GetBackupSize() const { return static_cast<int>(m_BackObjArray.size()); }

  // Undo and redo of rectangular snapshots; rect null means the whole picture.
  bool SaveUndo(const ExRect* rect = nullptr);
  bool Undo(std::uint32_t fill = 0);
  bool Redo(std::uint32_t fill = 0);
  void RemoveUndo();
  void RemoveRedo();
  void SetUndoSize(int n);
  int GetUndoSize() const { return m_nUndoCount; }
  int GetRedoSize() const { return m_nRedoCount; }
  int GetUndoLimit() const { return m_nUndoLimit; }
  bool EnableAutoUndo(bool on);
  bool IsModified() const { return m_nModified > 0; }

  void DeleteAllObjects();

 private:
  bool SaveUndoRedo(const ExRect* rect, bool redo);
  bool SaveBackup(const ExRect& rect, std::uint32_t fill);
  bool Restore(bool redo, std::uint32_t fill);
  CParBitmap* CurrentBackup() const;

  QImage m_bitmap;
  std::vector<std::unique_ptr<CParBitmap>> m_UndoObjArray, m_RedoObjArray, m_BackObjArray;
  int m_nUndoLimit = 10;
  int m_nUndoCount = 0, m_nRedoCount = 0;
  int m_nBackup = 0;
  int m_nModified = 0;
  bool m_bAutoUndo = false;
};
