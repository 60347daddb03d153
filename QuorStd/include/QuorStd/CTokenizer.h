#pragma once
// Reads a line of separated values one field at a time ('x,y,z', "|" records),
// converting each field to the type asked for, with a default for a missing or
// unreadable one. Any one of the delimiter characters ends a field; texts and
// delimiters are UTF-8 and delimiters match whole characters only.
#include <cstdint>
#include <string>

#include "QuorStd/QuorStdExport.h"

class QUORSTD_EXPORT CTokenizer {
 public:
  CTokenizer();
  CTokenizer(const std::string& text, const std::string& delimiters);
  CTokenizer(const CTokenizer&) = default;
  CTokenizer& operator=(const CTokenizer&) = default;
  virtual ~CTokenizer();

  // The next field (empty between two delimiters and at the end).
  virtual std::string Next();
  // At the end: def. quoted: the text between the next pair of double quotation marks,
  // delimiters included; the rest up to the next delimiter is skipped.
  virtual std::string NextString(int quoted = 0, const std::string& def = "");
  // The next field read as a C number from its start; def when nothing can be read.
  virtual int NextInt(int def = 0);
  virtual int32_t NextLong(int32_t def = 0);
  virtual float NextFloat(float def = 0.0f);
  virtual double NextDouble(double def = 0.0);
  // A number gives 1 when non-zero, else 0; "true"/"false" in any case give 1/0.
  virtual int NextBool(int def = 0);
  // 1 while the position is before the end of the text.
  virtual int HasMoreTokens();
  // Takes effect from the current position on.
  virtual void SetDelimiter(const std::string& delimiters);
  // A new text, read from its start.
  virtual void SetString(const std::string& text);

 protected:
  // True when the character text[start, end) is one of the delimiters.
  bool IsDelimiter(std::size_t start, std::size_t end) const;

  std::string m_strString;
  std::string m_strDelimiters;
  int m_nCurPos = 0;  // byte offset into m_strString
};
