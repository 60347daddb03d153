// Drawing previews: the host module that makes them, as plug-ins load and call it, the
// picture it draws, and the thumbnail section the drawing file keeps it in.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcRxDynamicLinker.h"
#include "cadhost/CadHost.h"
#include "cadhost/DrawingPreview.h"
#include "platform/Modules.h"

namespace {

using cadhost::Host;
using PreviewFn = Acad::ErrorStatus (*)(AcDbDatabase*, const void*);

void AddColouredLine(AcDbDatabase* db, const AcGePoint3d& a, const AcGePoint3d& b, int colour) {
  auto* line = new AcDbLine(a, b);
  line->setDatabaseDefaults(db);
  line->setColorIndex(static_cast<uint16_t>(colour));
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(ms->appendAcDbEntity(line), Acad::eOk);
  ms->close();
  line->close();
}

// The preview function as the plug-ins find it: load the module by its plug-in name,
// take its handle and look the function up.
PreviewFn FindPreview(const char* module) {
  if (!acrxLoadModule(module, false, false)) return nullptr;
  plat::HMODULE h = plat::GetModuleHandle(module);
  if (!h) return nullptr;
  return reinterpret_cast<PreviewFn>(plat::GetProcAddress(h, "acdbMakeDrawingPreview"));
}

struct Picture {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgb;
  bool Is(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
    const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
    return p[0] == r && p[1] == g && p[2] == b;
  }
  int Count(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
    int n = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) n += Is(x, y, r, g, b);
    return n;
  }
};

TEST(DrawingPreviewTest, PlugInsLoadTheHostModuleAndFindThePreviewFunctionByName) {
  for (const char* name : {"AcBlock.arx", "AcBlock.crx"}) {
    SCOPED_TRACE(name);
    Host host;
    EXPECT_EQ(plat::GetModuleHandle(name), nullptr) << "not loaded before it is asked for";
    PreviewFn make = FindPreview(name);
    ASSERT_NE(make, nullptr) << (host.Messages().empty() ? "" : host.Messages().back());
    EXPECT_TRUE(host.Linker().isLoaded(name));
    EXPECT_EQ(make(nullptr, nullptr), Acad::eInvalidInput);

    AcDbDatabase db;
    AddColouredLine(&db, AcGePoint3d(512000, 4012000, 0), AcGePoint3d(512400, 4012300, 0), 1);
    ASSERT_TRUE(db.thumbnailDib().empty());
    ASSERT_EQ(make(&db, nullptr), Acad::eOk);
    EXPECT_FALSE(db.thumbnailDib().empty());
    // The module can go again; the drawing keeps its picture.
    EXPECT_TRUE(acrxUnloadModule(name));
    EXPECT_EQ(plat::GetModuleHandle(name), nullptr);
    EXPECT_FALSE(db.thumbnailDib().empty());
  }
}

TEST(DrawingPreviewTest, ThePictureShowsTheDrawingFittedIntoIt) {
  // The same drawing far from the origin and at it gives the same picture.
  std::string pictures[2];
  const AcGeVector3d offsets[2] = {AcGeVector3d(512000, 4012000, 0), AcGeVector3d(0, 0, 0)};
  for (int i = 0; i < 2; ++i) {
    Host host;
    AcDbDatabase db;
    const AcGeVector3d o = offsets[i];
    // A red diagonal across the drawing's extents and a green edge along the bottom.
    AddColouredLine(&db, AcGePoint3d(0, 0, 0) + o, AcGePoint3d(400, 300, 0) + o, 1);
    AddColouredLine(&db, AcGePoint3d(0, 0, 0) + o, AcGePoint3d(400, 0, 0) + o, 3);
    pictures[i] = cadhost::DrawPreviewDib(&db);
    Picture p;
    ASSERT_TRUE(cadhost::ReadPreviewDib(pictures[i], p.w, p.h, p.rgb));
    ASSERT_EQ(p.w, cadhost::kPreviewWidth);
    ASSERT_EQ(p.h, cadhost::kPreviewHeight);
    // The ground is white, the lines take their colours, and the picture's middle lies
    // on the diagonal.
    EXPECT_GT(p.Count(255, 255, 255), p.w * p.h * 9 / 10);
    EXPECT_GT(p.Count(255, 0, 0), p.w / 2);
    EXPECT_GT(p.Count(0, 255, 0), p.w / 2);
    bool redAtMiddle = false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) redAtMiddle = redAtMiddle || p.Is(p.w / 2 + dx, p.h / 2 + dy, 255, 0, 0);
    EXPECT_TRUE(redAtMiddle);
    // The bottom edge is drawn low in the picture, and nothing is drawn in the top left.
    int greenRow = -1;
    for (int y = 0; y < p.h; ++y)
      if (p.Is(p.w / 2, y, 0, 255, 0)) greenRow = y;
    EXPECT_GT(greenRow, p.h * 3 / 4);
    EXPECT_TRUE(p.Is(5, 5, 255, 255, 255));
  }
  EXPECT_EQ(pictures[0], pictures[1]);

  Host host;
  AcDbDatabase empty;
  Picture blank;
  ASSERT_TRUE(cadhost::ReadPreviewDib(cadhost::DrawPreviewDib(&empty), blank.w, blank.h, blank.rgb));
  EXPECT_EQ(blank.Count(255, 255, 255), blank.w * blank.h);
  EXPECT_TRUE(cadhost::DrawPreviewDib(nullptr).empty());
  EXPECT_TRUE(cadhost::DrawPreviewDib(&empty, 0, 10).empty());
}

TEST(DrawingPreviewTest, TheDrawingFileKeepsThePictureInItsThumbnailSection) {
  Host host;
  AcDbDatabase db;
  AddColouredLine(&db, AcGePoint3d(512000, 4012000, 0), AcGePoint3d(512400, 4012300, 0), 5);
  PreviewFn make = FindPreview("AcBlock.arx");
  ASSERT_NE(make, nullptr);
  ASSERT_EQ(make(&db, nullptr), Acad::eOk);
  const std::string dir = quortest::FreshDir("preview");
  const std::string path = dir + "/plan.dxf";
  ASSERT_EQ(db.dxfOut(path.c_str()), Acad::eOk);

  // Read the section by hand: its byte count, then the bytes as hex chunks.
  std::ifstream in(path);
  std::string code, value, bytes;
  long declared = -1;
  bool inSection = false;
  while (std::getline(in, code) && std::getline(in, value)) {
    code.erase(0, code.find_first_not_of(' '));
    if (!value.empty() && value.back() == '\r') value.pop_back();
    if (code == "2" && value == "THUMBNAILIMAGE") inSection = true;
    else if (inSection && code == "0") break;
    else if (inSection && code == "90") declared = std::stol(value);
    else if (inSection && code == "310")
      for (std::size_t i = 0; i + 1 < value.size(); i += 2) bytes += static_cast<char>(std::stoi(value.substr(i, 2), nullptr, 16));
  }
  ASSERT_TRUE(inSection);
  EXPECT_EQ(declared, static_cast<long>(bytes.size()));
  EXPECT_EQ(bytes, db.thumbnailDib());

  // The host reads it back, and the peer reader takes the file with it.
  AcDbDatabase back(false);
  ASSERT_EQ(back.readDxfFile(path.c_str()), Acad::eOk);
  EXPECT_EQ(back.thumbnailDib(), db.thumbnailDib());
  std::string out;
  ASSERT_EQ(quortest::RunPython("import sys, ezdxf\nprint(len(ezdxf.readfile(sys.argv[1]).modelspace()))\n", {path},
                                out),
            0)
      << out;
  EXPECT_EQ(out, "1\n");
}

TEST(DrawingPreviewTest, ADamagedThumbnailIsDroppedAndTheDrawingStillReads) {
  Host host;
  AcDbDatabase db;
  AddColouredLine(&db, AcGePoint3d(512000, 4012000, 0), AcGePoint3d(512010, 4012000, 0), 1);
  db.setThumbnailDib(cadhost::DrawPreviewDib(&db, 8, 8));
  const std::string dir = quortest::FreshDir("preview");
  ASSERT_EQ(db.dxfOut((dir + "/good.dxf").c_str()), Acad::eOk);
  std::ifstream in(dir + "/good.dxf");
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string good = ss.str();
  const std::size_t section = good.find("THUMBNAILIMAGE");
  ASSERT_NE(section, std::string::npos);
  const std::size_t at = good.find("\n310\n", section);
  ASSERT_NE(at, std::string::npos);

  struct Damage {
    const char* what;
    std::string text;
  } cases[] = {
      {"a byte that is not hex", good.substr(0, at + 5) + "ZZ" + good.substr(at + 7)},
      {"a count that does not match", [&] {
         std::string t = good;
         const std::size_t c = t.find("\n 90\n", section);
         const std::size_t end = t.find('\n', c + 5);
         return t.substr(0, c + 5) + "12" + t.substr(end);
       }()},
      {"an odd number of digits", good.substr(0, at + 5) + "A" + good.substr(at + 5)},
  };
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.what);
    const std::string path = dir + "/damaged.dxf";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << d.text;
    AcDbDatabase back(false);
    ASSERT_EQ(back.readDxfFile(path.c_str()), Acad::eOk);
    EXPECT_TRUE(back.thumbnailDib().empty());
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, back.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(ms->entityIds().size(), 1u);
    ms->close();
  }
}

}  // namespace
