#include <algorithm>
#include <cstdint>
#include <iterator>

#include "QuorStd/CStringOpr.h"
#include "QuorStd/stdstring.h"
#include "platform/Encoding.h"
#include "text/Pinyin.h"

namespace {
#include "text/PinyinTable.inc"

constexpr int kFirstCode = 1601;
constexpr int kLevel2First = 5601;
constexpr int kLevel2Last = 8794;

// Area-position code of a GB2312 character, or 0 for any other character.
int Gb2312Code(char32_t cp) {
  bool ok = false;
  const std::string gbk = plat::Utf8ToGbk(plat::EncodeUtf8(cp), &ok);
  if (!ok || gbk.size() != 2) return 0;
  const unsigned b1 = static_cast<unsigned char>(gbk[0]);
  const unsigned b2 = static_cast<unsigned char>(gbk[1]);
  if (b1 < 0xA1 || b2 < 0xA1) return 0;
  return static_cast<int>((b1 - 160) * 100 + (b2 - 160));
}

}  // namespace

namespace quorpinyin {

std::string FindLetter(int code) {
  const int position = code % 100;
  if (code < kFirstCode || code > kLevel2Last || position < 1 || position > 94) return "?";
  if (code <= kLevel1Last) {
    const auto* end = std::end(kLevel1First);
    const auto* it = std::upper_bound(std::begin(kLevel1First), end, code);
    return kSyllables[std::distance(std::begin(kLevel1First), it) - 1];
  }
  if (code < kLevel2First) return "?";
  const int index = (code / 100 - 56) * 94 + position - 1;
  const int syllable = kLevel2[index];
  return syllable ? kSyllables[syllable - 1] : "?";
}

std::string GetLetter(const std::string& text, bool initials, bool firstCapital,
                      bool otherCapitals, bool separator) {
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[pos]);
    const char32_t cp = plat::DecodeUtf8(text, pos);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      if (separator) out += '\'';
      continue;
    }
    const int code = Gb2312Code(cp);
    if (code == 0) continue;  // not GB2312 (or malformed): dropped without a separator
    std::string syllable = FindLetter(code);
    if (initials) syllable.resize(1);
    if (!firstCapital) syllable[0] = static_cast<char>(syllable[0] + 32);
    if (!otherCapitals) {
      // Only the single-byte letters; the umlaut letter of lu/nu stays as it is.
      for (std::size_t i = 1; i < syllable.size(); ++i)
        if (static_cast<unsigned char>(syllable[i]) < 0x80)
          syllable[i] = static_cast<char>(syllable[i] + 32);
    }
    out += syllable;
    if (separator) out += '\'';
  }
  return out;
}

}  // namespace quorpinyin

std::string CStringOpr::Cn2PinYin(const std::string& text, int initials, int firstCapital,
                                  int otherCapitals, int separator) {
  return quorpinyin::GetLetter(text, initials != 0, firstCapital != 0, otherCapitals != 0,
                               separator != 0);
}

std::string stdstring::getLetter(const std::string& text, bool initials, bool firstCapital,
                                 bool otherCapitals, bool separator) {
  return quorpinyin::GetLetter(text, initials, firstCapital, otherCapitals, separator);
}

std::string stdstring::findLetter(int code) { return quorpinyin::FindLetter(code); }
