// Number bases, letter numbering and the stepping of numbered labels.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "QuorStd/CStringOpr.h"
#include "StringsInternal.h"
#include "platform/Encoding.h"
#include "platform/NumText.h"

using quorstrings::Format;
using quorstrings::IsDigit;

namespace {

// Values are 32-bit signed, as on the suite's Windows form. The decimal reading
// saturates like the C run time there does.
int32_t ReadDecimal(const std::string& text) { return plat::CLeadingInt(text); }

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A 32-bit unsigned conversion in base 16: leading blanks, a sign and a "0x" prefix are
// accepted, a value beyond 32 bits saturates, and a minus negates modulo 2^32.
uint32_t ReadHex(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && std::string_view(" \t\n\v\f\r").find(text[i]) != std::string_view::npos)
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
      HexValue(text[i + 2]) >= 0)
    i += 2;
  uint64_t v = 0;
  bool overflow = false;
  for (; i < text.size() && HexValue(text[i]) >= 0; ++i) {
    v = v * 16 + static_cast<uint64_t>(HexValue(text[i]));
    if (v > 0xFFFFFFFFull) {
      overflow = true;
      v = 0xFFFFFFFFull;
    }
  }
  if (overflow) return 0xFFFFFFFFu;
  uint32_t u = static_cast<uint32_t>(v);
  return negative ? 0u - u : u;
}

// Any character other than "0" is a set bit; the value wraps at 32 bits.
uint32_t ReadBinary(const std::string& text) {
  uint32_t v = 0;
  std::size_t pos = 0;
  while (pos < text.size()) v = (v << 1) | (plat::DecodeUtf8(text, pos) != U'0' ? 1u : 0u);
  return v;
}

std::string Signed(uint32_t v) { return Format("%d", static_cast<int32_t>(v)); }

// Longest run of digits holding at most one ".", from pos; returns the end just after
// its last digit, or npos when the run has no digit.
std::size_t DigitRunEnd(const std::string& s, std::size_t pos) {
  bool point = false;
  std::size_t end = std::string::npos;
  for (std::size_t i = pos; i < s.size(); ++i) {
    if (IsDigit(s[i])) {
      end = i + 1;
    } else if (s[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  return end;
}

}  // namespace

std::string CStringOpr::BinToDec(const std::string& bits) { return Signed(ReadBinary(bits)); }

std::string CStringOpr::BinToHex(const std::string& bits) { return Format("%X", ReadBinary(bits)); }

std::string CStringOpr::DecToHex(const std::string& dec) {
  return Format("%X", static_cast<uint32_t>(ReadDecimal(dec)));
}

std::string CStringOpr::DecToBin(const std::string& dec) {
  int32_t v = ReadDecimal(dec);
  std::string digits;
  if (v < 0) {
    // Negative values show their 32-bit two's complement, as DecToHex does.
    auto u = static_cast<uint32_t>(v);
    for (int bit = 31; bit >= 0; --bit) digits.push_back((u >> bit) & 1u ? '1' : '0');
    return digits;
  }
  for (; v != 0; v /= 2) digits.insert(digits.begin(), static_cast<char>('0' + v % 2));
  std::size_t pad = (4 - digits.size() % 4) % 4;
  if (digits.empty()) pad = 4;
  return std::string(pad, '0') + digits;
}

std::string CStringOpr::HexToDec(const std::string& hex) { return Signed(ReadHex(hex)); }

std::string CStringOpr::HexToBin(const std::string& hex) { return DecToBin(HexToDec(hex)); }

std::string CStringOpr::A2ZToDec(const std::string& letters) {
  std::u32string s = plat::Utf8ToUtf32(plat::AsciiUpper(letters));
  uint32_t sum = 0, place = 1;
  for (std::size_t i = s.size(); i-- > 0;) {
    sum += (static_cast<uint32_t>(s[i]) - 64u) * place;
    place *= 26u;
  }
  return Signed(sum);
}

std::string CStringOpr::DecToA2Z(const std::string& dec) {
  int64_t n = ReadDecimal(dec);
  if (n < 1) n = 2 - n;
  std::string out;
  do {
    out.insert(out.begin(), static_cast<char>('A' + (n - 1) % 26));
    n = (n - 1) / 26;
  } while (n != 0);
  return out;
}

std::string CStringOpr::Char2Hex(char c) {
  char buf[3];
  Char2Hex(static_cast<unsigned char>(c), buf);
  return std::string(buf, 2);
}

void CStringOpr::Char2Hex(unsigned char byte, char* out) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out[0] = kDigits[byte >> 4];
  out[1] = kDigits[byte & 0x0F];
  out[2] = '\0';
}

std::string CStringOpr::SplitOne(std::string& text) {
  std::string run;
  std::size_t cut = text.size();
  if (text.empty() || IsNumber(text) || text.find_first_of("0123456789") == std::string::npos) {
    cut = text.size();
  } else if (text[0] == '-' && text.size() > 1 && DigitRunEnd(text, 1) != std::string::npos) {
    cut = DigitRunEnd(text, 1);
  } else if (IsDigit(text[0]) || (text[0] == '.' && text.size() > 1 && IsDigit(text[1]))) {
    cut = DigitRunEnd(text, 0);
  } else {
    cut = text.find_first_of("0123456789");
  }
  run = text.substr(0, cut);
  text.erase(0, cut);
  return run;
}

std::string CStringOpr::IncreaseStr(const std::string& label, double step, int keepWidth) {
  std::vector<std::string> runs;
  for (std::string rest(label); !rest.empty();) runs.push_back(SplitOne(rest));
  if (!runs.empty() && std::fabs(step) > 0.001 && !IsNumber(runs.back())) runs.emplace_back("0");
  for (std::size_t i = runs.size(); i-- > 0;) {
    if (!IsNumber(runs[i])) continue;
    std::string stepped = TrimZero(plat::CStrtod(runs[i].c_str(), nullptr) + step, -1, 1);
    if (keepWidth && stepped.size() < runs[i].size())
      stepped.insert(0, runs[i].size() - stepped.size(), '0');
    runs[i] = stepped;
    break;
  }
  std::string out;
  for (const std::string& r : runs) out += r;
  return out;
}

std::string CStringOpr::PreBackString(const std::string& label, double step) {
  if (IsAlpha(label.c_str())) {
    // Rounded half away from zero; clamped so that the rounding itself stays defined.
    double clamped = std::fmax(-2e9, std::fmin(2e9, step));
    long long n = std::llround(std::isnan(clamped) ? 0.0 : clamped);
    long long number = std::strtoll(A2ZToDec(label).c_str(), nullptr, 10) + n;
    std::string letters = DecToA2Z(TrimZero(static_cast<double>(number), -1, 1));
    for (std::size_t i = 0; i < letters.size() && i < label.size(); ++i)
      if (label[i] >= 'a' && label[i] <= 'z')
        letters[i] = static_cast<char>(letters[i] - 'A' + 'a');
    return letters;
  }
  if (IsInteger(label.c_str(), 1, nullptr, nullptr)) {
    std::size_t point = label.find('.');
    int width = static_cast<int>(point == std::string::npos ? label.size() : point);
    return FormatString(plat::CStrtod(label.c_str(), nullptr) + step, width, -1, 1);
  }
  return label;
}
