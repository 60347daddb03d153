#pragma once
// The pinyin look-up behind CStringOpr::Cn2PinYin, on GB2312 area-position codes
// (area x 100 + position, 101 to 9494). Exported for the standard-string helpers.
#include <string>

#include "QuorStd/QuorStdExport.h"

namespace quorpinyin {

// The syllable in capitals for a code ("ZHONG", "L\u00fc"), or "?".
QUORSTD_EXPORT std::string FindLetter(int code);
// Walks UTF-8 text: ASCII stays, GB2312 characters become syllables, anything else is
// dropped. initials keeps one letter per syllable; firstCapital/otherCapitals choose
// the letter case; separator puts "'" after each ASCII character and syllable.
QUORSTD_EXPORT std::string GetLetter(const std::string& text, bool initials, bool firstCapital,
                                     bool otherCapitals, bool separator);

}  // namespace quorpinyin
