#pragma once
// The data behind the word-processor handles, shared by the files that edit it.
#include <memory>
#include <string>
#include <vector>

#include "OfficePackage.h"
#include "platform/OfficeWord.h"

namespace plat::office {
namespace wd {

struct PicData {
  std::vector<uint8_t> bytes;
  std::string kind;
  double width = 0, height = 0;  // points
};
struct RunData {
  std::string text;
  WordFont font;
  std::shared_ptr<PicData> pic;
};
struct ParaData {
  int align = wdAlignParagraphLeft;
  std::vector<RunData> runs;
  std::weak_ptr<DocData> doc;
};
struct CellData {
  std::vector<std::shared_ptr<ParaData>> paras;
  int r1 = 0, c1 = 0, r2 = 0, c2 = 0;  // merged area (1-based), 0 when none
};
struct TableData {
  int rows = 0, cols = 0;
  std::vector<CellData> cells;  // row-major
  std::vector<double> widths;   // points
  bool borders = true;
  std::weak_ptr<DocData> doc;
  CellData& At(int r, int c) { return cells[static_cast<size_t>((r - 1) * cols + (c - 1))]; }
  const CellData& At(int r, int c) const {
    return cells[static_cast<size_t>((r - 1) * cols + (c - 1))];
  }
};
struct Block {
  std::shared_ptr<ParaData> para;
  std::shared_ptr<TableData> table;
};
struct DocData : PackageData {
  std::weak_ptr<AppData> app;
  std::vector<Block> body;
};
struct AppData : PackageApp {
  std::vector<std::shared_ptr<DocData>> docs;
  bool visible = false, quit = false;
  int newCount = 0;
};

}  // namespace wd

}  // namespace plat::office
