/*
 * Saves and loads grid text as separated files, and keeps row and column sizes in the settings
 * file. Text passes through a CTableParam in both directions, and failures there are shown in a
 * message box as well as returned. Sizes go through SizeStore, which uses one section with a
 * separate key per name and direction, for example List_COL and List_ROW.
 */
#include "QuorGrid/grid/CGridTextFile.h"

#include <cmath>

#include "QuorGrid/CTableGlobeInfo.h"
#include "QuorStd/CDataFile.h"
#include "QuorStd/CDoubleArray.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"

namespace {

constexpr const char* kSizeSection = "TABLESIZE";

void Report(const char* text) { plat::Ui().MessageBox(text, "Quorvid", plat::MB_OK | plat::MB_ICONERROR); }

std::string SizeKey(const std::string& name, bool bCols) { return name + (bCols ? "_COL" : "_ROW"); }

int StoredPixels(double d) {
  // Checked before the cast, since converting a double outside the int range is undefined.
  // Rejected values become -1 and keep their place, so later sizes still match their lines; 20.7
  // becomes 20.
  if (!std::isfinite(d) || d < 0.0 || d > 1.0e6) return -1;
  return static_cast<int>(d);
}

}  // namespace

bool CGridTextFile::Write(const std::string& path, const std::string& sep, int nRows, int nCols,
                          const CellText& text) {
  // The table's text form does the quoting, so the file reads back with Read or as a
  // table text file alike.
  CTableParam texts;
  // A negative count cast to size_t would ask for a huge reserve, hence the lower limit of 0.
  texts.Vector().reserve(static_cast<size_t>(std::max(nRows, 0)));
  for (int r = 0; r < nRows; ++r) {
    RowCell row;
    row.Vector().reserve(static_cast<size_t>(std::max(nCols, 0)));
    for (int c = 0; c < nCols; ++c) row.Vector().emplace_back(text(r, c));
    texts.Vector().push_back(std::move(row));
  }
  if (path.empty() || sep.empty() || !texts.SaveTxtFile(path, sep)) {
    Report("Unable to save grid list");
    return false;
  }
  return true;
}

bool CGridTextFile::Read(const std::string& path, const std::string& sep, CTableParam& texts) {
  std::string bytes;
  // The bytes read here serve only to show that the file can be read; LoadTxtFile opens the path
  // again. On failure texts is left as it was.
  if (path.empty() || sep.empty() || !plat::ReadWholeFile(path, bytes)) {
    Report("Unable to load grid data");
    return false;
  }
  texts.LoadTxtFile(path, sep);
  return true;
}

CGridTextFile::SizeStore::SizeStore() : m_file(std::make_unique<CDataFile>(TableGlobeInfo()->GetSettFile())) {}

// Defined here, where CDataFile is a complete type, as std::unique_ptr needs that to delete it.
CGridTextFile::SizeStore::~SizeStore() = default;

void CGridTextFile::SizeStore::Store(const std::string& name, bool bCols, const std::vector<int>& sizes) {
  CDoubleArray values;
  for (int s : sizes) values.push_back(s);
  m_file->SetData(kSizeSection, SizeKey(name, bCols), values.GetDataToString(":"));
}

bool CGridTextFile::SizeStore::Read(const std::string& name, bool bCols, std::vector<int>& sizes) const {
  const std::string text = m_file->GetData(kSizeSection, SizeKey(name, bCols), "");
  // A missing key and an empty value both mean nothing is stored, and sizes then keeps its former
  // content.
  if (text.empty()) return false;
  CDoubleArray values;
  values.SetDataByString(text, ":");
  sizes.clear();
  for (size_t i = 0; i < values.size(); ++i) sizes.push_back(StoredPixels(values[i]));
  return true;
}

void CGridTextFile::SizeStore::Forget(const std::string& name, bool bCols) {
  m_file->delKeyParam(kSizeSection, SizeKey(name, bCols));
}
