#pragma once
// Small picture files for the image and material tests, and a saved drawing opened as
// a document of a host of the test's own.
#include <cstdint>
#include <memory>
#include <string>

#include "QuorTestUtil.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/CadHost.h"

namespace cadstdtest {

// A w by h 24-bit bitmap whose pixels follow the seed, so two seeds give two contents.
inline void WriteBmp(const std::string& path, int w, int h, uint8_t seed) {
  const int row = (w * 3 + 3) / 4 * 4;
  std::string b(54 + static_cast<size_t>(row) * h, '\0');
  auto le32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  b[0] = 'B', b[1] = 'M';
  le32(2, static_cast<uint32_t>(b.size()));
  le32(10, 54);
  le32(14, 40);
  le32(18, static_cast<uint32_t>(w));
  le32(22, static_cast<uint32_t>(h));
  b[26] = 1, b[28] = 24;
  le32(34, static_cast<uint32_t>(row * h));
  for (size_t i = 54; i < b.size(); ++i) b[i] = static_cast<char>(seed + i * 7);
  quortest::WriteFile(path, b);
}

// A host of the test's own with one saved drawing open as its current document; the
// working database of before comes back when it goes.
class SavedDocument {
 public:
  explicit SavedDocument(const std::string& path)
      : m_before(acdbHostApplicationServices()->workingDatabase()) {
    m_host = std::make_unique<cadhost::Host>();
    AcDbDatabase side(true, true);
    EXPECT_EQ(side.dxfOut(path.c_str()), Acad::eOk);
    EXPECT_EQ(acDocManager->appContextOpenDocument(path.c_str()), Acad::eOk);
    AcApDocument* doc = acDocManager->curDocument();
    m_db = doc ? doc->database() : nullptr;
  }
  ~SavedDocument() {
    m_host.reset();
    acdbHostApplicationServices()->setWorkingDatabase(m_before);
  }
  AcDbDatabase* db() const { return m_db; }
  cadhost::Host& host() { return *m_host; }

 private:
  AcDbDatabase* m_before;
  std::unique_ptr<cadhost::Host> m_host;
  AcDbDatabase* m_db = nullptr;
};

}  // namespace cadstdtest
