/*
 * Saves scripts and reads them back in the forms JScript knows: a plain or packed archive, alone
 * or inside a ZIP, and hexadecimal text. Sample supplies the document, Zip and Unzip add or strip
 * the wrapper, and PlainHeader, Writer and OldBody build by hand the old, newer or damaged files
 * that a normal save does not give. The fixture gives each test its own folder and makes a
 * UiRecorder the host, so that a test can count the messages shown and queue answers to questions.
 * Several failure tests start from a filled document or an existing file, to show that a failed
 * read empties the one and a failed save keeps the other.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "QuorFrame/JScript.h"
#include "QuorStd/ZipKit.h"
#include "QuorTestUtil.h"
#include "platform/Archive.h"
#include "platform/ArchiveFile.h"
#include "platform/UiHooks.h"
#include "UiRecorder.h"

namespace fs = std::filesystem;

namespace {

// Uses values that stand out from a reset script, such as -7.5 for m_d2, which resets to 1.0, so
// that a field lost in storage is noticed. Non-ASCII text and an embedded script are included for
// the same reason.
JScript Sample() {
  JScript s;
  JAction draw;
  draw.m_sName = "画图";
  draw.m_asCode = {"x = width * 2", "print(x)"};
  s.m_actions.Add(draw);
  JAction lib;
  lib.m_sName = "lib";
  lib.m_nKind = 4;
  lib.m_asCode = {"function f() return 1 end"};
  s.m_actions.Add(lib);
  s.m_nCurAction = 0;
  JVariable w(0, "12.5", "width", "宽度");
  s.m_variables.Add(w);
  s.m_asTexts = {"t1", "第二"};
  s.m_sText2 = "描述";
  s.m_nOption = 3;
  s.m_d1 = 0.125;
  s.m_d2 = -7.5;
  s.m_pt1 = JPoint3d(1, 2, 3);
  CallJScript call;
  call.m_sName = "sub";
  call.m_sPath = "[$ins]sub.qcf";
  call.m_nIndex = 2;
  // The called script is embedded next to its path and index, so it must come back from the file
  // itself; sub.qcf need not exist.
  call.m_script.m_actions.Add(draw);
  s.m_callScripts.Add(call);
  return s;
}

// The limit of 1 GiB is far above what these tests unzip, so the size cap plays no part here. Pass
// name to learn what the entry is called.
std::string Unzip(const std::string& zip, std::string* name = nullptr) {
  std::string data;
  EXPECT_EQ(UnzipFirstEntryInMemory(zip, data, 1u << 30, name), ZR_OK);
  return data;
}

std::string Zip(const std::string& data, const std::string& name = "file.dat") {
  std::string zip;
  EXPECT_EQ(ZipOneEntryInMemory(name, data, zip), ZR_OK);
  return zip;
}

// Compares these fields one by one besides ==, so that the check does not depend on which fields
// == covers and a failure names the field.
void ExpectSameContent(const JScript& a, const JScript& b) {
  EXPECT_TRUE(a == b);
  EXPECT_EQ(a.m_sGUID, b.m_sGUID);
  EXPECT_EQ(a.m_nCurAction, b.m_nCurAction);
  EXPECT_EQ(a.m_nOption, b.m_nOption);
  EXPECT_EQ(a.m_asTexts, b.m_asTexts);
  EXPECT_EQ(a.m_d1, b.m_d1);
  EXPECT_EQ(a.m_d2, b.m_d2);
  EXPECT_TRUE(a.m_pt1 == b.m_pt1);
  EXPECT_EQ(a.m_nSaveStamp, b.m_nSaveStamp);
}

// Stores records with the archive the way the body does, for hand-built old bodies.
struct Writer {
  // The file must be declared before the archive, which is built with its address and destroyed
  // first.
  plat::CMemFile file;
  plat::CArchive ar{&file, plat::CArchive::store};
  void Int(int32_t v) { ar << v; }
  void Text(const std::string& t) { ar.WriteWideStringRecord(plat::Utf8ToUtf16(t)); }
  // A list without called scripts still takes three records, in this order.
  void EmptyCallList() {
    Int(0);
    Text("");
    Int(0);
  }
  // Closing ends the writer: call this last, since nothing can be stored afterwards.
  std::string Bytes() {
    ar.Close();
    return file.ToString();
  }
};

// Builds 44 bytes: the letter X, five bytes 0x18 and 34 zeros make 40, then comes the container
// word. The body starts at offset 44, a number that other tests here rely on.
std::string PlainHeader(int32_t word) {
  std::string h(40, '\0');
  h[0] = 'X';
  for (int i = 1; i < 6; ++i) h[i] = 0x18;
  h.append(reinterpret_cast<const char*>(&word), 4);
  return h;
}

// A body of version 5 or 7 with the fields those versions hold, in their order.
std::string OldBody(int version) {
  // The records are found by their order alone, so one that is missing or misplaced would shift
  // all that follow.
  Writer w;
  ImageSetup preview;
  preview.m_sImgName = "old preview";
  w.Int(version);
  // Version 7 starts with the preview and the GUID. Version 5 has no GUID and holds its preview
  // further down, after the texts.
  if (version == 7) {
    preview.ESerialize(w.ar, 0);
    w.Text("guid-of-7");
  }
  w.Int(123);  // save stamp
  CTableParam table;
  table.ESerialize(w.ar, 0);
  w.EmptyCallList();
  w.EmptyCallList();
  w.Int(3);  // option
  w.Int(0);  // current action
  JActionArray actions;
  JAction a;
  a.m_sName = "old";
  a.m_asCode = {"y = 1"};
  actions.Add(a);
  actions.ESerialize(w.ar);
  JVariableArray vars;
  JVariable v(0, "4", "depth", "");
  vars.Add(v);
  vars.ESerialize(w.ar, 0);
  JFontArray fonts;
  fonts.ESerialize(w.ar);
  JLayerArray layers;
  layers.ESerialize(w.ar);
  w.Int(1);
  w.Text("text one");
  if (version <= 6) preview.ESerialize(w.ar, 0);
  // These five land in m_sText1 to m_sText5, which is why the test looks for a in the first and e
  // in the last.
  for (const char* t : {"a", "b", "c", "d", "e"}) w.Text(t);
  w.Int(0);  // packed flag
  return w.Bytes();
}

class JScriptFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = quortest::FreshDir("qcf");
    plat::SetUiHost(&ui);
  }
  // The recorder is a member and dies with the fixture, so the host pointer must be cleared before
  // that.
  void TearDown() override { plat::SetUiHost(nullptr); }
  std::string Path(const std::string& name) const { return dir + "/" + name; }

  std::string dir;
  plat::UiRecorder ui;
};

TEST_F(JScriptFileTest, PlainContainerBytes) {
  JScript s = Sample();
  ASSERT_EQ(s.SaveNoEncryptFile(Path("a.qcf")), 1);
  const std::string file = quortest::ReadFile(Path("a.qcf"));
  ASSERT_EQ(file.substr(0, 4), std::string("PK\x03\x04", 4));
  std::string name;
  const std::string inner = Unzip(file, &name);
  EXPECT_EQ(name, "file.dat");
  // header 'X' 18 18 18 18 18, 34 zero bytes, container word 1, body version 10, mode 0
  std::string want = PlainHeader(1);
  // Two words of 4 bytes follow the 44 header bytes, so want covers 52 bytes.
  want.append("\x0A\0\0\0\0\0\0\0", 8);
  EXPECT_EQ(inner.substr(0, want.size()), want);
  // Saving also records the container word in the script.
  EXPECT_EQ(s.m_nContainerWord, 1);
  EXPECT_EQ(JScript::JustFileType(Path("a.qcf")), JScript::kFileZip);
}

TEST_F(JScriptFileTest, PackedContainerBytes) {
  JScript s = Sample();
  s.m_bPacked = 1;
  ASSERT_EQ(s.SaveFile(Path("p.qcf"), 0), 1);
  std::string name;
  const std::string inner = Unzip(quortest::ReadFile(Path("p.qcf")), &name);
  EXPECT_EQ(name, "file.dat");
  std::string want("\x99\x98\x97\x96\x95\x94", 6);
  want.append(34, '\0');
  want.append(4, '\0');  // container word 0
  ASSERT_GT(inner.size(), 48u);
  EXPECT_EQ(inner.substr(0, 44), want);
  uint32_t count = 0;
  std::memcpy(&count, inner.data() + 44, 4);
  // The block starts at 48, after 40 header bytes, the container word and this count, and it must
  // fill the rest of the entry exactly.
  EXPECT_EQ(count, inner.size() - 48);
  // The block is a ZIP whose "file.dat" holds the hexadecimal text of a plain archive.
  const std::string hex = Unzip(inner.substr(48), &name);
  EXPECT_EQ(name, "file.dat");
  EXPECT_EQ(hex.substr(0, 16), "5818181818180000");
  // Two characters stand for one byte, so character 80 is byte 40, where the container word
  // begins. It is 0 here, while a plain file carries 1.
  EXPECT_EQ(hex.substr(80, 16), "000000000A000000");  // word 0, version 10
}

TEST_F(JScriptFileTest, EveryContainerRoundTrips) {
  const JScript original = Sample();
  struct Case {
    const char* name;
    bool packed;
    bool unwrapped;
  } cases[] = {{"plain in ZIP", false, false},
               {"packed in ZIP", true, false},
               {"plain alone", false, true},
               {"packed alone", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case saves a copy, and the result is compared with that copy and not with the original,
    // because saving can advance the save stamp.
    JScript s = original;
    std::string bytes;
    ASSERT_EQ(s.SaveToBytes(bytes, c.packed), 1);
    // Without its ZIP wrapper the same archive must be recognised by its own first bytes.
    if (c.unwrapped) bytes = Unzip(bytes);
    quortest::WriteFile(Path("r.qcf"), bytes);
    JScript back;
    ASSERT_EQ(back.ReadFile(Path("r.qcf")), 1);
    ExpectSameContent(back, s);
    EXPECT_EQ(back.m_bPacked, c.packed ? 1 : 0);
    EXPECT_EQ(back.m_sFilePath, Path("r.qcf"));
    EXPECT_EQ(back.m_callScripts[0].m_sPath, "[$ins]sub.qcf");
    EXPECT_EQ(back.m_callScripts[0].m_nIndex, 2);
    EXPECT_EQ(back.m_callScripts[0].m_script.m_actions[0].m_asCode, original.m_actions[0].m_asCode);
  }
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(JScriptFileTest, HexTextForm) {
  JScript s = Sample();
  std::string text;
  ASSERT_EQ(s.SaveString(text, 0, 0), 1);
  EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  // The text is the plain archive in hexadecimal, with no ZIP around it: 58 is the letter X,
  // followed by 18 five times.
  EXPECT_EQ(text.substr(0, 12), "581818181818");
  JScript back;
  ASSERT_EQ(back.ReadString(text, 0, 0), 1);
  ExpectSameContent(back, s);

  // The bad texts are an empty one, one of 39 bytes (78 characters) that ends inside the header,
  // one that is not hexadecimal, and one of 100 bytes that has a whole header but a cut body.
  for (const std::string& bad : {std::string(), text.substr(0, 78), std::string(100, 'Z'), text.substr(0, 200)}) {
    JScript d = Sample();
    EXPECT_EQ(d.ReadString(bad, 0, 0), 0);
    EXPECT_EQ(d.m_actions.GetSize(), 0);  // reset on failure
  }
}

TEST_F(JScriptFileTest, SaveStampWrapsAndModeOneStopsAfterThePreview) {
  JScript s = Sample();
  // Each save adds one to the stamp, and 31999 is the last value before it starts again at 0.
  s.m_nSaveStamp = 31999;
  std::string text;
  ASSERT_EQ(s.SaveString(text, 0, 1), 1);
  EXPECT_EQ(s.m_nSaveStamp, 0);
  JScript full;
  ASSERT_EQ(full.ReadString(text, 0, 2), 1);  // the stored mode 1 wins over the caller's
  EXPECT_EQ(full.m_actions.GetSize(), 0);
  s.m_nSaveStamp = 5;
  ASSERT_EQ(s.SaveString(text, 0, 0), 1);
  // The mode in the file decides in both directions. Here the caller asks for 1, but the file was
  // stored with 0, so both actions arrive, and the stamp is 6 because saving advanced the 5.
  ASSERT_EQ(full.ReadString(text, 0, 1), 1);  // a stored mode 0 reads everything
  EXPECT_EQ(full.m_actions.GetSize(), 2);
  EXPECT_EQ(full.m_nSaveStamp, 6);
}

TEST_F(JScriptFileTest, OldBodyVersions) {
  // One version on either side of the change at 6 is enough to cover both places of the preview.
  for (int version : {5, 7}) {
    SCOPED_TRACE(version);
    quortest::WriteFile(Path("old.qcf"), PlainHeader(1) + OldBody(version));
    JScript s;
    const std::string guid = s.m_sGUID;
    ASSERT_EQ(s.ReadFile(Path("old.qcf")), 1);
    EXPECT_EQ(s.m_sGUID, version == 5 ? guid : "guid-of-7");  // no GUID below version 6
    EXPECT_EQ(s.m_nSaveStamp, 123);
    EXPECT_EQ(s.m_nOption, 3);
    ASSERT_EQ(s.m_actions.GetSize(), 1);
    EXPECT_EQ(s.m_actions[0].m_sName, "old");
    EXPECT_EQ(s.GetValue("depth"), "4");
    EXPECT_EQ(s.m_asTexts, std::vector<std::string>{"text one"});
    EXPECT_EQ(s.m_preview.m_sImgName, "old preview");
    EXPECT_EQ(s.m_sText1, "a");
    EXPECT_EQ(s.m_sText5, "e");
    // Fields of version 10 keep their reset values.
    EXPECT_TRUE(s.m_pt2 == JPoint3d(0, 0, 1));
    EXPECT_EQ(s.m_d2, 1.0);
  }
  // Version 7 has its preview first even when the caller leaves previews out.
  const std::string body = OldBody(7);
  // The body goes straight to ESerialize, which expects no container header. Mode 2 is the
  // caller's wish to leave previews out.
  plat::CMemFile in(body.data(), body.size());
  plat::CArchive ar(&in, plat::CArchive::load);
  JScript s;
  ASSERT_EQ(s.ESerialize(ar, 2), 1);
  EXPECT_EQ(s.m_preview.m_sImgName, "old preview");
}

TEST_F(JScriptFileTest, FileTypes) {
  struct Case {
    const char* name;
    std::string bytes;
    // Apart from the first, each case has 44 bytes, the size of the header with its container
    // word. The packed one has only its first byte set, so that byte alone decides its type.
    int type;
  } cases[] = {{"39 bytes", PlainHeader(1).substr(0, 39), -1},
               {"ZIP", std::string("PK\x03\x04", 4) + std::string(40, 'a'), 100},
               {"plain", PlainHeader(1), 0},
               {"packed", std::string("\x99") + std::string(43, '\0'), 1},
               {"other", std::string(44, 'h'), -1}};
  for (const Case& c : cases) {
    quortest::WriteFile(Path(c.name), c.bytes);
    EXPECT_EQ(JScript::JustFileType(Path(c.name)), c.type) << c.name;
  }
  EXPECT_EQ(JScript::JustFileType(Path("missing")), -1);
  EXPECT_EQ(JScript::JustFileType(dir), -1);

  JScript s;
  ui.messages.clear();
  EXPECT_EQ(s.ReadFile(Path("missing")), 0);
  EXPECT_EQ(s.ReadFile(dir), 0);
  EXPECT_TRUE(ui.messages.empty());  // nothing to say about a file that is not there
}

TEST_F(JScriptFileTest, FailedReadsShowWhichReleaseToUse) {
  // Container word 0 is the earlier encoding.
  quortest::WriteFile(Path("early.qcf"), PlainHeader(0) + std::string(20, '\0'));
  JScript s = Sample();
  EXPECT_EQ(s.ReadFile(Path("early.qcf")), 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "需要使用早期QuorvidQuorcode！");
  // Searching backwards from position 0 can only match at the very start, so this checks how the
  // text begins and leaves open what follows.
  EXPECT_EQ(ui.messages[0].text.rfind(
                "<center>此文件编码为QuorvidQuorcode早期编码<br>请下载QuorvidQuorcode 20180118 （3.3.80118） "
                "等早期版本 !!!</center>",
                0),
            0u);
  EXPECT_EQ(s.m_actions.GetSize(), 0);

  // A newer body version.
  std::string newer = PlainHeader(1);
  // This is version 11, one above the 10 that a save writes.
  newer.append("\x0B\0\0\0", 4);
  newer.append(20, '\0');
  quortest::WriteFile(Path("newer.qcf"), newer);
  ui.messages.clear();
  JScript t;
  EXPECT_EQ(t.ReadFile(Path("newer.qcf")), 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "QuorvidQuorcode需要更新！");
  EXPECT_EQ(ui.messages[0].text.rfind("<center>打开Quorcode文件失败，请下载软件最新软件!!!</center>", 0), 0u);
}

// A file that is cut, overwritten or holds another record is named as damaged: the
// newer-release box is kept for a body version a later release writes.
TEST_F(JScriptFileTest, DamagedFilesAreNamedAsDamaged) {
  JScript sample = Sample();
  std::string zipped;
  ASSERT_EQ(sample.SaveToBytes(zipped, false), 1);
  const std::string plain = Unzip(zipped);
  // The 20 bytes after the version keep the file from ending right there, so that the version is
  // what the reader judges.
  auto withVersion = [](int32_t version) {
    std::string b = PlainHeader(1);
    b.append(reinterpret_cast<const char*>(&version), 4);
    return b + std::string(20, '\0');
  };
  std::string garbled = plain;
  // The header stays whole and only the body is overwritten. Bytes 44 to 47 become 89 88 8B 8A,
  // read as the version 0x8A8B8889, which is negative, so the file counts as damaged and not as
  // newer.
  for (std::size_t i = 44; i < garbled.size(); ++i) garbled[i] = static_cast<char>(0xA5 ^ i);
  struct Case {
    const char* name;
    std::string bytes;
    // Versions 11 and 15 count as newer, but 0x41414141 and -3 are no versions that a later
    // release would plausibly write and are reported as damage.
    bool newer;
  } cases[] = {
      {"cut in ZIP.qcf", zipped.substr(0, zipped.size() / 2), false},
      {"cut body.qcf", plain.substr(0, plain.size() - 9), false},
      {"garbage body.qcf", garbled, false},
      {"garbage.qcf", std::string(300, 'h'), false},
      {"text entry.qcf", Zip("print('not a script')\n"), false},
      {"packed kind, plain body.qcf", "\x99" + plain.substr(1), false},
      {"absurd version.qcf", withVersion(0x41414141), false},
      {"negative version.qcf", withVersion(-3), false},
      {"next version.qcf", withVersion(JScript::kBodyVersion + 1), true},
      {"newer in ZIP.qcf", Zip(withVersion(JScript::kBodyVersion + 5)), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    quortest::WriteFile(Path(c.name), c.bytes);
    ui.messages.clear();
    // Starts filled, so that the empty action list below proves the reset.
    JScript s = Sample();
    EXPECT_EQ(s.ReadFile(Path(c.name)), 0);
    EXPECT_EQ(s.m_actions.GetSize(), 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    const auto& m = ui.messages[0];
    if (c.newer) {
      EXPECT_EQ(m.caption, "QuorvidQuorcode需要更新！");
      EXPECT_EQ(m.text.find("损坏"), std::string::npos) << m.text;
    } else {
      EXPECT_EQ(m.caption, "QuorvidQuorcode");
      EXPECT_EQ(m.text.rfind("文件已损坏，无法读取：" + Path(c.name), 0), 0u) << m.text;
      // A damaged file must not send the user off to download another release, which could not
      // read it either.
      EXPECT_EQ(m.text.find("下载"), std::string::npos) << m.text;
    }
  }
}

TEST_F(JScriptFileTest, EveryTruncationFailsCleanly) {
  JScript s = Sample();
  std::string plainZip, packedZip;
  ASSERT_EQ(s.SaveToBytes(plainZip, false), 1);
  ASSERT_EQ(s.SaveToBytes(packedZip, true), 1);
  const std::pair<const char*, std::string> containers[] = {
      {"plain in ZIP", plainZip}, {"packed in ZIP", packedZip}, {"plain", Unzip(plainZip)}, {"packed", Unzip(packedZip)}};
  // Thousands of rewrites: a memory file system spares the disk when there is one.
  std::string where = dir;
  std::error_code ec;
  if (fs::is_directory("/dev/shm", ec)) {
    where = "/dev/shm/qcf-cut-" + std::to_string(getpid());
    // The form with an error code does not throw, so if the folder cannot be made the test falls
    // back to its own. The process id in the name keeps parallel runs apart.
    fs::create_directories(where, ec);
    if (ec) where = dir;
  }
  const std::string path = where + "/cut.qcf";
  for (const auto& [name, bytes] : containers) {
    SCOPED_TRACE(name);
    // Tries every length from 0 up to one byte short of the whole, so each record boundary is hit
    // as well as each place inside a record.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
      const std::string cut = bytes.substr(0, n);
      quortest::WriteFile(path, cut);
      JScript d = Sample();
      ASSERT_EQ(d.ReadFile(path), 0) << n << " of " << bytes.size();
      ASSERT_EQ(d.m_actions.GetSize(), 0) << n;
      // Reading must not change the file, not even one it cannot use.
      ASSERT_EQ(quortest::ReadFile(path), cut) << n;
    }
  }
  // Nothing but the one file was made.
  EXPECT_EQ(std::distance(fs::directory_iterator(where), fs::directory_iterator()), 1);
  if (where != dir) fs::remove_all(where, ec);
}

TEST_F(JScriptFileTest, OversizedZipEntryIsRefused) {
  // A small entry whose headers claim 300 MiB: refused before anything is inflated.
  std::string zip = Zip(Unzip([] {
    JScript s;
    std::string b;
    s.SaveToBytes(b, false);
    return b;
  }()));
  const uint32_t claim = 300u << 20;
  // The size stands twice in a ZIP: in the local header at the start of the file and in the
  // central directory, which is found by its signature.
  const std::size_t central = zip.find(std::string("PK\x01\x02", 4));
  ASSERT_NE(central, std::string::npos);
  // The uncompressed size is at offset 22 of the local header and at offset 24 of the central
  // entry. Both get the same false value, so that they agree with each other.
  std::memcpy(zip.data() + 22, &claim, 4);
  std::memcpy(zip.data() + central + 24, &claim, 4);
  quortest::WriteFile(Path("bomb.qcf"), zip);
  JScript s;
  EXPECT_EQ(s.ReadFile(Path("bomb.qcf")), 0);
  ASSERT_FALSE(ui.diagnostics.empty());
  EXPECT_NE(ui.diagnostics[0].find("64 MiB"), std::string::npos);
}

// A zipped script of a few hundred KB whose entry inflates past the bound (one of
// 250 MB once took 282 MB before it was refused): refused before anything is inflated,
// and a script just under the bound still reads.
TEST_F(JScriptFileTest, ZipBombUnderTheOldBoundIsRefusedBeforeInflating) {
  JScript sample = Sample();
  std::string body;
  sample.SaveToBytes(body, false);
  const std::size_t script = body.size();
  // Pads the script with spaces to 1 MiB above the bound. Spaces compress so well that the ZIP
  // stays below a five-hundredth of that, about 136 KB if the bound is the 64 MiB the message
  // names.
  body.resize(JScript::kMaxUnzippedBytes + (1u << 20), ' ');
  std::string zip;
  ASSERT_EQ(ZipOneEntryInMemory("file.dat", body, zip), ZR_OK);
  ASSERT_LT(zip.size(), body.size() / 500);
  quortest::WriteFile(Path("bomb2.qcf"), zip);
  JScript s;
  EXPECT_EQ(s.ReadFile(Path("bomb2.qcf")), 0);
  ASSERT_FALSE(ui.diagnostics.empty());
  EXPECT_NE(ui.diagnostics[0].find("64 MiB"), std::string::npos) << ui.diagnostics[0];
  // What the reader took: nothing of the entry was inflated.
  std::string data;
  EXPECT_EQ(UnzipFirstEntryInMemory(zip, data, JScript::kMaxUnzippedBytes), ZR_TOOLARGE);
  // A capacity below 1 MiB shows that the output buffer was never grown for the entry.
  EXPECT_LT(data.capacity(), std::size_t{1} << 20);
  // Just under the bound the whole entry inflates.
  body.resize(JScript::kMaxUnzippedBytes - (1u << 20));
  ASSERT_EQ(ZipOneEntryInMemory("file.dat", body, zip), ZR_OK);
  EXPECT_EQ(UnzipFirstEntryInMemory(zip, data, JScript::kMaxUnzippedBytes), ZR_OK);
  EXPECT_EQ(data.size(), body.size());
  EXPECT_EQ(data.compare(0, script, body, 0, script), 0);
}

TEST(ZipMemoryTest, InflatedBytesAreCountedAgainstTheCapWhateverTheHeaderSays) {
  std::string zip;
  ASSERT_EQ(ZipOneEntryInMemory("e.bin", std::string(5000, 'q'), zip), ZR_OK);
  std::string data;
  // The cap is inclusive: 5000 bytes pass a cap of 5000 and fail one of 4999.
  EXPECT_EQ(UnzipFirstEntryInMemory(zip, data, 5000), ZR_OK);
  EXPECT_EQ(data, std::string(5000, 'q'));
  EXPECT_EQ(UnzipFirstEntryInMemory(zip, data, 4999), ZR_TOOLARGE);
  // Headers that understate the size do not get the entry past the cap.
  const uint32_t small = 10;
  const std::size_t central = zip.find(std::string("PK\x01\x02", 4));
  // The headers now claim 10 bytes, which is under the cap of 1000, while the entry really holds
  // 5000. Only counting during inflation can notice that.
  std::memcpy(zip.data() + 22, &small, 4);
  std::memcpy(zip.data() + central + 24, &small, 4);
  // Which error comes back is left open, since both the cap and the wrong size are grounds to
  // refuse.
  EXPECT_NE(UnzipFirstEntryInMemory(zip, data, 1000), ZR_OK);
  // A failed call leaves no partial output behind.
  EXPECT_TRUE(data.empty());
  EXPECT_EQ(UnzipFirstEntryInMemory("not a zip", data, 1000), ZR_CORRUPT);
}

TEST_F(JScriptFileTest, ZipInsideZipIsRefusedButAPackedArchiveInsideIsRead) {
  JScript s = Sample();
  std::string plainZip;
  ASSERT_EQ(s.SaveToBytes(plainZip, false), 1);
  // Refused is an entry that is itself a ZIP. The ZIP block of a packed archive is another matter:
  // it sits behind a 48-byte header and is read, as the round-trip test shows.
  quortest::WriteFile(Path("nested.qcf"), Zip(plainZip));
  JScript d;
  EXPECT_EQ(d.ReadFile(Path("nested.qcf")), 0);
  ASSERT_EQ(ui.diagnostics.size(), 1u);
  EXPECT_NE(ui.diagnostics[0].find("ZIP"), std::string::npos);

  // Whatever the entry is called, entry 0 is the one read.
  quortest::WriteFile(Path("renamed.qcf"), Zip(Unzip(plainZip), "other.bin"));
  EXPECT_EQ(d.ReadFile(Path("renamed.qcf")), 1);
  EXPECT_TRUE(d == s);
}

TEST_F(JScriptFileTest, FailedSaveLeavesTheOldFile) {
  JScript s = Sample();
  ASSERT_EQ(s.SaveFile(Path("keep.qcf"), 0), 1);
  const std::string old = quortest::ReadFile(Path("keep.qcf"));
  s.m_asTexts.assign(200, std::string(50, 'x'));  // a larger document

  if (geteuid() != 0) {  // the superuser writes into read-only folders
    // Overwriting a file in place would still work in a read-only folder. The save fails because
    // it has to create a new file beside the old one.
    ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
    EXPECT_EQ(s.SaveFile(Path("keep.qcf"), 0), 0);
    // Write access has to come back before the next step, which must fail for lack of room and not
    // for lack of permission.
    chmod(dir.c_str(), 0755);
    EXPECT_EQ(quortest::ReadFile(Path("keep.qcf")), old);
  }
  // A write that runs out of room part-way.
  struct rlimit saved {};
  getrlimit(RLIMIT_FSIZE, &saved);
  // The default action of this signal ends the process. When it is ignored, a write past the limit
  // returns an error that the save can handle.
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit tight = saved;
  tight.rlim_cur = old.size() / 2;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
  const int rc = s.SaveFile(Path("keep.qcf"), 0);
  // The limit holds for the whole process, so it is lifted before the result is checked and
  // anything else is written.
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(quortest::ReadFile(Path("keep.qcf")), old);
  // Only keep.qcf may remain: a failed save has to remove any file it had begun.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  EXPECT_EQ(s.SaveFile(dir + "/", 0), 0);  // no file name
}

TEST_F(JScriptFileTest, SavingOverAFileChangedElsewhere) {
  const std::string path = Path("shared.qcf");
  ASSERT_EQ(Sample().SaveFile(path, 0), 1);
  JScript mine, theirs;
  // Both documents now start from the same content and stamp, so whichever saves second finds the
  // file changed.
  ASSERT_EQ(mine.ReadFile(path), 1);
  ASSERT_EQ(theirs.ReadFile(path), 1);
  theirs.m_sText1 = "their edit";
  // The second argument 1 asks for the check against changes made elsewhere; with 0 the save
  // writes without asking.
  ASSERT_EQ(theirs.SaveFile(path, 1), 1);
  EXPECT_TRUE(ui.messages.empty());  // nobody else wrote in between
  const std::string theirBytes = quortest::ReadFile(path);

  // Reload: nothing is written and the document takes the file's content.
  mine.m_sText1 = "my edit";
  // The answers stand for yes, reload; no, overwrite; and cancel, do neither. Each is queued just
  // before the save that should ask.
  ui.messageAnswers = {plat::IDYES};
  EXPECT_EQ(mine.SaveFile(path, 1), JScript::kSaveReloaded);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text.rfind("此文件已经被其它窗口编辑过，是否重新加载！", 0), 0u) << ui.messages[0].text;
  EXPECT_EQ(quortest::ReadFile(path), theirBytes);
  EXPECT_EQ(mine.m_sText1, "their edit");

  // Cancel: nothing written, and the document keeps its edit.
  JScript late;
  ASSERT_EQ(late.ReadFile(path), 1);
  late.m_sText1 = "late edit";
  theirs.m_sText1 = "their second edit";
  // This asks nothing, because the file still holds what theirs itself saved last.
  ASSERT_EQ(theirs.SaveFile(path, 1), 1);
  const std::string secondBytes = quortest::ReadFile(path);
  ui.messageAnswers = {plat::IDCANCEL};
  EXPECT_EQ(late.SaveFile(path, 1), JScript::kSaveCancelled);
  EXPECT_EQ(quortest::ReadFile(path), secondBytes);
  EXPECT_EQ(late.m_sText1, "late edit");
  // Brings mine up to date with their second edit. Without it the save further down would raise
  // the question itself.
  ASSERT_EQ(mine.ReadFile(path), 1);

  // Keep mine: written.
  JScript stale;
  ASSERT_EQ(stale.ReadFile(path), 1);
  // This save moves the file on past what stale has read, even though no text was edited.
  ASSERT_EQ(mine.SaveFile(path, 1), 1);  // mine is now current with the file
  stale.m_sText1 = "stale edit";
  ui.messageAnswers = {plat::IDNO};
  EXPECT_EQ(stale.SaveFile(path, 1), 1);
  JScript check;
  ASSERT_EQ(check.ReadFile(path), 1);
  EXPECT_EQ(check.m_sText1, "stale edit");
}

TEST_F(JScriptFileTest, NobodyToAskMeansNeitherEditIsLost) {
  // Headless host, and a recorder with no answer queued: the question is put as a
  // window would put it (reload, overwrite, cancel), and the answer writes nothing: the
  // file keeps their edit and the document mine.
  for (const bool recorder : {false, true}) {
    SCOPED_TRACE(recorder ? "recorder" : "headless host");
    const std::string path = Path(recorder ? "r.qcf" : "h.qcf");
    ASSERT_EQ(Sample().SaveFile(path, 0), 1);
    JScript mine, theirs;
    ASSERT_EQ(mine.ReadFile(path), 1);
    ASSERT_EQ(theirs.ReadFile(path), 1);
    theirs.m_sText1 = "their edit";
    ASSERT_EQ(theirs.SaveFile(path, 0), 1);

    mine.m_sText1 = "my edit";
    ui.messages.clear();
    // Without a host the question goes to standard error, which is why that is captured around the
    // save.
    if (!recorder) plat::SetUiHost(nullptr);
    testing::internal::CaptureStderr();
    const int rc = mine.SaveFile(path, 1);
    const std::string said = testing::internal::GetCapturedStderr();
    // The recorder is put back before the checks, so that a failing one cannot leave the test
    // without its host.
    plat::SetUiHost(&ui);

    EXPECT_EQ(rc, JScript::kSaveCancelled);
    EXPECT_EQ(mine.m_sText1, "my edit");
    JScript onDisk;
    ASSERT_EQ(onDisk.ReadFile(path), 1);
    EXPECT_EQ(onDisk.m_sText1, "their edit");
    if (recorder) {
      ASSERT_EQ(ui.messages.size(), 1u);
      // The low four bits of a message box style hold the button set; the rest are icon and other
      // flags.
      EXPECT_EQ(ui.messages[0].style & 0xF, plat::MB_YESNOCANCEL);
      EXPECT_EQ(ui.messages[0].keepAnswer, plat::IDCANCEL);
    } else {
      EXPECT_NE(said.find("此文件已经被其它窗口编辑过，是否重新加载！"), std::string::npos);
    }
  }
}

TEST_F(JScriptFileTest, SameStampButOtherContentStillCountsAsChanged) {
  const std::string path = Path("stamp.qcf");
  ASSERT_EQ(Sample().SaveFile(path, 0), 1);
  JScript mine, theirs;
  ASSERT_EQ(mine.ReadFile(path), 1);
  ASSERT_EQ(theirs.ReadFile(path), 1);
  theirs.m_sText4 = "changed";
  // Saving adds one to the stamp, so starting one lower makes their file carry the very stamp that
  // mine has read.
  theirs.m_nSaveStamp = mine.m_nSaveStamp - 1;  // its save lands on mine's stamp
  ASSERT_EQ(theirs.SaveFile(path, 0), 1);
  JScript probe;
  ASSERT_EQ(probe.ReadFile(path), 1);
  // Makes sure that the stamps really are equal, so that the change can only be found by comparing
  // content.
  ASSERT_EQ(probe.m_nSaveStamp, mine.m_nSaveStamp);
  ui.messageAnswers = {plat::IDYES};
  EXPECT_EQ(mine.SaveFile(path, 1), JScript::kSaveReloaded);
  EXPECT_EQ(mine.m_sText4, "changed");
}

TEST_F(JScriptFileTest, CalledScriptsNestAtMostThirtyTwoDeep) {
  // Builds from the inside out: each turn puts the script so far into a new outer one. The result
  // has one level more than the number of embedded scripts.
  auto chain = [](int embedded) {
    JScript s;
    for (int i = 0; i < embedded; ++i) {
      CallJScript c;
      c.m_sName = "level" + std::to_string(i);
      c.m_script = s;
      JScript outer;
      outer.m_callScripts.Add(c);
      s = outer;
    }
    return s;
  };
  // One less than the limit embedded, plus the outermost script, makes exactly kMaxCallDepth
  // levels, which must still be read.
  JScript ok = chain(JScript::kMaxCallDepth - 1);
  ASSERT_EQ(ok.SaveFile(Path("deep.qcf"), 0), 1);
  JScript back;
  EXPECT_EQ(back.ReadFile(Path("deep.qcf")), 1);
  JScript tooDeep = chain(JScript::kMaxCallDepth + 5);
  // Saving does not refuse the depth; the limit is applied when the file is read.
  ASSERT_EQ(tooDeep.SaveFile(Path("deeper.qcf"), 0), 1);
  EXPECT_EQ(back.ReadFile(Path("deeper.qcf")), 0);
}

TEST_F(JScriptFileTest, ShortRecordHoldsCurrentActionAndVariables) {
  JScript s = Sample();
  plat::CMemFile file;
  {
    // The archive has a scope of its own, so it is closed and gone before the file's bytes are
    // taken.
    plat::CArchive ar(&file, plat::CArchive::store);
    ASSERT_EQ(s.ESerializeMin(ar), 1);
    ar.Close();
  }
  const std::string bytes = file.ToString();
  EXPECT_EQ(bytes.substr(0, 8), std::string("\0\0\0\0\0\0\0\0", 8));
  plat::CMemFile in(bytes.data(), bytes.size());
  plat::CArchive ar(&in, plat::CArchive::load);
  JScript back;
  // The same method reads the short record back. It has no container header in front, so ReadFile
  // is not the way to load it.
  ASSERT_EQ(back.ESerializeMin(ar), 1);
  EXPECT_EQ(back.m_nCurAction, 0);
  EXPECT_EQ(back.GetValue("width"), "12.5");
}

}  // namespace
