#pragma once
// The suite's compact JSON text: no spaces or line breaks, members in byte order, one
// line feed at the end. Written here rather than by jsoncpp's writers, whose escaping
// of non-ASCII text changes between versions; the text is always UTF-8 (text that is
// not valid UTF-8 is taken as code page 936 and converted).
#include <json/writer.h>

#include <string>

#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT JsonWriter : public Json::Writer {
 public:
  JsonWriter() = default;
  ~JsonWriter() override = default;

  std::string write(const Json::Value& root) override;

  // A JSON string literal of text (quotes included), escaped as write does.
  static std::string QuoteString(const std::string& text);
  // The number text of a real: the shortest text that reads back to the same value,
  // always with "." or an exponent; NaN as null, infinities as 1e+9999 and -1e+9999.
  static std::string RealText(double value);

  std::string m_sDocument;
  // One space after each member's colon when set; nothing in the suite sets it.
  bool m_bYamlCompatibility = false;

 private:
  void WriteValue(const Json::Value& value);
};
