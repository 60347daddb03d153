/*
 * Turns slash-separated format texts into rich-text character and paragraph settings or into
 * picture settings. Both parsers walk the list built by Items in order, so a later item overrides
 * an earlier one that sets the same field, and an unknown key is passed over silently. The same
 * short key can mean different things in the two: "b" is bold for text and the background for a
 * picture. Style items only add to the effects already in the character format, so SetTextDefaults
 * has to run before ApplyTextFormat.
 */
#include "jsoffice/EchoFormat.h"

#include <cstdlib>
#include <vector>

#include "QuorStd/CStringOpr.h"
#include "platform/Encoding.h"
#include "platform/NumText.h"

namespace echo {
namespace {

struct Item {
  std::string key;  // lower case
  std::string value;
  // Tells a bare "alpha" from "alpha=", since value is empty in both.
  bool hasValue = false;
};

std::vector<Item> Items(const std::string& format) {
  std::vector<Item> items;
  std::vector<std::string> parts;
  CStringOpr::SpliteStrToAry(format, "/", parts);
  for (const std::string& part : parts) {
    Item item;
    // Only the first "=" splits, so "view=a=b" gives key "view" and value "a=b". Without one, eq
    // is npos and substr takes the whole part as the key.
    const std::size_t eq = part.find('=');
    item.key = plat::AsciiLower(part.substr(0, eq));
    if (eq != std::string::npos) {
      item.value = part.substr(eq + 1);
      item.hasValue = true;
    }
    items.push_back(std::move(item));
  }
  return items;
}

// Compares exactly, so the names listed by callers must be lower case like the keys from Items.
bool Is(const std::string& key, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (key == n) return true;
  return false;
}

double ToDouble(const std::string& text) { return plat::CAtof(text.c_str()); }

std::vector<double> Numbers(const std::string& text) {
  std::vector<std::string> parts;
  CStringOpr::SpliteStrToAry(text, ",", parts);
  std::vector<double> v;
  for (const std::string& s : parts) v.push_back(ToDouble(s));
  return v;
}

// Reads up to three numbers starting at index from; missing ones stay 0, so "5,2" gives (5, 2, 0).
Vec3 ToVec(const std::vector<double>& n, std::size_t from) {
  Vec3 v;
  if (n.size() > from) v.x = n[from];
  if (n.size() > from + 1) v.y = n[from + 1];
  if (n.size() > from + 2) v.z = n[from + 2];
  return v;
}

}  // namespace

int ToInt(const std::string& text) { return plat::CLeadingInt(text); }

void SetTextDefaults(RichCharFormat& chr) {
  // Assigns the whole mask, which drops any bold, italic or underline the format held. Face name,
  // height and colour are left as they came in.
  chr.effects = RichCharFormat::kProtected;
  chr.yOffset = 0;
  chr.bCharSet = 134;
  chr.bPitchAndFamily = 2;
}

void ApplyTextFormat(const std::string& format, RichCharFormat& chr, RichParaFormat& para,
                     std::string& text, const std::function<void()>& clear) {
  for (const Item& it : Items(format)) {
    const std::string& k = it.key;
    if (Is(k, {"br", "enter", "p"})) {
      text += '\n';
    } else if (Is(k, {"align", "alignment", "a"})) {
      const std::string v = plat::AsciiLower(it.value);
      if (v == "left" || v == "l") para.wAlignment = 1;
      else if (v == "right" || v == "r") para.wAlignment = 2;
      else if (v == "center" || v == "c" || v == "cen") para.wAlignment = 3;
    } else if (Is(k, {"t", "tab"})) {
      const int n = ToInt(it.value);
      para.cTabCount = n < 0 ? 0 : n > 32 ? 32 : n;  // the record holds 32 stops
    } else if (Is(k, {"cls", "clear"})) {
      // Runs in the middle of the walk and does not touch text, so in "br/cls" the line break
      // gathered earlier is still in text afterwards.
      if (clear) clear();
    } else if (Is(k, {"f", "font"})) {
      // A Windows face name field holds 32 characters including the terminator, hence the cut to
      // 31.
      chr.szFaceName = plat::Utf8Substr(it.value, 0, 31);
    } else if (Is(k, {"h", "height", "size"})) {
      // Points become twips, 20 to the point, and the added half makes the cast round to nearest:
      // 10.5 gives 210.5, stored as 210. The limits are tested before the cast, because converting
      // an out-of-range double to int is undefined.
      const double twips = ToDouble(it.value) * 20 + 0.5;
      chr.yHeight = twips > 32767 ? 32767 : twips < 0 ? 0 : static_cast<int>(twips);
    } else if (Is(k, {"c", "color"})) {
      // A comma chooses the reader: "255,0,0" goes to GetRGBColor, a text without one to
      // GetRGBColor16.
      chr.crTextColor = it.value.find(',') != std::string::npos ? CStringOpr::GetRGBColor(it.value)
                                                                : CStringOpr::GetRGBColor16(it.value);
    } else if (Is(k, {"b", "bold"})) {
      chr.effects |= RichCharFormat::kBold;
    } else if (Is(k, {"i", "italic"})) {
      chr.effects |= RichCharFormat::kItalic;
    } else if (Is(k, {"u", "under", "underline"})) {
      chr.effects |= RichCharFormat::kUnderline;
    } else if (Is(k, {"offset", "y"})) {
      chr.yOffset = ToInt(it.value);
    } else if (Is(k, {"charset", "char"})) {
      // Keeps the low byte only, so 390 is stored as 134.
      chr.bCharSet = ToInt(it.value) & 0xFF;
    } else if (Is(k, {"pitchandfamily", "pf"})) {
      chr.bPitchAndFamily = ToInt(it.value) & 0xFF;
    }
  }
}

std::string NormaliseBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      // Skips the second half of a "\r\n" pair so that it counts as one break: "a\r\nb\rc" becomes
      // "a\nb\nc".
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

ImageFormat ParseImageFormat(const std::string& format) {
  ImageFormat f;
  for (const Item& it : Items(format)) {
    const std::string& k = it.key;
    if (Is(k, {"w", "width"})) {
      f.width = ToDouble(it.value);
    } else if (Is(k, {"h", "height"})) {
      f.height = ToDouble(it.value);
    } else if (Is(k, {"s", "size"})) {
      const std::vector<double> n = Numbers(it.value);
      // With a single number only the width changes: "s=200" leaves the height at its default of
      // 100 or at what an earlier item set.
      if (n.size() > 0) f.width = n[0];
      if (n.size() > 1) f.height = n[1];
    } else if (Is(k, {"view", "rect"})) {
      f.view = it.value;
    } else if (Is(k, {"ext", "fileext"})) {
      f.ext = it.value;
    } else if (Is(k, {"bk", "back", "b"})) {
      f.back = it.value;
    } else if (k == "3d") {
      f.is3d = true;
    } else if (k == "eye") {
      // Any camera item also makes the picture 3-D, so a separate "3d" item is not needed.
      f.is3d = f.hasPan = true;
      f.pan = ToVec(Numbers(it.value), 0);
    } else if (Is(k, {"up", "rotate"})) {
      f.is3d = f.hasRotate = true;
      f.rotate = ToVec(Numbers(it.value), 0);
    } else if (Is(k, {"cen", "center", "dir", "axis"})) {
      f.is3d = f.hasTarget = true;
      f.target = ToVec(Numbers(it.value), 0);
    } else if (Is(k, {"camera", "cam"})) {
      // Nine numbers in the order pan, target, rotate: "0,0,10,1,2,3,0,1,0" gives pan (0,0,10),
      // target (1,2,3) and rotate (0,1,0). All three flags are set even for a shorter list, whose
      // missing numbers read as 0.
      const std::vector<double> n = Numbers(it.value);
      f.is3d = f.hasPan = f.hasTarget = f.hasRotate = true;
      f.pan = ToVec(n, 0);
      f.target = ToVec(n, 3);
      f.rotate = ToVec(n, 6);
    } else if (Is(k, {"alpha", "a"})) {
      f.is3d = true;
      // A bare key makes the picture 3-D but leaves -1, meaning not set.
      if (it.hasValue) f.antiAliasing = ToInt(it.value) > 1 ? 1 : 0;
    } else if (Is(k, {"wire", "edge"})) {
      f.is3d = true;
      if (it.hasValue) f.option = ToInt(it.value) > 1 ? 1 : 0;
    } else if (Is(k, {"scale", "range"})) {
      f.is3d = f.hasDistance = true;
      f.distance = ToDouble(it.value) * 1000;
    }
  }
  // The file type is a name part: a script's extension must not lead out of the folder.
  if (f.ext.empty() || f.ext.find_first_of("/\\") != std::string::npos) f.ext = "bmp";
  return f;
}

}  // namespace echo
