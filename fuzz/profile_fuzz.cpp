// Section/key settings files: every read form over the input (section and key lists,
// values through small and whole buffers, integers, the settings class's lists), then
// one rewrite of the parsed file.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "QuorStd/CDataFile.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"
#include "platform/Profile.h"

namespace {

// The seed routine writes one settings file through the profile functions and the settings class,
// then stores its bytes as UTF-8, UTF-16 and GBK seeds. The entry point puts the input in a file,
// lists its sections, and reads up to 16 keys in each of the first eight sections through both
// interfaces. Both halves work on a fixed path, so the write call with null section, key and value
// is made around the work to keep state of one run from reaching the next.
std::string SeedPath() { return quorfuzz::ScratchDir() + "/seed.ini"; }

// Returns the finished file and clears up after it: the bytes are read first, because the later
// steps drop the parse and delete the file.
std::string TakeSeedFile() {
  std::string bytes;
  plat::ReadWholeFile(SeedPath(), bytes);
  plat::WritePrivateProfileString(nullptr, nullptr, nullptr, SeedPath().c_str());
  std::remove(SeedPath().c_str());
  return bytes;
}

}  // namespace

QUOR_FUZZ_SEEDS() {
  const std::string p = SeedPath();
  plat::WritePrivateProfileString("Main", "Name", "值 value", p.c_str());
  plat::WritePrivateProfileString("Main", "Count", "42", p.c_str());
  plat::WritePrivateProfileString("Other", "Quoted", "\" padded \"", p.c_str());
  CDataFile settings(p);
  settings.SetData("Lists", "K", std::vector<std::string>{"a", "b", "第三"});
  settings.SetData("Lists", "D", 3.25);
  const std::string utf8 = TakeSeedFile();
  quorfuzz::Seed("utf8.ini", utf8);
  std::u16string wide = plat::Utf8ToUtf16(utf8);
  std::string utf16("\xFF\xFE", 2);
  // Appends the low byte before the high byte, to match the FF FE mark: 值 is U+503C and becomes 3C
  // 50.
  for (char16_t c : wide) utf16 += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  quorfuzz::Seed("utf16.ini", utf16);
  quorfuzz::Seed("gbk.ini", plat::Utf8ToGbk(utf8));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string path = quorfuzz::InputFile(data, size, "input.ini");
  const char* file = path.c_str();
  plat::WritePrivateProfileString(nullptr, nullptr, nullptr, file);  // no cached parse
  char small[16];
  char big[4096];
  plat::GetPrivateProfileSectionNames(small, sizeof small, file);
  // A null section and a null key ask for a list of names, not for one value.
  plat::GetPrivateProfileString(nullptr, nullptr, "", big, sizeof big, file);
  std::vector<std::string> sections = plat::ProfileSectionNames(path);
  CDataFile settings(path);
  // The limits of 8 sections and 16 keys bound the work when an input declares thousands of them.
  for (std::size_t i = 0; i < sections.size() && i < 8; ++i) {
    const std::string& section = sections[i];
    plat::GetPrivateProfileSection(section.c_str(), small, sizeof small, file);
    std::vector<std::string> keys = plat::ProfileKeyNames(path, section);
    for (std::size_t k = 0; k < keys.size() && k < 16; ++k) {
      std::string value;
      plat::ReadProfileString(path, section, keys[k], value);
      // The same value was just read into a string of free length; here it must fit 16 bytes, so
      // longer values take the truncating path.
      plat::GetPrivateProfileString(section.c_str(), keys[k].c_str(), "def", small, sizeof small,
                                    file);
      plat::GetPrivateProfileInt(section.c_str(), keys[k].c_str(), 7, file);
      settings.GetData(section, keys[k], 1.5);
      std::vector<std::string> list;
      // Asks for a list under the key without its last five characters: a nine-character key gives
      // its first four. Without the size test the unsigned subtraction would wrap for short keys
      // and substr would return the whole key.
      settings.GetData(section, keys[k].substr(0, keys[k].size() > 5 ? keys[k].size() - 5 : 0),
                       list);
    }
  }
  // Rewrites the file only when a section was found, since sections[0] does not exist otherwise.
  if (!sections.empty()) plat::WritePrivateProfileString(sections[0].c_str(), "Added", "1", file);
  plat::WritePrivateProfileString(nullptr, nullptr, nullptr, file);
  return 0;
}
