// The markup vocabulary of the HTML drawer: tags, entities, colours, the style sheet,
// style declarations, length units, and the scanners that cut tags and attributes out.
#include <QColor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPalette>
#include <QRegularExpression>

#include "platform/NumText.h"
#include "QuorCtrl/html/CPPHtmlDrawer.h"
#include "html/HtmlNum.h"

using htmlnum::MulDiv;
using htmlnum::ParseCUnsigned;

namespace {

// Used when SetCssStyles is given a null pointer. Percentage sizes are relative to the size in
// force when the rule is applied, so "sub" inside 10-unit text gives 7 (6.5 rounded up by MulDiv).
const char* const kDefaultCss =
    "body {font-size: 10pt; color:black; font-family:Verdana}\r\n"
    "p {font-size: 10pt; color:black; font-family:Verdana; font-weight:bold}\r\n"
    "h1 {font-size: 14pt; color:black; font-family:Verdana; font-weight:bold}\r\n"
    "h2 {font-size: 13pt; color:#ff9900; font-family:Verdana; font-weight:bold}\r\n"
    "h3 {font-size: 12pt; color:#ff9900; font-family:Arial; font-weight:bold}\r\n"
    "h4 {font-size: 10pt; color:black; font-family:Verdana; font-weight:bold}\r\n"
    "h5 {font-size: 9pt; color:#ff9900; font-family:Verdana; font-weight:bold}\r\n"
    "h6 {font-size: 65%; color:#626262; font-family:Verdana; font-weight:normal}\r\n"
    "pre {font-size: 9pt; font-family:\"Courier\"; background-color:#fbedbb}\r\n"
    "code {color:#990000; font-family:Arial}\r\n"
    "a:link {text-decoration:none; color:blue}\r\n"
    "a:hover {text-decoration:underline; color:blue}\r\n"
    "sub {font-size:65%; vertical-align:bottom}\r\n"
    "sup {font-size:65%; vertical-align:top}\r\n"
    "big {font-size:125%}\r\n"
    "small {font-size:75%}\r\n"
    ".cpp-comment {color:green; font-style:italic}\r\n";

// The dot counts as a word character so that a class selector such as ".cpp-comment" is found at
// its dot. The ranges are plain ASCII, so accented letters and non-Latin digits do not start a
// name.
bool IsAlphaNum(QChar c, bool withSigns) {
  const ushort u = c.unicode();
  if ((u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '.') return true;
  return withSigns && (u == '+' || u == '-' || u == '*' || u == '/');
}

}  // namespace

// ---- numbers ----

namespace htmlnum {

// Reads a number by the C literal rules and stops at the first character that is not a digit of
// the base: "0x1F" gives 31, "017" gives 15, "08" gives 0. Empty or non-numeric text gives 0, so a
// caller cannot tell that apart from a real zero.
unsigned ParseCUnsigned(const QString& s) {
  int i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  unsigned base = 10;
  if (i < s.size() && s[i] == '0') {
    base = 8;
    if (i + 1 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
      base = 16;
      i += 2;
    }
  }
  unsigned long long v = 0;
  for (; i < s.size(); ++i) {
    const ushort c = s[i].unicode();
    unsigned d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else break;
    // Letters a to f pass the digit test above whatever the base, so this check is what ends
    // "12em" at the "e" in base 10.
    if (d >= base) break;
    v = v * base + d;
    // Clamping inside the loop keeps v within 32 bits before the next step, so v * base + d cannot
    // overflow the 64-bit value however long the digit string is.
    if (v > 0xFFFFFFFFull) v = 0xFFFFFFFFull;
  }
  // The negation wraps modulo 2^32: "-1" gives 0xFFFFFFFF, which becomes -1 again when
  // GetLengthUnit casts it to int.
  return neg ? unsigned(0u - unsigned(v)) : unsigned(v);
}

// Computes a * b / c through a 64-bit product, so the multiplication cannot overflow. MulDiv(10,
// 65, 100) is (650 + 50) / 100 = 7. A zero divisor or a result outside int gives -1, which looks
// the same as a genuine -1.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  long long p = (long long)a * b;
  // Rounded half away from zero, as the platform call does.
  long long q = (p >= 0) == (c > 0) ? (llabs(p) + llabs(c) / 2) / llabs(c) : -((llabs(p) + llabs(c) / 2) / llabs(c));
  if (q > 0x7FFFFFFF || q < -0x7FFFFFFFll - 1) return -1;
  return int(q);
}

}  // namespace htmlnum

// ---- tables of the vocabulary ----

void CPPHtmlDrawer::SetListOfTags() {
  struct T {
    const char* name;
    int kind;
    const char* style;
  };
  // Aliases share a kind: "i" and "em" are both 2, "br" and a newline are both 7. Kind 0 must stay
  // unused because GetTagFromList returns it for an unknown tag. For kind 21 the third column
  // repeats the tag name, which matches the selectors in the default style sheet.
  static const T tags[] = {
      {"b", 1, "bold"},         {"i", 2, "italic"},       {"em", 2, "italic"},     {"u", 3, "underline"},
      {"s", 4, "strikeout"},    {"strike", 4, "strikeout"}, {"font", 5, "font"},   {"hr", 6, ""},
      {"br", 7, ""},            {"\n", 7, ""},            {"t", 8, ""},            {"\t", 8, ""},
      {"left", 9, "left"},      {"center", 10, "center"}, {"right", 11, "right"},  {"justify", 12, "justify"},
      {"baseline", 13, "baseline"}, {"top", 14, "top"},   {"vcenter", 15, "vcenter"}, {"middle", 15, "vcenter"},
      {"bottom", 16, "vcenter"}, {"bmp", 17, ""},         {"img", 17, ""},         {"icon", 18, ""},
      {"ilst", 19, ""},         {"string", 20, ""},       {"body", 21, "body"},    {"h1", 21, "h1"},
      {"h2", 21, "h2"},         {"h3", 21, "h3"},         {"h4", 21, "h4"},        {"h5", 21, "h5"},
      {"h6", 21, "h6"},         {"code", 21, "code"},     {"pre", 21, "pre"},      {"big", 21, "big"},
      {"small", 21, "small"},   {"sub", 21, "sub"},       {"sup", 21, "sup"},      {"span", 22, "span"},
      {"a", 23, "link"},
  };
  m_mapTags.clear();
  for (const T& t : tags) AddTagToList(QString::fromLatin1(t.name), t.kind, QString::fromLatin1(t.style));
}

void CPPHtmlDrawer::SetListSpecChars() {
  m_mapSpecChars.clear();
  AddSpecChar("&amp;", "&");
  AddSpecChar("&bull;", QString(QChar(0x2022)));
  AddSpecChar("&copy;", QString(QChar(0x00A9)));
  AddSpecChar("&euro;", QString(QChar(0x20AC)));
  AddSpecChar("&gt;", ">");
  AddSpecChar("&iquest;", QString(QChar(0x00BF)));
  // A doubled "<" is the escape for a literal one: SearchNextTag turns it back into a single "<"
  // and SearchTag steps over it. A single "<" here would be read as the start of a tag.
  AddSpecChar("&lt;", "<<");
  AddSpecChar("&nbsp;", " ");
  AddSpecChar("&para;", QString(QChar(0x00B6)));
  AddSpecChar("&pound;", QString(QChar(0x00A3)));
  AddSpecChar("&quot;", "\"");
  AddSpecChar("&reg;", QString(QChar(0x00AE)));
  AddSpecChar("&trade;", QString(QChar(0x2122)));
}

void CPPHtmlDrawer::SetTableOfColors() {
  m_mapColors.clear();
  // These names are left out of the table, so GetColorByName answers them with the caller's
  // default. "transparent" is not a paintable colour here; UnpackTextStyle tests for that word
  // itself before it asks for a background colour.
  static const char* const absent[] = {"darkgrey", "darkslategrey", "dimgrey", "grey", "lightgray",
                                       "lightslategrey", "slategrey", "transparent"};
  for (const QString& name : QColor::colorNames()) {
    bool skip = false;
    for (const char* a : absent) skip = skip || name == QLatin1String(a);
    if (skip) continue;
    SetColorName(name, CPPDrawManager::FromColor(QColor::fromString(name)));
  }
  // Replaces the entry the loop has just stored, so it has to come after it. A COLORREF keeps red
  // in the lowest byte: 0x8F red, 0xBC green and 0x8B blue make 0x8BBC8F.
  SetColorName("darkseagreen", 0x8F | (0xBC << 8) | (0x8B << 16));

  // The system colours, read once from the application's palette.
  const QPalette pal = QGuiApplication::instance() ? QGuiApplication::palette() : QPalette(Qt::lightGray);
  struct S {
    const char* name;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
  };
  const QPalette::ColorGroup A = QPalette::Active, D = QPalette::Disabled;
  const S sys[] = {
      {"scrollbar", A, QPalette::Button},       {"background", A, QPalette::Window},
      {"activecaption", A, QPalette::Highlight}, {"inactivecaption", A, QPalette::Mid},
      {"menu", A, QPalette::Window},             {"window", A, QPalette::Base},
      {"windowframe", A, QPalette::Shadow},      {"menutext", A, QPalette::WindowText},
      {"windowtext", A, QPalette::WindowText},   {"captiontext", A, QPalette::HighlightedText},
      {"activeborder", A, QPalette::Button},     {"inactiveborder", A, QPalette::Button},
      {"appworkspace", A, QPalette::Mid},        {"highlight", A, QPalette::Highlight},
      {"highlighttext", A, QPalette::HighlightedText}, {"buttonface", A, QPalette::Button},
      {"threedface", A, QPalette::Button},       {"buttonshadow", A, QPalette::Dark},
      {"threedshadow", A, QPalette::Dark},       {"graytext", D, QPalette::Text},
      {"buttontext", A, QPalette::ButtonText},   {"inactivecaptiontext", D, QPalette::WindowText},
      {"buttonhighlight", A, QPalette::Light},   {"threedhighlight", A, QPalette::Light},
      {"threeddarkshadow", A, QPalette::Shadow}, {"threedlightshadow", A, QPalette::Midlight},
      {"infotext", A, QPalette::ToolTipText},    {"infobackground", A, QPalette::ToolTipBase},
  };
  // The values are copies, so a later palette change shows up here after this method runs again. A
  // system name that equals a named colour would overwrite it, since this loop runs last.
  for (const S& s : sys) SetColorName(QString::fromLatin1(s.name), CPPDrawManager::FromColor(pal.color(s.group, s.role)));
}

void CPPHtmlDrawer::AddTagToList(const QString& name, int kind, const QString& styleName) {
  m_mapTags[name] = TagEntry{kind, styleName};
}
void CPPHtmlDrawer::AddSpecChar(const QString& entity, const QString& text) { m_mapSpecChars[entity] = text; }
void CPPHtmlDrawer::SetColorName(const QString& name, COLORREF color) { m_mapColors[name] = color; }

// Returns the tag's kind, or 0 when it is unknown. A leading "/" is stripped and reported through
// closing, so "/b" gives kind 1, style "bold" and closing true; closing stays true even if the
// rest is unknown. The lookup is case-sensitive and the built-in names are lower case, so the
// caller must fold the case first.
int CPPHtmlDrawer::GetTagFromList(QString tag, QString& styleName, bool& closing) const {
  styleName.clear();
  closing = false;
  if (tag.startsWith('/')) {
    closing = true;
    tag.remove(0, 1);
  }
  auto it = m_mapTags.find(tag);
  if (it == m_mapTags.end()) return 0;
  styleName = it->second.style;
  return it->second.kind;
}

// When the drawer is disabled the same grey-out colour answers every name, known or not, and def
// is ignored. Names must arrive in lower case to match the table; UnpackTextStyle lowers its whole
// text before it gets here.
CPPHtmlDrawer::COLORREF CPPHtmlDrawer::GetColorByName(const QString& name, COLORREF def) const {
  if (!m_bIsEnable) return m_crDisabled;
  auto it = m_mapColors.find(name);
  return it == m_mapColors.end() ? def : it->second;
}

// ---- style sheet ----

void CPPHtmlDrawer::SetCssStyles(const char* styles) {
  // The sheet replaces the previous one entirely; nothing is merged. Null selects the default
  // sheet, whereas an empty string leaves no styles at all.
  m_mapStyles.clear();
  m_strCssStyles = QString::fromUtf8(styles ? styles : kDefaultCss);
  const QString& text = m_strCssStyles;
  int pos = 0;
  while (pos < text.size()) {
    // Skips line breaks and punctuation between rules. The selector is then the run up to a space
    // or "{", so "a:link" stays whole and serves as the lookup key.
    if (!GetIndexNextAlphaNum(text, pos)) break;
    const int start = pos;
    while (pos < text.size() && text[pos] != ' ' && text[pos] != '{') ++pos;
    const QString selector = text.mid(start, pos - start);
    const int open = text.indexOf('{', pos);
    if (open < 0) break;
    const int close = text.indexOf('}', open + 1);
    // A rule without its closing brace ends the scan; the rules stored before it are kept.
    if (close < 0) break;
    if (!selector.isEmpty()) SetTextStyle(selector, text.mid(open + 1, close - open - 1));
    pos = close + 1;
  }
}

void CPPHtmlDrawer::SetCssStyles(unsigned id, const char* dll) {
  const QString css = dll ? GetStringFromDll(id, QString::fromUtf8(dll)) : GetStringFromResource(id);
  // Goes through the other overload so that both sources are parsed alike. The temporary byte
  // array lives until the call returns. Its data pointer is not null even for empty text, so an
  // empty resource gives an empty sheet and not the default one.
  SetCssStyles(css.toUtf8().constData());
}

// A selector seen twice keeps the later declarations as a whole; the two lists are not combined.
// Keys are lowered here, in GetTextStyle and in RemoveTextStyle, and the three must agree or
// lookups will miss. The declarations stay as written until UnpackTextStyle lowers them.
void CPPHtmlDrawer::SetTextStyle(const QString& selector, const QString& declarations) {
  m_mapStyles[selector.toLower()] = declarations;
}

// The pointer refers to the string inside the map, so it must not be kept across RemoveTextStyle
// or a reload of the sheet. Null means there is no such selector.
const QString* CPPHtmlDrawer::GetTextStyle(const QString& selector) const {
  auto it = m_mapStyles.find(selector.toLower());
  return it == m_mapStyles.end() ? nullptr : &it->second;
}

void CPPHtmlDrawer::RemoveTextStyle(const QString& selector) { m_mapStyles.erase(selector.toLower()); }

void CPPHtmlDrawer::AddToTextStyle(const QString&, const QString&) {}

// Layers a rule on top of cs: properties the rule does not name keep their current values, and an
// unknown selector changes nothing.
void CPPHtmlDrawer::SelectNewHtmlStyle(const QString& selector, STRUCT_CHANGESTYLE& cs) {
  const QString* decl = GetTextStyle(selector);
  if (decl) UnpackTextStyle(*decl, cs);
}

void CPPHtmlDrawer::SetDefaultStyles(STRUCT_CHANGESTYLE& cs) {
  const int w = cs.nCellWidth, h = cs.nCellHeight;
  cs = STRUCT_CHANGESTYLE();
  cs.nCellWidth = w;  // not part of the defaults
  cs.nCellHeight = h;
}

// Applies "name: value;" pairs to cs from left to right, so later ones win and relative values
// build on earlier ones: "font-size:20px; font-size:50%" ends at 10. The text is lowered as a
// whole because names and keywords are compared in lower case; font family names are lowered with
// it. Unknown names are read past and ignored.
void CPPHtmlDrawer::UnpackTextStyle(QString text, STRUCT_CHANGESTYLE& cs) {
  text = text.toLower();
  if (text.isEmpty()) return;
  int pos = 0;
  while (pos < text.size()) {
    // Property names start at a letter, digit or "." (the signs of values are skipped).
    while (pos < text.size() && !IsAlphaNum(text[pos], false)) ++pos;
    if (pos >= text.size()) break;
    const int start = pos;
    while (pos < text.size() && text[pos] != ' ' && text[pos] != ':') ++pos;
    const QString name = text.mid(start, pos - start);
    const int before = pos;
    // For "color:red; size:2" the name scan stops at ":", this call returns "red" and leaves pos
    // on the ";", and the skip at the top of the loop carries on to "size".
    const QString value = GetParameterString(text, pos, ':', ";");
    if (pos == before) ++pos;  // no value: always move on
    // The current field is handed to the helpers as the fallback, so an unrecognised keyword
    // leaves most properties as they were. For sizes it is also the base of a percentage.
    if (name == "font-size") cs.nSizeFont = GetLengthUnit(value, cs.nSizeFont, true);
    else if (name == "font-family") cs.sFaceFont = GetStyleString(value, cs.sFaceFont);
    else if (name == "font-style") cs.bItalicFont = GetStyleFontStyle(value, cs.bItalicFont);
    else if (name == "font-weight") cs.nWeightFont = GetStyleFontWeight(value, cs.nWeightFont);
    else if (name == "text-align") cs.nHorzAlign = GetStyleHorzAlign(value, cs.nHorzAlign);
    else if (name == "text-transform") cs.nTextTransform = GetStyleTextTransform(value, cs.nTextTransform);
    else if (name == "color") cs.crText = m_bIsEnable ? GetStyleColor(value, cs.crText) : m_crDisabled;
    else if (name == "background-color") {
      // Mode 1 means no background and leaves crBkgnd untouched. A disabled drawer takes this
      // branch too, so its text gets no coloured background.
      if (value.isEmpty() || value == "transparent" || !m_bIsEnable) cs.nBkMode = 1;
      else {
        cs.nBkMode = 2;
        cs.crBkgnd = GetStyleColor(value, cs.crBkgnd);
      }
    } else if (name == "text-decoration") StyleTextDecoration(value, cs);
    else if (name == "vertical-align") cs.nVertAlign = GetStyleVertAlign(value, cs.nVertAlign);
    else if (name == "border-color") {
      cs.crBorderLight = m_bIsEnable ? GetStyleColor(value, cs.crBorderLight) : m_crDisabled;
      cs.crBorderDark = m_bIsEnable ? GetStyleColor(value, cs.crBorderDark) : m_crDisabled;
    } else if (name == "border-width" || name == "size") {
      cs.nBorderWidth = StyleBorderWidth(value, cs.nBorderWidth);
      // Width and style are kept in step: zero width turns the border off, and a real width
      // switches on a solid border if there was none. Order therefore matters: "border-style:none;
      // border-width:2px" ends with style 1, while the reverse order ends with style 0.
      if (cs.nBorderWidth == 0) cs.nBorderStyle = 0;
      else if (cs.nBorderStyle == 0) cs.nBorderStyle = 1;
    } else if (name == "border-style") {
      cs.nBorderStyle = StyleBorder(value, cs.nBorderStyle);
      // A visible style needs some thickness, so a border that had none gets a width of 1. Turning
      // the style off leaves the width as it is.
      if (cs.nBorderStyle != 0 && cs.nBorderWidth == 0) cs.nBorderWidth = 1;
    } else if (name == "margin") cs.nCellPadding = GetLengthUnit(value, cs.nCellPadding);
    else if (name == "padding") cs.nCellSpacing = GetLengthUnit(value, cs.nCellSpacing);
  }
}

// ---- value keywords ----

CPPHtmlDrawer::COLORREF CPPHtmlDrawer::GetStyleColor(const QString& value, COLORREF def) const {
  if (value.isEmpty()) return def;
  // The "#" form needs exactly six hex digits; the three-digit short form falls back to def.
  if (value[0] == '#') {
    if (value.size() != 7) return def;
    bool ok = false;
    const unsigned rgb = value.mid(1).toUInt(&ok, 16);
    if (!ok) return def;
    // Swaps red and blue, since the text has red first and a COLORREF has it in the lowest byte:
    // "#ff9900" becomes 0x0099FF.
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
  }
  // A leading digit means a raw COLORREF with no swap, so "255" is pure red and "0xff0000" is
  // blue. This path and the "#" path do not look at m_bIsEnable, which is why UnpackTextStyle
  // tests it before calling.
  if (value[0].isDigit()) return ParseCUnsigned(value);
  return GetColorByName(value, def);
}

// An empty value resets to normal, while an unknown word keeps the current setting. The alignment,
// transform and border-style helpers below follow the same pattern.
bool CPPHtmlDrawer::GetStyleFontStyle(const QString& value, bool def) const {
  if (value.isEmpty() || value == "normal") return false;
  if (value == "italic" || value == "oblique") return true;
  return def;
}

// The current weight is not used: whatever is not one of the keywords goes to the number parser.
int CPPHtmlDrawer::GetStyleFontWeight(const QString& value, int) const {
  if (value.isEmpty() || value == "normal") return 400;
  if (value == "bold") return 700;
  if (value == "bolder") return 900;
  if (value == "lighter") return 100;
  return plat::CLeadingInt(value.toStdString());
}

int CPPHtmlDrawer::GetStyleHorzAlign(const QString& value, int def) const {
  if (value.isEmpty() || value == "left") return 0;
  if (value == "center") return 1;
  if (value == "right") return 2;
  if (value == "justify") return 3;
  return def;
}

int CPPHtmlDrawer::GetStyleVertAlign(const QString& value, int def) const {
  if (value.isEmpty() || value == "baseline") return 3;
  if (value == "middle" || value == "vcenter") return 1;
  if (value == "top") return 0;
  if (value == "bottom") return 2;
  return def;
}

int CPPHtmlDrawer::GetStyleTextTransform(const QString& value, int def) const {
  if (value.isEmpty() || value == "none") return 0;
  if (value == "uppercase") return 1;
  if (value == "lowercase") return 2;
  if (value == "capitalize") return 3;
  return def;
}

// The position in the table is the result, so "solid" is 0, "vgradient" is 2 and "metal" is 15.
// Reordering the names changes their codes, and the loop bound must match the table's length.
// Other text is tried as a number, so a code can also be given directly.
int CPPHtmlDrawer::GetStyleBkgndEffect(const QString& value, int def) {
  static const char* const names[] = {"solid",    "hgradient", "vgradient", "hcgradient", "vcgradient", "3hgradient",
                                      "3vgradient", "noise",   "diagshade", "hshade",     "vshade",     "hbump",
                                      "vbump",    "softbump",  "hardbump",  "metal"};
  if (value.isEmpty()) return def;
  if (value == "transparent") return -1;
  for (int i = 0; i < 16; ++i)
    if (value == QLatin1String(names[i])) return i;
  return GetLengthUnit(value, def);
}

int CPPHtmlDrawer::StyleBorder(const QString& value, int def) const {
  if (value.isEmpty() || value == "none") return 0;
  if (value == "solid") return 1;
  if (value == "dotted") return 3;
  if (value == "dashed") return 2;
  if (value == "double") return 6;
  return def;
}

// "thin" and "thick" scale the current width: 4 becomes 3 or 5. Rounding leaves a width of 1 at 1
// in both cases, and 0 stays 0, which makes UnpackTextStyle switch the border off.
int CPPHtmlDrawer::StyleBorderWidth(const QString& value, int def) {
  if (value == "thin") return MulDiv(def, 75, 100);
  if (value == "thick") return MulDiv(def, 125, 100);
  if (value == "medium") return def;
  return GetLengthUnit(value, def);
}

// Words add up and are applied in order: "underline overline" sets both, and "none underline"
// clears the three flags and then sets one. A lone "underline" does not remove a strike-out
// already in force. An empty value counts as "none".
void CPPHtmlDrawer::StyleTextDecoration(const QString& value, STRUCT_CHANGESTYLE& cs) const {
  const QStringList words = (value.isEmpty() ? QString("none") : value).split(QRegularExpression("[ ,]"), Qt::SkipEmptyParts);
  for (const QString& w : words) {
    if (w == "none") cs.bUnderlineFont = cs.bStrikeOutFont = cs.bOverlineFont = false;
    else if (w == "underline") cs.bUnderlineFont = true;
    else if (w == "line-through") cs.bStrikeOutFont = true;
    else if (w == "overline") cs.bOverlineFont = true;
  }
}

// Reads letters with optional signs and writes to m_defStyle, the drawer's own default style. A
// sign covers just the next known letter: "-bi" clears bold and sets italic.
void CPPHtmlDrawer::GetStyleFontShortForm(const QString& value) {
  bool set = true;
  for (QChar c : value) {
    switch (c.unicode()) {
      case '-': set = false; continue;
      case '+': set = true; continue;
      case 'b': m_defStyle.nWeightFont = set ? 700 : 400; break;
      case 'i': m_defStyle.bItalicFont = set; break;
      case 'u': m_defStyle.bUnderlineFont = set; break;
      case 's': m_defStyle.bStrikeOutFont = set; break;
      case 'o': m_defStyle.bOverlineFont = set; break;
      // In this switch, continue moves on to the next character and skips the reset of set below.
      // A pending "-" therefore survives spaces and unknown letters, so "- b" still clears bold.
      default: continue;
    }
    set = true;
  }
}

// Converts a length to device units, with def as the result for an empty value and the base for a
// percentage. Percentages are handled before the sign is removed. Units are compared in lower
// case, so the caller has to lower the value first.
int CPPHtmlDrawer::GetLengthUnit(const QString& valueIn, int def, bool fontSize) {
  QString value = valueIn;
  if (value.isEmpty()) return def;
  if (IsPercentableValue(value))
    return MulDiv(def, plat::CLeadingInt(value.left(value.size() - 1).toStdString()), 100);
  if (value[0] == '+' || value[0] == '-') value.remove(0, 1);
  const int n = plat::CLeadingInt(value.toStdString());
  const QString unit = value.right(2);
  // Without a paint device the absolute units assume 96 dots per inch; "10pt" is then 10 * 96 / 72
  // = 13, with the fraction cut off.
  const int dpiY = m_hDC && m_hDC->device() ? m_hDC->device()->logicalDpiY() : 96;
  // "em" and "ex" are measured on m_font as it stands at the time of the call, not on the font
  // described by the style being unpacked.
  const QFontMetrics fm(m_font, m_hDC ? m_hDC->device() : nullptr);
  if (unit == "px") return n;
  if (unit == "ex") return n * fm.boundingRect('x').height();
  if (unit == "em") return n * fm.height();
  if (unit == "in") return n * dpiY;
  if (unit == "cm") return int(double(n) * dpiY / 2.54);
  if (unit == "mm") return int(double(n) * dpiY / 25.4);
  if (unit == "pt") return n * dpiY / 72;
  if (unit == "pc") return n * dpiY / 6;
  int v = int(ParseCUnsigned(value));
  static const int htmlSizes[] = {8, 10, 12, 14, 18, 24, 36};
  // With fontSize set, a bare 1 to 7 is an HTML font size and is looked up: "3" gives 12 and "7"
  // gives 36. From 8 upwards the number is taken as it is, and "3px" has already returned 3 above.
  if (fontSize && v >= 1 && v <= 7) v = htmlSizes[v - 1];
  return v;
}

bool CPPHtmlDrawer::IsPercentableValue(const QString& value) const { return value.endsWith('%'); }

QString CPPHtmlDrawer::GetStyleString(const QString& value, const QString& def) const {
  return value.isEmpty() ? def : value;
}

int CPPHtmlDrawer::GetCountOfChars(const QString& text, QChar ch) const { return int(text.count(ch)); }

// Rewrites m_csHtmlText in place and has to run before the text is cut into tags, because the
// scanners rely on "<<" for a literal "<" and on the tags inserted here. Entities match in exact
// case and with their semicolon.
void CPPHtmlDrawer::ReplaceSpecChars() {
  for (const auto& [entity, repl] : m_mapSpecChars) m_csHtmlText.replace(entity, repl);
  // Carriage returns go first, so a "\r\n" pair yields one line break.
  m_csHtmlText.remove('\r');
  if (m_bEnableEscapeSequences) {
    m_csHtmlText.replace("\n", "<br>");
    m_csHtmlText.replace("\t", "<t>");
  } else {
    // Here line breaks vanish without a space in their place: "a\nb" becomes "ab".
    m_csHtmlText.remove('\n');
    m_csHtmlText.remove('\t');
  }
}

// ---- scanners ----

bool CPPHtmlDrawer::GetIndexNextAlphaNum(const QString& text, int& pos, bool withSigns) const {
  // pos ends on the match, or at the end of the text when there is none, so callers can go on from
  // pos in either case.
  for (; pos < text.size(); ++pos)
    if (IsAlphaNum(text[pos], withSigns)) return true;
  return false;
}

// Stops on the first character that is in set; the next method is its opposite and stops on the
// first that is not. Both put pos at the end of the text when nothing fits, and the callers below
// test pos and ignore the returned character.
QChar CPPHtmlDrawer::GetIndexNextChars(const QString& text, int& pos, const QString& set) const {
  for (; pos < text.size(); ++pos)
    if (set.contains(text[pos])) return text[pos];
  return QChar(0);
}

QChar CPPHtmlDrawer::GetIndexNextNoChars(const QString& text, int& pos, const QString& set) const {
  for (; pos < text.size(); ++pos)
    if (!set.contains(text[pos])) return text[pos];
  return QChar(0);
}

// Returns the text before the next tag, puts the tag's body in tag and moves pos past it. On
// "ab<b>cd" the first call gives "ab", tag "b" and pos 5; the second gives "cd", an empty tag and
// pos 7. An empty tag also follows an escaped "<", so a loop must end on pos reaching the text's
// size, not on the tag.
QString CPPHtmlDrawer::SearchNextTag(const QString& text, QString& tag, int& pos) const {
  tag.clear();
  if (pos < 0) pos = 0;
  if (pos >= text.size()) {
    pos = int(text.size());
    return QString();
  }
  const int lt = text.indexOf('<', pos);
  if (lt < 0) {
    QString rest = text.mid(pos);
    pos = int(text.size());
    return rest;
  }
  QString result = text.mid(pos, lt - pos);
  // "<<" stands for one "<" and ends this piece of text: "x<<y" returns "x<" now and "y" on the
  // next call. A "<" as the very last character is treated the same way, which puts pos one past
  // the end until it is clamped.
  if (lt + 1 >= text.size() || text[lt + 1] == '<') {
    result += '<';
    pos = lt + 2;
    if (pos > text.size()) pos = int(text.size());
    return result;
  }
  pos = lt + 1;
  tag = GetTagBody(text, pos);
  return result;
}

QString CPPHtmlDrawer::GetTagBody(const QString& text, int& pos) const {
  const int gt = text.indexOf('>', pos);
  // pos stays where it is, just after the "<", so the caller has still moved forward and cannot
  // loop on the same character.
  if (gt < 0 || gt == pos) return QString();  // the "<" is dropped, the rest is text
  QString body = text.mid(pos, gt - pos);
  pos = gt + 1;
  return body;
}

// Matches by prefix, so "b" also finds "<body" and "<br". On success pos is on the "<" itself; on
// failure it is at the end of the text.
bool CPPHtmlDrawer::SearchTag(const QString& text, int& pos, const QString& name) const {
  const QString needle = "<" + name;
  if (pos < 0) pos = 0;
  int from = pos;
  while (from <= text.size()) {
    const int found = text.indexOf(needle, from);
    if (found < 0) break;
    if (found > 0 && text[found - 1] == '<') {  // the escaped "<<"
      from = found + 1;
      continue;
    }
    pos = found;
    return true;
  }
  pos = int(text.size());
  return false;
}

// Cuts tag down to its name and returns the rest: "font color=red" becomes "font" and "color=red".
// A value attached to the name keeps its sign, so "a=x" returns "=x". A tag without attributes is
// left unchanged and gives an empty string.
QString CPPHtmlDrawer::SplitTag(QString& tag) const {
  int i = 0;
  while (i < tag.size() && tag[i] != ' ' && tag[i] != '=') ++i;
  if (i >= tag.size()) return QString();
  QString attrs = tag.mid(i);
  tag.truncate(i);
  int j = 0;
  while (j < attrs.size() && attrs[j] == ' ') ++j;
  return attrs.mid(j);
}

// Call repeatedly with the same pos to walk the attributes; an empty name marks the end. An empty
// return value alone does not, since an attribute may have no value. For "=12 b=3" the first name
// is "12" with no value, then "b" with "3".
QString CPPHtmlDrawer::GetNextProperty(const QString& text, int& pos, QString& name) const {
  name.clear();
  if (!GetIndexNextAlphaNum(text, pos)) return QString();
  const int start = pos;
  while (pos < text.size() && text[pos] != ' ' && text[pos] != '=') ++pos;
  name = text.mid(start, pos - start);
  GetIndexNextNoChars(text, pos, " ");
  if (pos >= text.size() || text[pos] != '=') return QString();
  // Skips the "=" together with spaces around it, so "size = 3" reads like "size=3".
  GetIndexNextNoChars(text, pos, " =");
  if (pos >= text.size()) return QString();
  const QChar q = text[pos];
  if (q == '"' || q == '\'') {
    const int end = text.indexOf(q, pos + 1);
    // An unclosed quote takes the rest of the text as the value, whereas GetBeginParameter returns
    // nothing in that case.
    if (end < 0) {
      QString v = text.mid(pos + 1);
      pos = int(text.size());
      return v;
    }
    QString v = text.mid(pos + 1, end - pos - 1);
    pos = end + 1;
    return v;
  }
  const int start2 = pos;
  while (pos < text.size() && text[pos] != ' ') ++pos;
  return text.mid(start2, pos - start2);
}

QString CPPHtmlDrawer::GetParameterString(const QString& text, int& pos, QChar open, const QString& stops) const {
  GetIndexNextNoChars(text, pos, " ");
  // If open is missing, pos has moved over spaces alone, so the caller can read the next word from
  // there.
  if (pos >= text.size() || text[pos] != open) return QString();
  ++pos;
  return GetBeginParameter(text, pos, stops);
}

QString CPPHtmlDrawer::GetBeginParameter(const QString& text, int& pos, const QString& stops) const {
  GetIndexNextNoChars(text, pos, " ");
  if (pos >= text.size()) return QString();
  // Inside double quotes the stop characters are ordinary text, so a quoted value may contain ";".
  // pos ends after the closing quote.
  if (text[pos] == '"') {
    const int end = text.indexOf('"', pos + 1);
    if (end < 0) {
      pos = int(text.size());
      return QString();
    }
    QString v = text.mid(pos + 1, end - pos - 1);
    pos = end + 1;
    return v;
  }
  const int start = pos;
  // pos is left on the stop character, not past it; without one, the value runs to the end of the
  // text.
  GetIndexNextChars(text, pos, stops);
  return text.mid(start, pos - start).trimmed();
}

// Skips everything up to a letter, digit or dot, so "/b" yields "b". GetNameOfTag below skips
// spaces alone and yields "/b", keeping the slash by which GetTagFromList recognises a closing
// tag.
QString CPPHtmlDrawer::SearchPropertyOfTag(const QString& text, int& pos) const {
  if (!GetIndexNextAlphaNum(text, pos)) return QString();
  const int start = pos;
  while (pos < text.size() && text[pos] != ' ' && text[pos] != '=') ++pos;
  return text.mid(start, pos - start);
}

QString CPPHtmlDrawer::GetNameOfTag(const QString& text, int& pos) const {
  GetIndexNextNoChars(text, pos, " ");
  const int start = pos;
  while (pos < text.size() && text[pos] != ' ' && text[pos] != '=') ++pos;
  return text.mid(start, pos - start);
}
