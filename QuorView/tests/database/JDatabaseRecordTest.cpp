/*
 * Checks the database record byte by byte in memory, without file header or zip. StoreDatabase and
 * LoadDatabase turn a database into a string and back, and the tests cut, patch or reorder that
 * string to imitate older versions, unknown versions and damaged data. Expected layouts are
 * spelled out from single words and strings, so a changed field order fails even where a round
 * trip would still succeed.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "EntityRecordBytes.h"
#include "QuorArchiveTest.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JLine.h"
#include "QuorView/JText.h"

using quortest::Bytes;
using quortest::Le32;

namespace {

using quortest::Wide;

std::string StoreDatabase(JDatabase& db) {
  plat::CMemFile file;
  plat::CArchive ar(&file, plat::CArchive::store);
  EXPECT_EQ(db.ESerialize(ar, 0), 1);
  ar.Close();
  return file.ToString();
}

// ESerialize's answer; the archive's own exception (data ending early) counts as -1.
int LoadDatabase(JDatabase& db, const std::string& bytes, int headerOnly = 0, uint64_t* left = nullptr) {
  plat::CMemFile file(bytes.data(), bytes.size());
  plat::CArchive ar(&file, plat::CArchive::load);
  try {
    const int r = db.ESerialize(ar, headerOnly);
    // Reached only when ESerialize returns; after an exception the caller's value stays as it was.
    // Callers preset it to 1, so a final 0 proves that the record was read to its end.
    if (left) *left = ar.BytesLeft();
    return r;
  } catch (const plat::CArchiveException&) {
    return -1;
  }
}

template <class T>
std::string StoreList(T& list) {
  plat::CMemFile file;
  plat::CArchive ar(&file, plat::CArchive::store);
  EXPECT_EQ(list.ESerialize(ar), 1);
  ar.Close();
  return file.ToString();
}

JMaterial Brick() {
  JMaterial m;
  m.m_sName = "BRICK";
  m.m_Ambient = JGLColor(0.5f, 0.25f, 0.125f, 1);
  m.m_Diffuse = JGLColor(0.75f, 0.5f, 0.25f, 0.5f);
  m.m_fDiffuseCoeff = 0.5f;
  m.m_fShininess = 12.5f;
  m.m_nIllum = 2;
  m.m_fRefraction = 1.5f;
  m.m_fOpacity = 0.75f;
  m.m_Transmission = JGLColor(0.1f, 0.2f, 0.3f, 1);
  m.m_Texture[1].m_sFileName = "brick.png";
  // The data ends in a zero byte, so storing it as a zero-terminated string would lose that byte.
  m.m_Texture[1].m_aData = {0x89, 'P', 'N', 'G', 0};
  return m;
}

JDatabase FilledDatabase() {
  JDatabase db;
  db.m_sGUID = "GUID-1";
  db.m_nHeaderA = 7;
  db.m_nHeaderB = 9;
  db.m_sVersion = "3=2026-03-05 14:07:09=note";
  db.AddImgToDb(new JLine(JPoint3d(0, 0, 0), JPoint3d(10, 0, 0), "WALL"));
  db.AddImgToDb(new JText(JPoint3d(1, 2, 0), "标注", 1, 1, "S1", 2.5, 0.8));
  db.m_LayerArray.push_back(JLayer("WALL", "墙", 1));
  db.m_LayerArray.push_back(JLayer("AXIS", "轴线", 5));
  db.m_FontArray.push_back(JFont("S1", "Standard", "txt.shx", "hztxt.shx", 2.5, 0.7));
  db.m_MaterialArray.push_back(Brick());
  return db;
}

}  // namespace

TEST(JDatabaseRecord, ResetDatabaseRecordLayout) {
  JDatabase db;
  db.m_sGUID = "ABC";
  const std::string bytes = StoreDatabase(db);
  const std::string head = Le32(5) + Wide("ABC") + Le32(0) + Wide("1") + Le32(0);
  EXPECT_EQ(bytes.substr(0, head.size()), head);
  JMaterialArray noMaterials;
  JXRefArray noRefs;
  // Each empty list is a version and a count, both 0, which gives 16 zero bytes at the very end of
  // the record.
  const std::string tail = StoreList(noMaterials) + StoreList(noRefs);
  EXPECT_EQ(tail, Le32(0) + Le32(0) + Le32(0) + Le32(0));
  EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);

  JDatabase back;
  uint64_t left = 1;
  ASSERT_EQ(LoadDatabase(back, bytes, 0, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(back.m_sGUID, "ABC");
  EXPECT_EQ(back.m_nHeaderB, 0);
  // Storing again must give identical bytes, which also covers fields that have no check of their
  // own here.
  EXPECT_EQ(StoreDatabase(back), bytes);
}

TEST(JDatabaseRecord, EntitiesLayersAndMaterialRoundTrip) {
  JDatabase db = FilledDatabase();
  const std::string bytes = StoreDatabase(db);
  JDatabase back;
  // A display setting of the caller, not part of the drawing; reading must not reset it when the
  // list is replaced.
  back.m_ImageArray.m_bShowProgress = 1;
  ASSERT_EQ(LoadDatabase(back, bytes), 1);
  EXPECT_EQ(back.m_ImageArray.m_bShowProgress, 1);  // survives the read
  EXPECT_EQ(back.m_sGUID, "GUID-1");
  EXPECT_EQ(back.m_nHeaderA, 7);
  EXPECT_EQ(back.m_nHeaderB, 9);
  EXPECT_EQ(back.m_sVersion, "3=2026-03-05 14:07:09=note");
  ASSERT_EQ(back.m_ImageArray.GetSize(), 2);
  EXPECT_EQ(back.m_ImageArray[0]->IsA(), "LINE");
  EXPECT_EQ(back.m_ImageArray[1]->IsA(), "TEXT");
  EXPECT_EQ(static_cast<JText*>(back.m_ImageArray[1])->m_sText, "标注");
  EXPECT_EQ(back.m_ImageArray[1]->GetDatabase(), &back);
  ASSERT_EQ(back.m_LayerArray.size(), 2u);
  EXPECT_EQ(back.m_LayerArray[1].Name, "轴线");
  EXPECT_EQ(back.m_LayerArray[1].Color, 5);
  ASSERT_EQ(back.m_FontArray.size(), 1u);
  EXPECT_EQ(back.m_FontArray[0].TextTag, "S1");
  ASSERT_EQ(back.m_MaterialArray.size(), 1u);
  const JMaterial& m = back.m_MaterialArray[0];
  EXPECT_TRUE(m == Brick());
  EXPECT_EQ(m.m_Diffuse.m_fAlpha, 0.5f);
  EXPECT_EQ(m.m_Transmission, JGLColor(0.1f, 0.2f, 0.3f, 1));
  // One file name for each of the seven texture slots, kept in step with m_Texture.
  ASSERT_EQ(m.m_saTexture.size(), 7u);
  EXPECT_EQ(m.m_saTexture[1], "brick.png");
  EXPECT_EQ(StoreDatabase(back), bytes);
}

TEST(JDatabaseRecord, MaterialRecordFieldOrder) {
  JMaterial m;
  const std::string bytes = quortest::StoreRecord(m);
  auto f32 = [](float v) {
    std::string s(4, '\0');
    std::memcpy(s.data(), &v, 4);
    return s;
  };
  // A colour is its own record: version 1, then red, green, blue and alpha as four-byte floats.
  auto colour = [&](float r, float g, float b, float a) {
    return Le32(1) + f32(r) + f32(g) + f32(b) + f32(a);
  };
  // An unused slot still takes space: version 0, an empty string and a data length of 0.
  std::string texture = Le32(0) + Bytes({0xFF, 0xFE, 0xFF, 0}) + Le32(0);
  std::string expected = Le32(0) + f32(1) + f32(1) + f32(1) + f32(0) + Le32(0) + f32(1) +
                         f32(1) + Wide("DEFAULT") + colour(1, 1, 1, 1) + colour(1, 1, 1, 1) +
                         colour(0, 0, 0, 1) + colour(0, 0, 0, 1) + colour(0, 0, 0, 1);
  for (int i = 0; i < 7; ++i) expected += texture;
  EXPECT_EQ(bytes, expected);

  // A slot known only by its image file keeps the name in the record.
  JMaterial named;
  named.m_saTexture = {std::string(), "tiles.png"};
  JMaterial back;
  ASSERT_EQ(quortest::LoadRecord(back, quortest::StoreRecord(named)), 1);
  EXPECT_EQ(back.m_Texture[1].m_sFileName, "tiles.png");
  EXPECT_EQ(back.m_saTexture[1], "tiles.png");

  // A version-0 colour keeps the alpha it had.
  JGLColor c(0.1f, 0.2f, 0.3f, 0.4f);
  // Version 0 holds three floats and no alpha, so the 0.4 set beforehand has to remain.
  ASSERT_EQ(quortest::LoadRecord(c, Le32(0) + f32(1) + f32(1) + f32(1)), 1);
  EXPECT_EQ(c, JGLColor(1, 1, 1, 0.4f));
  EXPECT_EQ(quortest::LoadRecord(c, Le32(2) + f32(1) + f32(1) + f32(1) + f32(1)), 0);
}

TEST(JDatabaseRecord, ReferencesAreStoredAsRecordsAndTheirEntitiesLeftOut) {
  JDatabase db;
  db.AddImgToDb(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), "0"));
  JLine* inserted = new JLine(JPoint3d(0, 0, 0), JPoint3d(2, 0, 0), "0");
  // The data string equals the reference's name, "hill", which marks the line as belonging to it.
  // Storing leaves this line out, so two entities go in and one comes back.
  inserted->m_sXData = "hill";
  db.AddImgToDb(inserted);
  JXRef ref;
  ref.m_sFile = "hill.txt";  // empty name: filled from the file name
  ref.m_nType = 1;
  ref.m_ptPosition = JPoint3d(100, 200, 0);
  ref.m_ptRotate = JPoint3d(0, 0, 90);
  ref.m_ptScale = JPoint3d(2, 2, 1);
  ref.m_nViewMode = 2;
  ref.m_nFaceCount = 40;
  ref.m_nPointCount = 21;
  ref.m_nDisplayStyle = 16;
  db.m_XRefArray.push_back(ref);

  const std::string bytes = StoreDatabase(db);
  EXPECT_EQ(db.m_ImageArray.GetSize(), 2);  // the database itself keeps them
  JDatabase back;
  ASSERT_EQ(LoadDatabase(back, bytes), 1);
  ASSERT_EQ(back.m_ImageArray.GetSize(), 1);
  EXPECT_EQ(back.m_ImageArray[0]->m_sXData, "");
  ASSERT_EQ(back.m_XRefArray.size(), 1u);
  EXPECT_EQ(back.m_XRefArray[0].m_sName, "hill");
  EXPECT_TRUE(back.m_XRefArray[0] == db.m_XRefArray[0]);

  // A version-0 reference reads display style 257 whatever its last word holds.
  std::string refBytes = quortest::StoreRecord(db.m_XRefArray[0]);
  // Only the version word is changed. The display style of 16 is still in the bytes, yet 257 must
  // be read.
  refBytes.replace(0, 4, Le32(0));
  JXRef old;
  ASSERT_EQ(quortest::LoadRecord(old, refBytes), 1);
  EXPECT_EQ(old.m_nDisplayStyle, 257);
  EXPECT_EQ(old.m_nPointCount, 21);
  refBytes.replace(0, 4, Le32(2));
  EXPECT_EQ(quortest::LoadRecord(old, refBytes), 0);
}

TEST(JDatabaseRecord, OlderRecordVersions) {
  JDatabase db = FilledDatabase();
  const std::string v5 = StoreDatabase(db);
  const std::string head = Wide("GUID-1") + Le32(7) + Wide("3=2026-03-05 14:07:09=note");
  ASSERT_EQ(v5.substr(4, head.size()), head);
  // Skips the version word, the identity fields and the second header word, leaving what the
  // record versions below share.
  const std::string body = v5.substr(4 + head.size() + 4);
  const std::string lists = StoreList(db.m_MaterialArray) + StoreList(db.m_XRefArray);
  // Version 0 ends before the material and reference lists, so both are cut from the end.
  const std::string bodyV0 = body.substr(0, body.size() - lists.size());

  struct Case {
    const char* what;
    std::string bytes;
    const char* guid;  // null: a fresh one
    // The second header word exists only from version 5 on; the older versions tested here read it
    // as -1. The first one is 0 where the record has no identity fields.
    int headerA, headerB;
    std::size_t materials;
  } cases[] = {
      {"v4", Le32(4) + head + body, "GUID-1", 7, -1, 1},
      {"v3: identity at the end", Le32(3) + body + head, "GUID-1", 7, -1, 1},
      {"v1", Le32(1) + body, nullptr, 0, -1, 1},
      {"v0: no materials", Le32(0) + bodyV0, nullptr, 0, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JDatabase back;
    const std::string before = back.m_sGUID;
    uint64_t left = 1;
    ASSERT_EQ(LoadDatabase(back, c.bytes, 0, &left), 1);
    EXPECT_EQ(left, 0u);
    if (c.guid)
      EXPECT_EQ(back.m_sGUID, c.guid);
    else
      EXPECT_FALSE(back.m_sGUID.empty());
    EXPECT_EQ(back.m_nHeaderA, c.headerA);
    EXPECT_EQ(back.m_nHeaderB, c.headerB);
    EXPECT_EQ(back.m_ImageArray.GetSize(), 2);
    EXPECT_EQ(back.m_MaterialArray.size(), c.materials);
  }
}

TEST(JDatabaseRecord, HeaderOnlyAndUnknownVersions) {
  JDatabase db = FilledDatabase();
  const std::string bytes = StoreDatabase(db);
  JDatabase header;
  ASSERT_EQ(LoadDatabase(header, bytes, 1), 1);
  EXPECT_EQ(header.m_sGUID, "GUID-1");
  EXPECT_EQ(header.m_nHeaderB, 9);
  EXPECT_EQ(header.m_sVersion, "3=2026-03-05 14:07:09=note");
  EXPECT_EQ(header.m_ImageArray.GetSize(), 0);

  // One version above the newest and one negative, so the check needs a lower bound as well as an
  // upper one.
  for (int version : {6, -1}) {
    std::string bad = bytes;
    bad.replace(0, 4, Le32(version));
    JDatabase kept = FilledDatabase();
    EXPECT_EQ(LoadDatabase(kept, bad), 0) << version;
    EXPECT_EQ(kept.m_ImageArray.GetSize(), 2);  // untouched
    EXPECT_EQ(kept.m_sGUID, "GUID-1");
  }
}

TEST(JDatabaseRecord, EveryTruncationFailsCleanly) {
  JDatabase db = FilledDatabase();
  JXRef ref;
  ref.m_sFile = "a.obj";
  db.m_XRefArray.push_back(ref);
  const std::string bytes = StoreDatabase(db);
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    JDatabase back;
    // Both 0 and the -1 for an exception count as failure. Every shorter length is tried, from no
    // bytes at all to one byte missing.
    EXPECT_NE(LoadDatabase(back, bytes.substr(0, cut)), 1) << "cut at " << cut;
  }
}

TEST(JDatabaseRecord, HostileCountsAreRefusedBeforeAllocating) {
  JMaterialArray materials;
  // The count promises over two thousand million materials, but no data follows. It has to be
  // compared with the bytes left before any memory is reserved. A negative count is refused with 0
  // instead of an exception.
  EXPECT_THROW(quortest::LoadRecord(materials, Le32(0) + Le32(0x7FFFFFFF)),
               plat::CArchiveException);
  EXPECT_EQ(quortest::LoadRecord(materials, Le32(0) + Le32(-5)), 0);
  JXRefArray refs;
  EXPECT_THROW(quortest::LoadRecord(refs, Le32(0) + Le32(1000)), plat::CArchiveException);
  JTexture texture;
  // An oversized data length in a texture gives 0, unlike the oversized list counts, which throw.
  EXPECT_EQ(quortest::LoadRecord(texture, Le32(0) + Wide("a.png") + Le32(0x40000000)), 0);
}
