// Text files: the string-list reader, the text-file class and the line reader that
// detects UTF-16, UTF-8 and code page 936.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "QuorStd/CStdioFileEx.h"
#include "QuorStd/CStringOpr.h"
#include "QuorStd/CTextFile.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"

// The seed routine saves a few lines, one empty and one with a tab, as UTF-8, GBK and UTF-16. The
// entry point writes the input to one file and reads it through four readers in turn, dropping
// what they return.
QUOR_FUZZ_SEEDS() {
  const std::string path = quorfuzz::ScratchDir() + "/seed.txt";
  const std::vector<std::string> lines = {"first line", "第二行 中文", "", "tab\there"};
  std::string bytes;
  if (CStringOpr::SaveTextFile(lines, path) && plat::ReadWholeFile(path, bytes)) {
    quorfuzz::Seed("utf8.txt", bytes);
    quorfuzz::Seed("gbk.txt", plat::Utf8ToGbk(bytes));
  }
  // A file exception here costs only the UTF-16 seed; the other two are already stored.
  try {
    CStdioFileEx f(path, plat::CFile::modeCreate | plat::CFile::modeWrite | CStdioFileEx::modeUtf16Write);
    for (const std::string& l : lines) f.WriteString(l + "\n");
    // Closed before the file is read back, so that all written lines are in it.
    f.Close();
    if (plat::ReadWholeFile(path, bytes)) quorfuzz::Seed("utf16.txt", bytes);
  } catch (const plat::CException&) {
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string path = quorfuzz::InputFile(data, size, "input.txt");
  std::vector<std::string> lines;
  CStringOpr::LoadTextFile(lines, path);
  std::string joined;
  CStringOpr::LoadTextFile(joined, path);
  CTextFile text;
  // The reader gets a copy of the path, so the Open below uses the original name whatever happens
  // to this one.
  std::string name = path, all;
  text.ReadTextFile(name, all);
  try {
    CStdioFileEx f;
    if (f.Open(path, plat::CFile::modeRead | plat::CFile::typeText)) {
      std::string line;
      // The loop ends at the first failed read or after 100000 lines, which bounds the time for
      // one input.
      for (int i = 0; i < 100000 && f.ReadString(line); ++i) {
      }
      f.GetCharCount();
    }
  } catch (const plat::CException&) {
  }
  return 0;
}
