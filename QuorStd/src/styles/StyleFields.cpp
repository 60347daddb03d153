#include "StyleFields.h"

#include <vector>

namespace quorstd::styles {

bool FontLine(const JFont& f, std::string& line) {
  return JoinFields({f.TextTag, f.StyleName, f.FontName, f.BigFontName, DoubleText(f.Height),
                     DoubleText(f.WidthFactor), IntText(f.bByUser), f.sByName},
                    line);
}

void ApplyFontLine(JFont& f, const std::string& line) {
  std::vector<std::string> p = SplitFields(line);
  const std::size_t n = p.size();
  if (n > 0) f.TextTag = p[0];
  if (n > 1) f.StyleName = p[1];
  if (n > 2) f.FontName = p[2];
  if (n > 3) f.BigFontName = p[3];
  if (n > 4) f.Height = TextToDouble(p[4]);
  if (n > 5) f.WidthFactor = TextToDouble(p[5]);
  if (n > 6) f.bByUser = TextToInt(p[6]);
  if (n > 7) f.sByName = p[7];
}

bool LayerLine(const JLayer& l, std::string& line) {
  return JoinFields(
      {l.LayerTag, l.Name, IntText(l.Color), l.LineType, IntText(l.bByUser), l.sByName, l.LineFile},
      line);
}

void ApplyLayerLine(JLayer& l, const std::string& line) {
  std::vector<std::string> p = SplitFields(line);
  const std::size_t n = p.size();
  if (n > 0) l.LayerTag = p[0];
  if (n > 1) l.Name = p[1];
  if (n > 2) l.Color = TextToInt(p[2]);
  if (n > 3) l.LineType = p[3];
  if (n > 4) l.bByUser = TextToInt(p[4]);
  if (n > 5) l.sByName = p[5];
  if (n > 6) l.LineFile = p[6];
}

const std::vector<std::string>& FontKeyNames() {
  static const std::vector<std::string> names = {"TextTag",     "StyleName", "FontName",
                                                 "BigFontName", "Height",    "WidthFactor",
                                                 "bByUser",     "sByName"};
  return names;
}

const std::vector<std::string>& LayerKeyNames() {
  static const std::vector<std::string> names = {"LayerTag", "Name",     "Color",   "LineType",
                                                 "LineView", "LineFile", "bByUser", "sByName"};
  return names;
}

bool SaveFontKeys(const JFont& f, KeySink& s) {
  return s.Set("TextTag", f.TextTag) && s.Set("StyleName", f.StyleName) &&
         s.Set("FontName", f.FontName) && s.Set("BigFontName", f.BigFontName) &&
         s.Set("Height", DoubleText(f.Height)) && s.Set("WidthFactor", DoubleText(f.WidthFactor)) &&
         s.Set("bByUser", IntText(f.bByUser)) && s.Set("sByName", f.sByName);
}

void LoadFontKeys(JFont& f, const KeySource& s) {
  ReadText(s, "TextTag", f.TextTag);
  ReadText(s, "StyleName", f.StyleName);
  ReadText(s, "FontName", f.FontName);
  ReadText(s, "BigFontName", f.BigFontName);
  ReadDouble(s, "Height", f.Height);
  ReadDouble(s, "WidthFactor", f.WidthFactor);
  ReadInt(s, "bByUser", f.bByUser);
  ReadText(s, "sByName", f.sByName);
}

bool SaveLayerKeys(const JLayer& l, KeySink& s) {
  return s.Set("LayerTag", l.LayerTag) && s.Set("Name", l.Name) &&
         s.Set("Color", IntText(l.Color)) && s.Set("LineType", l.LineType) &&
         s.Set("LineView", l.LineView) && s.Set("LineFile", l.LineFile) &&
         s.Set("bByUser", IntText(l.bByUser)) && s.Set("sByName", l.sByName);
}

void LoadLayerKeys(JLayer& l, const KeySource& s) {
  ReadText(s, "LayerTag", l.LayerTag);
  ReadText(s, "Name", l.Name);
  ReadInt(s, "Color", l.Color);
  ReadText(s, "LineType", l.LineType);
  ReadText(s, "LineView", l.LineView);
  ReadText(s, "LineFile", l.LineFile);
  ReadInt(s, "bByUser", l.bByUser);
  ReadText(s, "sByName", l.sByName);
}

}  // namespace quorstd::styles
