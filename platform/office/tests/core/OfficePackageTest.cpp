// The steps a workbook and a document share: saving, refusing, closing and opening
// again, run on both kinds.
#include <gtest/gtest.h>

#include <filesystem>

#include "QuorTestUtil.h"
#include "platform/OfficeExcel.h"
#include "platform/OfficeWord.h"

using namespace plat::office;

namespace {

// Holds what differs between the two kinds, so the test body can be written once against K. The
// strings are pieces of the expected error messages and must match the library's wording exactly.
struct BookKind {
  using App = Application;
  static App Create() { return Application::Create(); }
  static auto List(const App& a) { return a.GetWorkbooks(); }
  static auto Active(const App& a) { return a.ActiveWorkbook(); }
  static constexpr const char* kNoun = "workbook";
  static constexpr const char* kExt = ".xlsx";
  static constexpr const char* kChoices = ".xlsx or .xls";
};

// Must offer the same member names as BookKind, or the test does not compile for this kind.
struct DocKind {
  using App = WordApplication;
  static App Create() { return WordApplication::Create(); }
  static auto List(const App& a) { return a.GetDocuments(); }
  static auto Active(const App& a) { return a.ActiveDocument(); }
  static constexpr const char* kNoun = "document";
  static constexpr const char* kExt = ".docx";
  static constexpr const char* kChoices = ".docx, .doc or .rtf";
};

template <class K>
class OfficePackage : public ::testing::Test {};
using Kinds = ::testing::Types<BookKind, DocKind>;
TYPED_TEST_SUITE(OfficePackage, Kinds);

// Runs once for each kind. The steps share one application and build on each other, so moving one
// changes the counts and the active item expected later.
TYPED_TEST(OfficePackage, SavesRefusesClosesAndOpensAgain) {
  using K = TypeParam;
  // The noun keeps the two runs in separate folders, "package-workbook" and "package-document".
  const std::string dir = quortest::FreshDir(std::string("package-") + K::kNoun);
  auto app = K::Create();
  // Declarators are initialised from left to right, so third is added last and is the active one.
  auto first = K::List(app).Add(), second = K::List(app).Add(), third = K::List(app).Add();
  ASSERT_EQ(K::List(app).Count(), 3);
  EXPECT_EQ(K::Active(app).FullName(), third.FullName());

  EXPECT_FALSE(first.Save());
  EXPECT_EQ(app.LastError(), std::string("the ") + K::kNoun + " has no file yet");
  EXPECT_FALSE(first.SaveAs(dir + "/notes.txt"));
  EXPECT_EQ(app.LastError(), std::string("cannot save a ") + K::kNoun + " as \".txt\": " + K::kChoices);
  // A refused save must also leave no file behind.
  EXPECT_FALSE(std::filesystem::exists(dir + "/notes.txt"));

  // A Windows-style path is saved under "/" and named by its last part.
  std::string upper = std::string("A") + K::kExt;
  // Gives "A.XLSX" or "A.DOCX", so the extension has to be accepted in capitals too. The cast to
  // unsigned char is needed because toupper is undefined for negative char values.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  ASSERT_TRUE(first.SaveAs(dir + "\\" + upper)) << app.LastError();
  EXPECT_EQ(first.FullName(), dir + "/" + upper);
  EXPECT_EQ(first.Name(), upper);
  EXPECT_TRUE(first.Saved());
  EXPECT_TRUE(first.Save());

  // Closing the active last one leaves the one before it active.
  EXPECT_TRUE(third.Close());
  // The handle outlives what it closed: a second Close returns false and leaves the count at 2.
  EXPECT_FALSE(third.Close());
  EXPECT_EQ(K::List(app).Count(), 2);
  EXPECT_EQ(K::Active(app).FullName(), second.FullName());

  // With first active, closing second must not move the active place. Since second has never been
  // saved, Close is given the path to write to.
  first.Activate();
  const std::string other = dir + "/b" + K::kExt;
  ASSERT_TRUE(second.Close(true, other)) << app.LastError();
  EXPECT_TRUE(std::filesystem::is_regular_file(other));
  ASSERT_EQ(K::List(app).Count(), 1);
  EXPECT_EQ(K::Active(app).FullName(), first.FullName());

  // One open already is activated, not read again; a missing one is named.
  auto again = K::List(app).Open(dir + "/./" + upper);
  ASSERT_TRUE(again.IsAttached()) << app.LastError();
  // "/./" makes the path a different string for the same file, so a plain text comparison would
  // miss the match and raise the count to 2.
  EXPECT_EQ(K::List(app).Count(), 1);
  auto missing = K::List(app).Open(dir + "/none" + K::kExt);
  EXPECT_FALSE(missing.IsAttached());
  EXPECT_EQ(app.LastError(), std::string("cannot find the ") + K::kNoun + " \"" + dir + "/none" + K::kExt + "\"");

  // This path was closed above, so opening it adds an entry and makes it active.
  auto reopened = K::List(app).Open(other);
  ASSERT_TRUE(reopened.IsAttached()) << app.LastError();
  EXPECT_EQ(K::List(app).Count(), 2);
  EXPECT_EQ(K::Active(app).FullName(), other);
  EXPECT_TRUE(first.Close());
  EXPECT_TRUE(reopened.Close());
  EXPECT_EQ(K::List(app).Count(), 0);
}

}  // namespace
