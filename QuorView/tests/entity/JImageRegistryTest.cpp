/*
 * Exercises the registry of entity types and the creation of entities from text. A type is entered
 * by name with a creation function; CreateByA needs that exact name, while CreateByFormula first
 * cuts number prefixes and then chooses by the leading word. The caller owns what either returns,
 * hence the unique_ptr. The registry is shared by the whole program, so a case that unloads the
 * library's types loads them again before it ends.
 */
#include <gtest/gtest.h>

#include <memory>

#include "EntityProbe.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JEntityType.h"
#include "QuorView/JImage.h"

using entitytest::Probe;

namespace {

// The entity types this library registers when it loads.
const char* const kLibraryTypes[] = {"BLOCK",    "TEXT", "LINE",  "CIRCLE", "ARC",   "POLYLINE",
                                     "DEFBLOCK", "DIM",  "IMAGE", "POINT",  "SOLID", "SHAPE"};

}  // namespace

TEST(EntityRegistry, EveryTypeOfTheLibraryIsRegisteredAtLoad) {
  for (const char* name : kLibraryTypes) {
    std::unique_ptr<JImage> e(JImage::CreateByA(name));
    ASSERT_NE(e, nullptr) << name;
    EXPECT_EQ(e->IsA(), name);
    // Creation gives no id; the entity stays at -1 until one is assigned.
    EXPECT_EQ(e->m_nId, -1);
  }
}

TEST(EntityRegistry, NamesAreExactAndOnlyRegisteredOnesCreate) {
  // Case and a trailing space both count, and a name that is not found gives null instead of a
  // default entity.
  for (const char* name : {"image", "CURVE", "", "IMAGE "}) EXPECT_EQ(JImage::CreateByA(name), nullptr) << name;
  std::unique_ptr<JImage> a(JImage::CreateByA("IMAGE")), b(JImage::CreateByA("IMAGE"));
  EXPECT_NE(a, b);
}

TEST(EntityRegistry, FirstRegistrationWinsAndRemovalIsQuiet) {
  struct Other : JImage {
    std::string IsA() const override { return "OTHER"; }
  };
  // The name is taken, so this call has no effect. If it replaced the first entry, later cases
  // would get OTHER wherever they ask for IMAGE.
  JDatabase::newJImageRxClass("IMAGE", []() -> JImage* { return new Other; });
  std::unique_ptr<JImage> e(JImage::CreateByA("IMAGE"));
  EXPECT_EQ(e->IsA(), "IMAGE");

  JDatabase::deleteJImageRxClass("NOT-THERE");
  JDatabase::newJImageRxClass("TMP-TYPE", []() -> JImage* { return new Other; });
  EXPECT_NE(JDatabase::findJImageRxClass("TMP-TYPE"), nullptr);
  JDatabase::deleteJImageRxClass("TMP-TYPE");
  EXPECT_EQ(JImage::CreateByA("TMP-TYPE"), nullptr);
}

TEST(EntityRegistry, UnloadingRemovesTheLibraryTypesAndLoadingBringsThemBack) {
  TermEntityRxClasses();
  for (const char* name : kLibraryTypes) EXPECT_EQ(JImage::CreateByA(name), nullptr) << name;
  // Later cases rely on these types, so loading must follow the unloading within the same case.
  InitEntityRxClasses();
  for (const char* name : kLibraryTypes) {
    std::unique_ptr<JImage> e(JImage::CreateByA(name));
    EXPECT_NE(e, nullptr) << name;
  }
}

TEST(EntityRegistry, ATypeIsRegisteredWhileItsTypeObjectLives) {
  struct Own : JImage {
    std::string IsA() const override { return "OWN-TYPE"; }
    static void RxInit() {
      JDatabase::newJImageRxClass("OWN-TYPE", []() -> JImage* { return new Own; });
    }
  };
  {
    // Constructing the object registers the type and its destruction at the end of the block
    // removes it, so it must outlive the use of the name.
    const JEntityType type("OWN-TYPE", &Own::RxInit, JEntityType::kDrawnUnmeasured);
    std::unique_ptr<JImage> e(JImage::CreateByA("OWN-TYPE"));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->IsA(), "OWN-TYPE");
    EXPECT_EQ(JEntityType::Traits("OWN-TYPE"), JEntityType::kDrawnUnmeasured);
    // Unloading and loading the library's types takes this one along.
    TermEntityRxClasses();
    EXPECT_EQ(JImage::CreateByA("OWN-TYPE"), nullptr);
    InitEntityRxClasses();
    // The entity made before the unloading is still held by e and is replaced only now; unloading
    // a type does not delete its entities.
    e.reset(JImage::CreateByA("OWN-TYPE"));
    EXPECT_NE(e, nullptr);
  }
  EXPECT_EQ(JImage::CreateByA("OWN-TYPE"), nullptr);
  // An unknown name gives 0, just as a known type without traits does, so 0 does not show that a
  // type is missing.
  EXPECT_EQ(JEntityType::Traits("OWN-TYPE"), 0u);
  std::unique_ptr<JImage> line(JImage::CreateByA("LINE"));
  EXPECT_NE(line, nullptr);
}

// What the list draw passes take from the names of the library's types.
TEST(EntityRegistry, LibraryTypesCarryTheirDrawTraits) {
  const struct {
    const char* name;
    unsigned traits;
  } cases[] = {
      {"TEXT", JEntityType::kDrawnUnmeasured},  {"DIM", JEntityType::kDrawnUnmeasured},
      {"BLOCK", JEntityType::kDrawnUnmeasured}, {"SOLID", JEntityType::kRenderedPlaced},
      {"POLYLINE", JEntityType::kOpaqueWhenFilled}, {"SHAPE", 0},
      {"LINE", 0}, {"DEFBLOCK", 0}, {"IMAGE", 0}, {"NOT-A-TYPE", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(JEntityType::Traits(c.name), c.traits) << c.name;
}

TEST(EntityText, PrefixNumbers) {
  const struct {
    const char* text;
    int a, b;
    const char* body;
  } cases[] = {
      {"7::>>12::>>LINE=|=0,0,0", 7, 12, "LINE=|=0,0,0"},
      {"LINE=|=0,0,0", -1, -1, "LINE=|=0,0,0"},
      {"5::>>TEXT=|=x", 5, -1, "TEXT=|=x"},
      {"::>>::>>ARC", 0, 0, "ARC"},
      {"-3x::>>+4::>>B::>>C", -3, 4, "B::>>C"},
  };
  // Up to two prefixes are cut, each ended by "::>>"; a further one stays in the body, as in
  // "B::>>C". An empty prefix reads as 0, "-3x" as -3, and a missing one as -1.
  for (const auto& c : cases) {
    // Starting from 99 shows that a missing prefix is written as -1 and not left untouched.
    int a = 99, b = 99;
    EXPECT_EQ(JImage::GetImageString(c.text, &a, &b), c.body) << c.text;
    EXPECT_EQ(a, c.a) << c.text;
    EXPECT_EQ(b, c.b) << c.text;
  }
  EXPECT_EQ(JImage::GetImageString("1::>>X", nullptr, nullptr), "X");
}

TEST(EntityText, TypeWordsPickTheType) {
  const struct {
    const char* text;
    const char* type;
  } cases[] = {
      {"PLINE=|=0", "POLYLINE"}, {"POLYLINE=|=0", "POLYLINE"}, {"LINE=|=0,0,0=|=1,0,0", "LINE"},
      {"TEXTX=|=", "TEXT"},      {"POINT=|=0,0,0", "POINT"},    {"DEFBLOCK=|=0,0,0=|=B", "DEFBLOCK"},
      {"CIRCLE=|=0,0,0=|=1", "CIRCLE"}, {"IMAGE", "IMAGE"},
  };
  // Words are matched more loosely than in CreateByA: PLINE gives a POLYLINE and TEXTX a TEXT.
  // PLINE and POLYLINE both contain LINE and must not end up as one.
  for (const auto& c : cases) {
    std::unique_ptr<JImage> e(JImage::CreateByFormula(c.text));
    ASSERT_NE(e, nullptr) << c.text;
    EXPECT_EQ(e->IsA(), c.type) << c.text;
  }
  EXPECT_EQ(JImage::CreateByFormula("NOSUCH=|=1"), nullptr);
  EXPECT_EQ(JImage::CreateByFormula(""), nullptr);
  EXPECT_EQ(JImage::CreateByFormula("3::>>4::>>"), nullptr);
}

TEST(EntityText, PrefixSetsSelectionColourAndIdOrClearsThem) {
  // PROBE is not among the library's types, so it has to be registered before a text can name it.
  Probe::Register();
  std::unique_ptr<JImage> e(JImage::CreateByFormula("2::>>9::>>PROBE=|=4.5"));
  ASSERT_NE(e, nullptr);
  // The first prefix becomes the selection colour and the second the id, while the body is left to
  // the entity. Without prefixes both are -1.
  EXPECT_EQ(e->m_nSelectColor, 2);
  EXPECT_EQ(e->m_nId, 9);
  EXPECT_EQ(static_cast<Probe*>(e.get())->x(), 4.5);
  std::unique_ptr<JImage> plain(JImage::CreateByFormula("PROBE=|=1"));
  EXPECT_EQ(plain->m_nSelectColor, -1);
  EXPECT_EQ(plain->m_nId, -1);
}

namespace {

// The frame library's creation function: builds an entity of this model from the text
// and hands it over as the platform object under the name "QUOR".
void QuorCreate() {
  // The shared object is the entity first made for the text, and its m_sPlatformData holds that
  // text without the prefix. Setting m_sPlatform and m_pPlatform passes made to the caller, which
  // then owns it.
  auto* stand = static_cast<JImage*>(STDGlobeInfo()->GetObject());
  auto* made = new Probe(7);
  made->m_sLayer = stand->m_sPlatformData;
  stand->m_sPlatform = "QUOR";
  stand->m_pPlatform = made;
}

}  // namespace

TEST(EntityText, AnObjectOfThisModelFromThePlatformBecomesTheResult) {
  // The name is the leading word of the text, "AcDb", followed by "EntityCreate".
  STDGlobeInfo()->AddFunction("AcDbEntityCreate", &QuorCreate);
  const int before = Probe::alive;
  {
    std::unique_ptr<JImage> e(JImage::CreateByFormula("1::>>AcDb=|=data"));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->IsA(), "PROBE");
    EXPECT_EQ(e->m_sLayer, "AcDb=|=data");
    EXPECT_EQ(e->m_nSelectColor, 1);
    EXPECT_EQ(e->m_nId, -1);
    EXPECT_EQ(Probe::alive, before + 1);
  }
  // Nothing is left behind: the object handed over was the one returned.
  EXPECT_EQ(Probe::alive, before);
  // Must come before the second half, which needs the same text to find no function.
  STDGlobeInfo()->DelFunction("AcDbEntityCreate");

  // Without the platform function the stand-in itself is the result.
  std::unique_ptr<JImage> e(JImage::CreateByFormula("AcDb=|=data"));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->IsA(), "IMAGE");
  EXPECT_EQ(e->m_sPlatform, "AcDb");
  EXPECT_EQ(e->m_sPlatformData, "AcDb=|=data");
}
