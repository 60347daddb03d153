#pragma once
// DXF reading and writing of a drawing database. The reader replaces the database's
// content with what a DXF file holds (through dxflib's parser); the writer saves the
// database, or a chosen list of its entities, as an AutoCAD 2000 DXF file.
#include <string>

#include "QuorStd/CIntArray.h"
#include "QuorView/QuorViewExport.h"

class JDatabase;

class QUORVIEW_EXPORT JDatabaseDxf {
 public:
  JDatabaseDxf() = delete;

  // The space flag (JImage::m_nSpaceFlag) the reader gives an entity; the writer puts
  // kPaperSpace entities on paper and every other one (0, as entities made in the
  // suite have it, included) in model space.
  static constexpr int kModelSpace = 1;
  static constexpr int kPaperSpace = 2;

  // Replaces the content of db with the drawing in the DXF file at path (UTF-8). The
  // file is opened and checked before db is touched: a path that cannot be read, a
  // binary or damaged file, or a file in which nothing was recognised gives 0 with a
  // message through the diagnostic hook and leaves db as it was. 1 on success.
  static int ReadDxf(JDatabase& db, const std::string& path);

  // Writes the entities of ids (every entity, in id order, when ids is empty) as an
  // AC1015 DXF file. The database is not changed. The file is written under a temporary
  // name and renamed over path only when every byte reached the disk. 1 when written;
  // 0 when the file could not be created (message box) or a write failed (diagnostic).
  static int SaveDxf(JDatabase& db, const std::string& path, const CIntArray& ids);

  // The number of a DXF version text ("AC1015" → 14); 0 for a text not in the table.
  static int DxfVersionNumber(const std::string& versionText);
};
