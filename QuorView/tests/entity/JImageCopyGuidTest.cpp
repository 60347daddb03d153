#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QuorStd/CStringOpr.h"
#include "QuorView/JImage.h"
#include "platform/Entropy.h"

namespace {

struct FixedRandom {
  explicit FixedRandom(uint64_t seed) { plat::FixRandomSeed(seed); }
  ~FixedRandom() { plat::UnfixRandom(); }
};

}  // namespace

// A copy carries its source's GUID, so making one must not draw a GUID of its own:
// after copying one entity of every type the random source is where it started.
TEST(EntityCopies, KeepTheSourceGuidAndDrawNothingFromTheRandomSource) {
  const char* kTypes[] = {"BLOCK", "TEXT",  "LINE",  "CIRCLE", "ARC",   "POLYLINE",
                          "DEFBLOCK", "DIM", "IMAGE", "POINT", "SOLID", "SHAPE"};
  std::vector<std::unique_ptr<JImage>> sources;
  for (const char* type : kTypes) {
    sources.emplace_back(JImage::CreateByA(type));
    ASSERT_TRUE(sources.back()) << type;
    ASSERT_EQ(sources.back()->m_sGUID.size(), 36u) << type;
  }
  std::string untouched;
  {
    FixedRandom fixed(11);
    untouched = CStringOpr::GetGUID();
  }
  for (const auto& s : sources) {
    std::string afterCopy;
    {
      FixedRandom fixed(11);
      const std::unique_ptr<JImage> copy(s->clone());
      ASSERT_TRUE(copy) << s->IsA();
      EXPECT_EQ(copy->IsA(), s->IsA());
      EXPECT_EQ(copy->m_sGUID, s->m_sGUID) << s->IsA();
      afterCopy = CStringOpr::GetGUID();
    }
    EXPECT_EQ(afterCopy, untouched) << s->IsA();
  }
}
