#pragma once
// The file side of a grid: its texts as a separated text file (written and read whole,
// quoted where a text holds the separator, a quote or a line break) and the sizes of
// its lines kept by name in the library's settings file. The grid gathers the texts
// and sizes and applies what is read; this part only knows the files.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QuorGrid/CTableParam.h"
#include "QuorGrid/QuorGridExport.h"

class CDataFile;

class QUORGRID_EXPORT CGridTextFile {
 public:
  // Writes nRows lines of nCols texts each; false (with a message) when it cannot.
  using CellText = std::function<std::string(int nRow, int nCol)>;
  static bool Write(const std::string& path, const std::string& sep, int nRows, int nCols, const CellText& text);
  // Reads the whole file into texts before anything else changes; false (with a
  // message) when it cannot be read.
  static bool Read(const std::string& path, const std::string& sep, CTableParam& texts);

  // The library's settings file, opened for the sizes of lines kept there by name
  // (name + "_COL" for columns, "_ROW" for rows), in pixels.
  class SizeStore {
   public:
    SizeStore();
    ~SizeStore();
    SizeStore(const SizeStore&) = delete;
    SizeStore& operator=(const SizeStore&) = delete;
    void Store(const std::string& name, bool bCols, const std::vector<int>& sizes);
    // False when none are stored. A damaged value (not a number, negative, huge) is -1.
    bool Read(const std::string& name, bool bCols, std::vector<int>& sizes) const;
    void Forget(const std::string& name, bool bCols);

   private:
    std::unique_ptr<CDataFile> m_file;
  };
};
