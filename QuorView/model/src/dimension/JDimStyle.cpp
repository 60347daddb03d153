#include "QuorView/JDimStyle.h"

#include <cstdint>
#include <string_view>

#include "QuorStd/CDataFile.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/ArchiveText.h"
#include "platform/Archive.h"

namespace {

constexpr int32_t kStyleVersion = 2;

struct ArrowBlock {
  const char* name;
  const char* label;
};

// Names are the CAD host's arrow blocks; labels are what the style dialogs show.
constexpr ArrowBlock kArrowBlocks[JDimStyle::kArrowBlockCount] = {
    {"", "实心闭合"},
    {"_DOT", "点"},
    {"_DOTSMALL", "小点"},
    {"_DOTBLANK", "空心点"},
    {"_ORIGIN", "原点标记"},
    {"_ORIGIN2", "原点标记2"},
    {"_OPEN", "打开"},
    {"_OPEN90", "直角"},
    {"_OPEN30", "30度角"},
    {"_CLOSED", "闭合"},
    {"_SMALL", "空心小点"},
    {"_NONE", "无"},
    {"_OBLIQUE", "倾斜"},
    {"_BOXFILLED", "实心框"},
    {"_BOXBLANK", "框"},
    {"_CLOSEDBLANK", "空心闭合"},
    {"_DATUMFILLED", "实心基准三角形"},
    {"_DATUMBLANK", "基准三角形"},
    {"_INTEGRAL", "完整标记"},
    {"_ARCHTICK", "建筑标记"},
};

// Only ASCII letters change, so the bytes of other characters stay intact.
std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& ch : out)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return out;
}

std::string WithoutLeadingUnderscores(const std::string& text) {
  const std::size_t first = text.find_first_not_of('_');
  return first == std::string::npos ? std::string() : text.substr(first);
}

int32_t ReadInt(plat::CArchive& ar) {
  int32_t v = 0;
  ar >> v;
  return v;
}

double ReadDouble(plat::CArchive& ar) {
  double v = 0.0;
  ar >> v;
  return v;
}

}  // namespace

JDimStyle::JDimStyle() { Reset(); }

JDimStyle::~JDimStyle() = default;

void JDimStyle::Reset() {
  m_sName = "QRCAD";
  m_font = JFont();
  m_nAddScale = 1;
  m_nAddUnit = 0;
  m_nColor = 0;
  m_dTxt = 2.5;
  m_dLfac = 1.0;
  m_sBlk = "_OBLIQUE";
  m_dAsz = 1.4;
  m_dTsz = 0.0;
  m_dExe = 1.25;
  m_dTvp = 0.0;
  m_dExo = 1.25;
  m_dGap = 0.3;
  m_nDec = 3;
  m_nAdec = 2;
  m_nTofl = 1;
  m_nOxd = 0;
  m_nTih = 0;
  m_nToh = 0;
  m_nTix = 1;
  m_nJust = 0;
  m_nTfit = 3;
  m_nTmove = 2;
  m_nZin = 1;
  m_nTad = 1;
  m_dDle = 1.25;
}

int JDimStyle::ESerialize(plat::CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kStyleVersion;
    quorview::WriteArchiveText(ar, m_sName);
    if (!m_font.ESerialize(ar)) return 0;
    ar << static_cast<int32_t>(m_nAddScale) << static_cast<int32_t>(m_nAddUnit)
       << static_cast<int32_t>(m_nColor);
    ar << m_dTxt << m_dGap << m_dLfac;
    ar << static_cast<int32_t>(m_nDec);
    ar << m_dTsz << m_dAsz;
    quorview::WriteArchiveText(ar, m_sBlk);
    ar << m_dExe << m_dExo;
    for (int v :
         {m_nTofl, m_nOxd, m_nTih, m_nToh, m_nTix, m_nJust, m_nTfit, m_nTmove, m_nZin, m_nTad})
      ar << static_cast<int32_t>(v);
    ar << m_dTvp << m_dDle;
    ar << static_cast<int32_t>(m_nAdec);
    return 1;
  }
  const int32_t version = ReadInt(ar);
  if (version < 0 || version > kStyleVersion) return 0;
  Reset();
  m_sName = quorview::ReadArchiveText(ar);
  if (version >= 2 && !m_font.ESerialize(ar)) return 0;
  m_nAddScale = ReadInt(ar);
  m_nAddUnit = ReadInt(ar);
  m_nColor = ReadInt(ar);
  m_dTxt = ReadDouble(ar);
  m_dGap = ReadDouble(ar);
  m_dLfac = ReadDouble(ar);
  m_nDec = ReadInt(ar);
  m_dTsz = ReadDouble(ar);
  m_dAsz = ReadDouble(ar);
  m_sBlk = quorview::ReadArchiveText(ar);
  m_dExe = ReadDouble(ar);
  m_dExo = ReadDouble(ar);
  for (int* v : {&m_nTofl, &m_nOxd, &m_nTih, &m_nToh, &m_nTix, &m_nJust, &m_nTfit, &m_nTmove,
                 &m_nZin, &m_nTad})
    *v = ReadInt(ar);
  m_dTvp = ReadDouble(ar);
  m_dDle = ReadDouble(ar);
  if (version >= 1) m_nAdec = ReadInt(ar);
  return 1;
}

std::string JDimStyle::GetDimStyleName(double a, double b, double c) const {
  std::string name = m_sName;
  if (m_nAddScale) {
    name += "_" + CStringOpr::TrimZero(a, -1, 1);
    name += "_" + CStringOpr::TrimZero(b, -1, 1);
  }
  if (m_nAddUnit) name += "_" + CStringOpr::TrimZero(c, 5, 1);
  return name;
}

int JDimStyle::SaveAllData(const std::string& section, const std::string& path) const {
  const CDataFile file(path);
  int ok = 1;
  auto put = [&](const char* key, const auto& value) {
    if (!file.SetData(section, key, value)) ok = 0;
  };
  put("Name", m_sName);
  put("AddScale", m_nAddScale);
  put("AddUnit", m_nAddUnit);
  put("Color", m_nColor);
  put("txt", m_dTxt);
  put("gap", m_dGap);
  put("lfac", m_dLfac);
  put("dec", m_nDec);
  put("adec", m_nAdec);
  put("tsz", m_dTsz);
  put("asz", m_dAsz);
  put("blk", m_sBlk);
  put("exe", m_dExe);
  put("exo", m_dExo);
  put("tofl", m_nTofl);
  put("oxd", m_nOxd);
  put("tih", m_nTih);
  put("toh", m_nToh);
  put("tix", m_nTix);
  put("just", m_nJust);
  put("tfit", m_nTfit);
  put("tmove", m_nTmove);
  put("zin", m_nZin);
  put("tad", m_nTad);
  put("tvp", m_dTvp);
  put("dle", m_dDle);
  return ok;
}

void JDimStyle::LoadAllData(const std::string& section, const std::string& path) {
  const CDataFile file(path);
  auto get = [&](const char* key, auto& field) {
    const auto current = field;
    file.GetData(section, key, current, field);
  };
  get("Name", m_sName);
  get("AddScale", m_nAddScale);
  get("AddUnit", m_nAddUnit);
  get("Color", m_nColor);
  get("txt", m_dTxt);
  get("gap", m_dGap);
  get("lfac", m_dLfac);
  get("dec", m_nDec);
  get("adec", m_nAdec);
  get("tsz", m_dTsz);
  get("asz", m_dAsz);
  get("blk", m_sBlk);
  get("exe", m_dExe);
  get("exo", m_dExo);
  get("tofl", m_nTofl);
  get("oxd", m_nOxd);
  get("tih", m_nTih);
  get("toh", m_nToh);
  get("tix", m_nTix);
  get("just", m_nJust);
  get("tfit", m_nTfit);
  get("tmove", m_nTmove);
  get("zin", m_nZin);
  get("tad", m_nTad);
  get("tvp", m_dTvp);
  get("dle", m_dDle);
}

std::string JDimStyle::GetArrowBlockInfo(const std::string& text, int toName, int index) {
  if (index == -1) {
    const std::string upper = UpperAscii(text);
    for (const ArrowBlock& block : kArrowBlocks) {
      if (toName == 0) {
        const std::string name = UpperAscii(block.name);
        if (name == upper || WithoutLeadingUnderscores(name) == upper) return block.label;
      } else if (UpperAscii(block.label) == upper) {
        return block.name;
      }
    }
    return upper;
  }
  if (index >= 0 && index < kArrowBlockCount)
    return toName == 0 ? kArrowBlocks[index].label : kArrowBlocks[index].name;
  return text;
}
