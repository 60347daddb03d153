// Properties of the entity base by key (names or DXF group codes), entity ids as text
// and the entity command texts.
#include <climits>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "EntityText.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/JImage.h"
#include "platform/NumText.h"

using quorview_entity::LeadingDouble;
using quorview_entity::NumberText;
using quorview_entity::SameNoCase;

namespace {

constexpr int kNoCode = INT_MIN;
const std::string kSep = "=|=";

// The group code of a key: its leading integer when it begins with one.
int GroupCode(const std::string& key) {
  std::size_t i = 0;
  if (i < key.size() && (key[i] == '+' || key[i] == '-')) ++i;
  if (i >= key.size() || key[i] < '0' || key[i] > '9') return kNoCode;
  return plat::CLeadingInt(key);
}

struct KeyMatch {
  const std::string& key;
  int code;
  bool is(const char* name) const { return SameNoCase(key, name); }
  bool is(int c) const { return code == c; }
};

}  // namespace

int JImage::SetEnt(const std::string& key, const std::string& value) {
  if (key.empty()) return 0;
  const KeyMatch k{key, GroupCode(key)};
  int result = 1;
  if (k.is("COLOR") || k.is(62)) {
    m_nColor = plat::CLeadingInt(value);
  } else if (k.is("LAYER") || k.is(8)) {
    m_sLayer = value;
  } else if (k.is("LTYPE") || k.is("LINETYPE") || k.is(6)) {
    m_sLineType = value;
  } else if (k.is("LTSCALE") || k.is(48)) {
    m_dLineTypeScale = LeadingDouble(value);
  } else if (k.is("ERASE") || k.is(60)) {
    m_bErase = plat::CLeadingInt(value);
  } else if (k.is("ALPHA")) {
    m_dAlpha = LeadingDouble(value);
  } else if (k.is("MATE")) {
    m_nMaterial = plat::CLeadingInt(value);
  } else if (k.is("MA") || k.is("MATERIAL")) {
    m_sMaterial = value;
  } else if (k.is("XDATA")) {
    m_sXData = value;
  } else if (k.is("DATA")) {
    SetDataByString(value);
  } else if (k.is("Smooth")) {
    m_dSmooth = LeadingDouble(value);
  } else if (k.is("SmoothLen")) {
    m_dSmoothLen = LeadingDouble(value);
  } else if (k.is("handle")) {
    m_sHandle = value;
  } else if (k.is("pfhandle") || k.is(5)) {
    m_sPlatformHandle = value;
  } else {
    result = 0;
  }
  if (IsA() == desc() && isPlatform()) {
    m_sPlatformData = "SETDXF";
    STDGlobeInfo()->SetResult(std::string());
    RunPlatform("EntityOperation", {key, value});
    result = 1;
  }
  return result;
}

std::string JImage::GetEnt(const std::string& key) {
  const KeyMatch k{key, GroupCode(key)};
  const bool base = IsA() == desc();
  const bool platform = base && isPlatform();
  // The result list is always emptied first, so a function that is not registered
  // answers "" instead of the previous call's result.
  auto ask = [this](const char* word, const std::vector<std::string>& params) {
    m_sPlatformData = word;
    STDGlobeInfo()->SetResult(std::string());
    RunPlatform("EntityOperation", params);
    return STDGlobeInfo()->GetResult(0);
  };

  if (k.is("COLOR") || k.is(62))
    return (platform ? ask("GETDXF", {"62"}) : NumberText(m_nColor)) + kSep;
  if (k.is("LAYER") || k.is(8)) return (platform ? ask("GETDXF", {"8"}) : m_sLayer) + kSep;
  if (k.is("RECT")) {
    JRect r;
    if (platform)
      r.SetDataByString(ask("GETRECT", {}));
    else
      r = GetRect();
    if (!r.isValid(0)) r = JRect();
    return r.GetDataToString();
  }
  if (k.is("BOX")) return GetBox().GetDataToString();
  if (k.is("ALPHA")) return NumberText(m_dAlpha) + kSep;
  if (k.is("MATE")) return NumberText(m_nMaterial) + kSep;
  if (k.is("POINT")) {
    if (base && !m_sPlatform.empty()) return ask("GETPOINT", {}) + kSep;
    return kSep;
  }
  if (k.is("XDATA")) return m_sXData;
  if (k.is("DATA")) return GetDataToString();
  if (k.is(370)) return NumberText(m_dWidth);
  if (k.is(1000)) return m_sXData;
  // Code 5 reads what it sets, the platform handle; "handle" reads the entity's own.
  if (k.is(5)) return m_sPlatformHandle;
  if (k.is("LTYPE") || k.is("LINETYPE") || k.is(6)) return m_sLineType;
  if (k.is("LTSCALE") || k.is(48)) return NumberText(m_dLineTypeScale);
  if (k.is("ERASE") || k.is(60)) return NumberText(m_bErase);
  if (k.is("KIND") || k.is(0)) return (platform ? ask("GETKIND", {}) : IsA()) + kSep;
  if (k.is("Smooth")) return NumberText(m_dSmooth);
  if (k.is("SmoothLen")) return NumberText(m_dSmoothLen);
  if (k.is("handle")) return m_sHandle;
  if (k.is("pfhandle")) return m_sPlatformHandle;
  if (platform && !key.empty()) return ask("GETDXF", {key});
  return std::string();
}

std::string JImage::EntID2String(const CIntArray& ids) {
  std::string text;
  int start = -1, end = -1;
  const int n = static_cast<int>(ids.size());
  auto put = [&]() {
    if (!text.empty()) text += ":";
    text += std::to_string(start);
    if (end != start) {
      text += end == start + 1 ? ":" : "-";
      text += std::to_string(end);
    }
  };
  for (int i = 0; i <= n; ++i) {
    const int cur = i < n ? ids[static_cast<std::size_t>(i)] : -1;
    if (i == 0) {
      start = end = cur;
      continue;
    }
    if (i < n && cur == end + 1) {
      end = cur;
      continue;
    }
    put();
    start = end = cur;
  }
  return text;
}

namespace {

// Points of the command texts in the point's own text form.
std::string Pt(const JPoint3d& p) { return p.GetDataToString(",", 0, ""); }

std::string Command(const char* word, const CIntArray& ids,
                    std::initializer_list<std::string> fields) {
  std::string text = word;
  text += kSep + ids.GetDataToString(":", 0);
  for (const std::string& f : fields) text += kSep + f;
  return text;
}

}  // namespace

std::string JImage::GetPFO_MoveEnt(const CIntArray& ids, JPoint3d from, JPoint3d to) {
  return Command("MOVEENT", ids, {Pt(from), Pt(to)});
}

std::string JImage::GetPFO_CopyEnt(const CIntArray& ids, JPoint3d from, JPoint3d to) {
  return Command("COPYENT", ids, {Pt(from), Pt(to)});
}

std::string JImage::GetPFO_ScaleEnt(const CIntArray& ids, JPoint3d a, JPoint3d b) {
  return Command("SCALEENT", ids, {Pt(a), Pt(b)});
}

std::string JImage::GetPFO_MirrorEnt(const CIntArray& ids, JPoint3d a, JPoint3d b, int flag) {
  return Command("MIRRORENT", ids, {Pt(a), Pt(b), std::to_string(flag)});
}

std::string JImage::GetPFO_RotateEnt(const CIntArray& ids, JPoint3d base, double angle,
                                     JPoint3d b) {
  // The angle keeps its six decimals.
  return Command("ROTATEENT", ids, {Pt(base), plat::CFormat("%f", angle), Pt(b)});
}

std::string JImage::GetPFO_TranformBy(const CIntArray& ids, const JMatrix& m) {
  return Command("TRANFORMBY", ids, {m.GetDataToString(",")});
}
