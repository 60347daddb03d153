#include "QuorStd/CStringOpr.h"
#include "platform/Encoding.h"

namespace {

// The C character tests of the "C" locale, in the order that decides overlaps.
int ClassOfAscii(unsigned char c) {
  if ((c >= '0' && c <= '9') || c == '.') return 0;
  if (c == ' ' || (c >= '\t' && c <= '\r')) return 2;
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return 1;
  if (c > ' ' && c < 0x7F) return 2;  // punctuation: every other printable
  return 3;
}

}  // namespace

int CStringOpr::SpliteByType(const std::string& text, std::vector<std::string>& pieces,
                             std::vector<int>& classes, int oneChar) {
  std::string run;
  int runClass = -1;
  auto flush = [&] {
    if (runClass < 0) return;
    pieces.push_back(run);
    classes.push_back(runClass);
  };
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const unsigned char lead = static_cast<unsigned char>(text[pos]);
    int cls;
    if (lead < 0x80) {
      ++pos;
      cls = ClassOfAscii(lead);
    } else {
      plat::DecodeUtf8(text, pos);  // a whole character, whatever its length
      cls = 3;
    }
    if (oneChar || cls != runClass) {
      flush();
      run.assign(text, start, pos - start);
      runClass = cls;
    } else {
      run.append(text, start, pos - start);
    }
  }
  flush();
  return 1;
}
