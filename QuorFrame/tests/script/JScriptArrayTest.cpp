/*
 * Checks two containers of scripts: JScriptArray, which holds them by value and has its own file
 * form, and JScriptPtrArray, which owns them through pointers. The list test saves one file and
 * reuses its bytes for the header, ZIP and cut-file checks. The pointer test reads the running
 * total in g_destroyed, so each expected count depends on the steps before it.
 */
#include "QuorFrame/JScriptArray.h"

#include <gtest/gtest.h>

#include "QuorFrame/JScriptPtrArray.h"
#include "QuorStd/ZipKit.h"
#include "QuorTestUtil.h"
#include "platform/UiHooks.h"
#include "UiRecorder.h"

namespace {

JScript Named(const std::string& text) {
  JScript s;
  s.m_sText1 = text;
  JAction a;
  a.m_asCode = {"-- " + text};
  s.m_actions.Add(a);
  // The picture is there so that its absence after reading shows that list files leave previews
  // out.
  s.m_preview.m_arImage = {1, 2, 3};
  return s;
}

// Counts destructions, to see what the pointer list deletes.
int g_destroyed = 0;
// The count works because the destructor of JScript is virtual: the list deletes through a JScript
// pointer and still gets here.
struct Counted : JScript {
  ~Counted() override { ++g_destroyed; }
};

TEST(JScriptArrayTest, ListFileRoundTripWithoutPreviews) {
  const std::string dir = quortest::FreshDir("list");
  JScriptArray list;
  list.m_sTag = "tag";
  JScript one = Named("one");
  list.Add(one);
  JScript two = Named("two");
  list.Add(two);
  ASSERT_EQ(list.SaveFile(dir + "/l.qsl"), 1);
  const std::string bytes = quortest::ReadFile(dir + "/l.qsl");
  std::string header("hhhhhh", 6);
  header.append(34, '\0');
  header.append(4, '\0');              // container word 0
  header.append("\0\0\0\0", 4);        // list version 0
  EXPECT_EQ(bytes.substr(0, header.size()), header);

  JScriptArray back;
  ASSERT_EQ(back.ReadFile(dir + "/l.qsl"), 1);
  EXPECT_EQ(back.m_sTag, "tag");
  ASSERT_EQ(back.GetSize(), 2);
  EXPECT_EQ(back[1].m_sText1, "two");
  // This holds although list[0] still has its picture, so equality does not look at the preview.
  EXPECT_TRUE(back[0] == list[0]);
  EXPECT_EQ(back[0].havePreview(), 0);  // bodies are stored without their previews

  // The same file inside a ZIP is read too; other files are not list files.
  std::string zip;
  ASSERT_EQ(ZipOneEntryInMemory("file.dat", bytes, zip), ZR_OK);
  quortest::WriteFile(dir + "/z.qsl", zip);
  JScriptArray zipped;
  ASSERT_EQ(zipped.ReadFile(dir + "/z.qsl"), 1);
  EXPECT_EQ(zipped.GetSize(), 2);
  JScript single = Named("x");
  ASSERT_EQ(single.SaveFile(dir + "/s.qcf", 0), 1);
  EXPECT_EQ(zipped.ReadFile(dir + "/s.qcf"), 0);
  EXPECT_EQ(zipped.ReadFile(dir + "/missing"), 0);

  // Cut short: a failure, reported once.
  plat::UiRecorder ui;
  // Installed only now, so the one message counted below comes from the cut file and not from the
  // refused reads above.
  plat::ScopedUiHost scope(&ui);
  quortest::WriteFile(dir + "/cut.qsl", bytes.substr(0, bytes.size() - 10));
  EXPECT_EQ(back.ReadFile(dir + "/cut.qsl"), 0);
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST(JScriptPtrArrayTest, OwnsAndDeepCopiesItsScripts) {
  g_destroyed = 0;
  {
    JScriptPtrArray list;
    // Setting past the end grows the list and leaves slots 0 and 1 null. The list takes over the
    // pointer.
    ASSERT_EQ(list.Set(2, new Counted), 1);
    EXPECT_EQ(list.GetSize(), 3);
    EXPECT_EQ(list.Get(0), nullptr);
    EXPECT_EQ(list.Get(7), nullptr);
    EXPECT_FALSE(list.isValid(-1));
    Counted* refused = new Counted;
    EXPECT_EQ(list.Set(-1, refused), 0);
    // A refused script still belongs to the caller, who must delete it. That is the first
    // destruction counted, and the replaced slot is the second.
    delete refused;
    // Replacing a slot deletes the script it held.
    ASSERT_EQ(list.Set(2, new Counted), 1);
    EXPECT_EQ(g_destroyed, 2);
    JScript value = Named("v");
    ASSERT_EQ(list.Set(0, value), 1);
    EXPECT_NE(list.Get(0), &value);
    EXPECT_EQ(list.Get(0)->m_sText1, "v");

    JScriptPtrArray copy(list);
    EXPECT_EQ(copy.GetSize(), 2);  // nulls are not copied
    list.ClearNull();
    EXPECT_EQ(list.GetSize(), 2);
    list.Reset();
    // The third one is the Counted in slot 2; slot 0 holds a plain JScript, which is not counted.
    EXPECT_EQ(g_destroyed, 3);
    EXPECT_EQ(copy.Get(0)->m_sText1, "v");  // the copy survives its source

    JScriptArray values;
    JScript a = Named("a");
    values.Add(a);
    copy = values;
    ASSERT_EQ(copy.GetSize(), 1);
    EXPECT_EQ(copy.Get(0)->m_sText1, "a");
  }
}

}  // namespace
