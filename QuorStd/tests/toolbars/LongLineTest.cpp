// A tool-bar line uses six fields, however many separators it holds: reading a long
// line must cost memory in proportion to the line, not to its number of pieces. The
// bytes asked of operator new while a file is read are counted to show it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "QuorStd/CJButtonParam.h"
#include "QuorStd/CJToolBarParam.h"
#include "QuorStd/JButtonArray.h"
#include "QuorTestUtil.h"

namespace {

std::atomic<bool> g_counting{false};
std::atomic<std::size_t> g_bytes{0};

void* Allocate(std::size_t n) {
  if (g_counting.load(std::memory_order_relaxed)) g_bytes.fetch_add(n, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

// Bytes requested through operator new while f runs.
template <class F>
std::size_t BytesAllocatedBy(F f) {
  g_bytes = 0;
  g_counting = true;
  f();
  g_counting = false;
  return g_bytes;
}

}  // namespace

// Every form that the plain delete may free (temporary buffers use the nothrow form).
void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return Allocate(n);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

constexpr std::size_t kLine = 8u << 20;  // 8 MB of separators

TEST(ToolBarLongLine, ButtonAndHeaderLinesOfSeparatorsReadInMemoryOfTheirSize) {
  std::string path = quortest::FreshDir("longline") + "/long.mns";
  quortest::WriteFile(path, "***" + std::string(kLine, '|') + "\r\n" + "x|cmd|" +
                                std::string(kLine, '|') + "\r\n" + std::string(kLine, '|') +
                                "\r\n");
  CJToolBarParam set;
  std::size_t bytes = BytesAllocatedBy([&] { EXPECT_EQ(set.LoadToolbarFile(path), 1); });
  // Reading and keeping a line asks for some ten times its size, growing buffers
  // included; splitting each line in full would ask for more than 32 bytes a piece.
  EXPECT_LT(bytes, 40 * kLine) << bytes;

  ASSERT_EQ(set.size(), 1u);
  const JButtonArray& bar = set[0];
  EXPECT_EQ(bar.m_sName + bar.m_sGroup + bar.m_sModule + bar.m_sTitle + bar.m_sBitmap + bar.m_sInfo,
            "");
  ASSERT_EQ(bar.size(), 2u);
  EXPECT_EQ(bar[0].m_sName, "x");
  EXPECT_EQ(bar[0].m_sCommand, "cmd");
  EXPECT_EQ(bar[0].m_sCaption + bar[0].m_sBitmap + bar[0].m_sBitmap2 + bar[0].m_sInfo, "");
  EXPECT_EQ(bar[1], CJButtonParam());
  EXPECT_EQ(bar[0].m_sFile, path);
}

TEST(ToolBarLongLine, HeaderCountsEveryPieceAndKeepsTheFirstSix) {
  std::string text = "n|g|m|t|b|i" + std::string(kLine, '|') + "tail";
  JButtonArray bar;
  int pieces = 0;
  std::size_t bytes = BytesAllocatedBy([&] { pieces = bar.GetNameByCString(text); });
  EXPECT_EQ(pieces, static_cast<int>(kLine) + 6);
  EXPECT_LT(bytes, 4096u) << bytes;
  EXPECT_EQ(bar.m_sName + bar.m_sGroup + bar.m_sModule + bar.m_sTitle + bar.m_sBitmap + bar.m_sInfo,
            "ngmtbi");

  CJButtonParam b;
  std::string line = "n|c  |a|b1|b2|i|" + std::string(kLine, '|');
  bytes = BytesAllocatedBy([&] { b.SetString(line, "|"); });
  EXPECT_LT(bytes, 4096u) << bytes;
  EXPECT_EQ(b.m_sName + "/" + b.m_sCommand + "/" + b.m_sCaption + "/" + b.m_sBitmap + "/" +
                b.m_sBitmap2 + "/" + b.m_sInfo,
            "n/c/a/b1/b2/i");
}

}  // namespace
