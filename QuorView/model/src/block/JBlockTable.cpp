/*
 * Keeps a named group of nested images with a base point, and carries it through copying, archive
 * storage and a short text form. The archive form holds the nested images, which may themselves be
 * of this type, so reading can recurse; a per-thread counter bounds that recursion. The text form
 * leaves the nested images out. RxInit hands JDatabase the type's name together with a factory for
 * it.
 */
#include "QuorView/JBlockTable.h"

#include <cstdint>

#include "EntityText.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/ArchiveText.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JEntityType.h"
#include "platform/Archive.h"
#include "platform/UiHooks.h"

PLAT_IMPLEMENT_SERIAL(JBlockTable, JImage, 1)

namespace {
// Definitions read inside definitions: a hostile file could nest them until the stack
// runs out.
thread_local int g_readDepth = 0;

// Counts one level for as long as it lives. The destructor takes the level back on an early return
// or an exception too, so a failed read cannot shorten the depth left for the next one.
struct ReadDepth {
  ReadDepth() { ++g_readDepth; }
  ~ReadDepth() { --g_readDepth; }
  ReadDepth(const ReadDepth&) = delete;
  ReadDepth& operator=(const ReadDepth&) = delete;
};

JImage* NewBlockTable() { return new JBlockTable; }
}  // namespace

JBlockTable::JBlockTable() = default;

JBlockTable::JBlockTable(const JBlockTable& other) : JImage(other) {
  m_nCurrent = other.m_nCurrent;
  m_images = other.m_images;
  m_ptBase = other.m_ptBase;
  m_sBlockName = other.m_sBlockName;
  m_sExtra = other.m_sExtra;
  m_byteData = other.m_byteData;
}

JBlockTable::~JBlockTable() = default;

JBlockTable& JBlockTable::operator=(const JBlockTable& other) {
  if (this == &other) return *this;
  JImage::operator=(other);
  m_images = other.m_images;
  m_nCurrent = other.m_nCurrent;
  m_ptBase = other.m_ptBase;
  m_sBlockName = other.m_sBlockName;
  m_sExtra = other.m_sExtra;
  m_byteData = other.m_byteData;
  return *this;
}

void JBlockTable::RxInit() { JDatabase::newJImageRxClass(desc(), &NewBlockTable); }

JImage* JBlockTable::clone() const { return new JBlockTable(*this); }

std::string JBlockTable::IsA() const { return desc(); }

// Fields are read in exactly the order they are stored. On a 0 the members read so far keep their
// new values.
int JBlockTable::ESerialize(plat::CArchive& ar) {
  if (!JImage::ESerialize(ar)) return 0;
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(1);
    m_ptBase.ESerialize(ar);
    if (!m_images.ESerialize(ar, m_pDatabase)) return 0;
    ar << static_cast<int32_t>(m_nCurrent);
    quorview::WriteArchiveText(ar, m_sBlockName);
    quorview::WriteArchiveText(ar, m_sExtra);
    CStringOpr::ESerialize(ar, m_byteData);
    return 1;
  }
  int32_t version = 0;
  ar >> version;
  if (version < 0 || version > 1) return 0;
  if (!m_ptBase.ESerialize(ar)) return 0;
  // Tested before the level is counted: with a limit of 3, depths 0, 1 and 2 go on and a fourth
  // nested read stops.
  if (g_readDepth >= kMaxNesting) {
    plat::Ui().Diagnostic("块定义嵌套过深，读取中止");
    return 0;
  }
  {
    ReadDepth depth;
    if (!m_images.ESerialize(ar, m_pDatabase)) return 0;
  }
  int32_t current = 1;
  ar >> current;
  m_nCurrent = current;
  m_sBlockName = quorview::ReadArchiveText(ar);
  m_sExtra = quorview::ReadArchiveText(ar);
  // Version 0 records end before the byte data, so m_byteData then stays as it was.
  if (version >= 1 && !CStringOpr::ESerialize(ar, m_byteData)) return 0;
  return 1;
}

std::string JBlockTable::GetDataToString() {
  return desc() + "=|=" + quorblock::Pt(m_ptBase) + "=|=" + m_sBlockName +
         "=|=" + quorblock::Num(m_nSelectColor);
}

// Missing trailing fields leave their members alone: three items set the base point and name but
// not the colour. The first item, the type name, is not checked.
int JBlockTable::SetDataByString(const std::string& text) {
  std::vector<std::string> items;
  if (!CStringOpr::SpliteStrToAry(text, "=|=", items)) return 0;
  if (items.size() > 1) m_ptBase.SetDataByString(items[1], ",");
  if (items.size() > 2) m_sBlockName = items[2];
  if (items.size() > 3) m_nSelectColor = quorblock::ToInt(items[3]);
  return 1;
}

void JBlockTable::MoveTo(const JRect&) {}

void JBlockTable::MoveHandleTo(int, JPoint3d) {}

namespace {

const JEntityType g_blockTableEntityType(JBlockTable::desc(), &JBlockTable::RxInit);

}  // namespace

void JBlockTable::SetDatabase(JDatabase* db) {
  JImage::SetDatabase(db);
  // Empty slots are skipped.
  for (JImage* e : m_images)
    if (e) e->SetDatabase(db);
}
