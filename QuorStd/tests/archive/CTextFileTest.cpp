#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QuorStd/CTextFile.h"
#include "QuorTestUtil.h"
#include "platform/UiHooks.h"
#include "UiRecorder.h"

namespace {

struct FakeEdit : CTextFile::EditControl {
  bool alive = true;
  std::string text;
  bool IsWindow() const override { return alive; }
  std::string GetWindowText() const override { return text; }
  void SetWindowText(const std::string& t) override { text = t; }
};

struct FakeList : CTextFile::ListBoxControl {
  std::vector<std::string> items;
  bool IsWindow() const override { return true; }
  int GetCount() const override { return static_cast<int>(items.size()); }
  std::string GetText(int i) const override { return items[static_cast<std::size_t>(i)]; }
  void AddString(const std::string& t) override { items.push_back(t); }
};

}  // namespace

TEST(CTextFile, ReadsOneTextWithTheLineEndAfterEveryLine) {
  std::string name = quortest::FreshDir("textfile") + "/a.txt";
  quortest::WriteFile(name, "a\r\nb");
  CTextFile tf;
  std::string text = "old";
  ASSERT_EQ(tf.ReadTextFile(name, text), 1);
  EXPECT_EQ(text, "a\r\nb\r\n");
  std::vector<std::string> lines = {"x"};
  ASSERT_EQ(tf.ReadTextFile(name, lines), 1);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));
}

TEST(CTextFile, Utf16FilesReadInBothForms) {
  std::string name = quortest::FreshDir("textfile") + "/u.txt";
  quortest::WriteFile(name, std::string("\xFF\xFE"
                                        "a\0\r\0\n\0\x2D\x4E",
                                        10));
  CTextFile tf("txt", "\n");
  std::string text;
  ASSERT_EQ(tf.ReadTextFile(name, text), 1);
  EXPECT_EQ(text, "a\n中\n");
  std::vector<std::string> lines;
  ASSERT_EQ(tf.ReadTextFile(name, lines), 1);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "中"}));
}

TEST(CTextFile, WritesExactBytesAndAppends) {
  std::string dir = quortest::FreshDir("textfile");
  CTextFile tf("txt", "\n");
  std::string name = dir + "/w.txt";
  ASSERT_EQ(tf.WriteTextFile(name, std::vector<std::string>{"a", "b"}), 1);
  EXPECT_EQ(quortest::ReadFile(name), "a\nb\n");
  ASSERT_EQ(tf.WriteTextFile(name, std::string("x\ny")), 1);
  EXPECT_EQ(quortest::ReadFile(name), "x\ny");
  ASSERT_EQ(tf.AppendFile(name, std::vector<std::string>{"1", "2"}), 1);
  EXPECT_EQ(quortest::ReadFile(name), "x\ny1\n2\n");

  std::string fresh = dir + "/new.txt";
  ASSERT_EQ(tf.AppendFile(fresh, std::string("exact")), 1);
  EXPECT_EQ(quortest::ReadFile(fresh), "exact");
  ASSERT_EQ(tf.AppendFile(fresh, std::string("+more")), 1);
  EXPECT_EQ(quortest::ReadFile(fresh), "exact+more");
}

TEST(CTextFile, ErrorsKeepTheMessageAndTheFiles) {
  std::string dir = quortest::FreshDir("textfile");
  CTextFile tf;
  std::string missing = dir + "/missing.txt";
  std::string text;
  EXPECT_EQ(tf.ReadTextFile(missing, text), 0);
  EXPECT_NE(tf.GetErrorMessage().find("missing.txt"), std::string::npos);
  EXPECT_LE(tf.GetErrorMessage().size(), 255u);

  // An append that succeeds leaves the earlier error; a read that succeeds clears it.
  std::string ok = dir + "/ok.txt";
  ASSERT_EQ(tf.AppendFile(ok, std::string("z")), 1);
  EXPECT_FALSE(tf.GetErrorMessage().empty());
  ASSERT_EQ(tf.ReadTextFile(ok, text), 1);
  EXPECT_TRUE(tf.GetErrorMessage().empty());

  std::string badDir = dir + "/no/such/file.txt";
  EXPECT_EQ(tf.WriteTextFile(badDir, std::string("x")), 0);
  EXPECT_FALSE(tf.GetErrorMessage().empty());
}

TEST(CTextFile, ControlsLoadAndSave) {
  std::string dir = quortest::FreshDir("textfile");
  std::string name = dir + "/l.txt";
  quortest::WriteFile(name, "one\r\n\r\ntwo\r\n");
  CTextFile tf;
  FakeList list;
  list.items = {"kept"};
  ASSERT_EQ(tf.Load(name, &list), 1);
  EXPECT_EQ(list.items, (std::vector<std::string>{"kept", "one", "two"}));
  std::string out = dir + "/out.txt";
  ASSERT_EQ(tf.Save(out, &list), 1);
  EXPECT_EQ(quortest::ReadFile(out), "kept\r\none\r\ntwo\r\n");

  FakeEdit edit;
  ASSERT_EQ(tf.Load(name, &edit), 1);
  EXPECT_EQ(edit.text, "one\r\n\r\ntwo\r\n");

  quortest::WriteFile(out, "untouched");
  EXPECT_EQ(tf.Save(out, static_cast<CTextFile::EditControl*>(nullptr)), 0);
  EXPECT_EQ(tf.GetErrorMessage(), "Bad Window handle as parameter");
  edit.alive = false;
  EXPECT_EQ(tf.Save(out, &edit), 0);
  EXPECT_EQ(quortest::ReadFile(out), "untouched");
}

TEST(CTextFile, EmptyNameAsksThroughTheFileDialog) {
  std::string dir = quortest::FreshDir("textfile");
  plat::UiRecorder ui;
  plat::ScopedUiHost scope(&ui);
  CTextFile tf("txt");

  std::string name;
  ui.fileDialogAnswers.push_back({true, {dir + "/chosen.txt"}});
  ASSERT_EQ(tf.WriteTextFile(name, std::string("hi")), 1);
  EXPECT_EQ(name, dir + "/chosen.txt");
  EXPECT_EQ(quortest::ReadFile(name), "hi");
  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  EXPECT_FALSE(ui.fileDialogs[0].open);
  EXPECT_EQ(ui.fileDialogs[0].defaultExt, "txt");
  EXPECT_EQ(ui.fileDialogs[0].filter, "txt-files (*.txt)|*.txt|All Files (*.*)|*.*||");

  // Cancelled: nothing touched, no error text.
  std::string none;
  std::string text = "keep";
  ui.fileDialogAnswers.push_back({false, {}});
  EXPECT_EQ(tf.ReadTextFile(none, text), 0);
  EXPECT_TRUE(none.empty());
  EXPECT_TRUE(tf.GetErrorMessage().empty());
  EXPECT_TRUE(ui.fileDialogs.back().open);

  CTextFile noExt;
  ui.fileDialogAnswers.push_back({false, {}});
  EXPECT_EQ(noExt.AppendFile(none, std::string("x")), 0);
  EXPECT_EQ(ui.fileDialogs.back().filter, "");
}
