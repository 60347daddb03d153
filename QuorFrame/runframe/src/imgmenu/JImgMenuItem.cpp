#include "QuorFrame/JImgMenuItem.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "QuorFrame/CScriptPreviewCache.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JLine.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JText.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"
#include "runframe/RunFrameGraphics.h"

namespace {

// Pictures larger than this are not made (the cache refuses them too).
constexpr int kMaxPicture = 4096;

int PictureSide(double cell) {
  return std::clamp(static_cast<int>(cell), 3, kMaxPicture);
}

// A card with the button's name, for a button whose file has no picture of its own
// (another kind of file, or a script that cannot be read). Text needs the application's
// fonts: without a Gui application there is no card.
std::string NameCard(const std::string& name, int w, int h, bool black) {
  if (!previewcache::HasGuiApplication() || name.empty()) return {};
  return RunFrameGraphics::Get().NameCard(name, w, h, black);
}

bool IsScript(const std::string& path) {
  return plat::CompareNoCase(CStringOpr::getExt(path), ".qcf") == 0;
}

}  // namespace

JImgMenuItem::~JImgMenuItem() = default;

bool JImgMenuItem::operator==(const JImgMenuItem& other) const {
  return m_aButtons == other.m_aButtons;
}

void JImgMenuItem::Reset() { *this = JImgMenuItem(); }

std::string JImgMenuItem::GetString() const {
  const auto num = [](double v) { return CStringOpr::TrimZero(v, -1, 1); };
  return m_sGroupName + "|" + m_sGroupTip + "|" + std::to_string(m_nRowCount) + "|" +
         std::to_string(m_nColCount) + "|" + num(m_dCellWidth) + "|" + num(m_dCellHeight) + "|" +
         std::to_string(m_nCurSel) + "|" + std::to_string(m_nBlackBack) + "|" +
         std::to_string(m_nColorful) + "|" + std::to_string(m_nShowTip);
}

void JImgMenuItem::SetString(const std::string& text) {
  std::vector<std::string> f;
  if (!CStringOpr::SpliteStrToAry(text, "|", f)) return;
  for (std::string& s : f) s = CStringOpr::TrimSpace(s, 0);
  const auto has = [&](std::size_t k) { return f.size() >= k; };
  const auto toInt = [&](std::size_t k) { return std::atoi(f[k - 1].c_str()); };
  const auto toDouble = [&](std::size_t k) { return std::atof(f[k - 1].c_str()); };
  if (has(1)) m_sGroupName = f[0];
  if (has(2)) m_sGroupTip = f[1];
  if (has(3)) m_nRowCount = toInt(3);
  if (has(4)) m_nColCount = toInt(4);
  if (has(5)) m_dCellWidth = toDouble(5);
  if (has(6)) m_dCellHeight = toDouble(6);
  if (has(7)) m_nCurSel = toInt(7);
  if (has(8)) m_nBlackBack = toInt(8);
  if (has(9)) m_nColorful = toInt(9);
  if (has(10)) m_nShowTip = toInt(10);
}

std::string JImgMenuItem::ButtonLine(const CJButtonParam& b) {
  std::string path = b.m_sName;
  if (!b.m_sCommand.empty()) {
    std::string params;
    for (char c : b.m_sCommand) {
      if (c == '\n' || c == '\r') continue;
      params += c == ';' ? '&' : c;
    }
    path += "?" + params;
  }
  return path + "|" + b.m_sCaption + "|" + b.m_sInfo + "|" + b.m_sBitmap2 + "|" + b.m_sBitmap;
}

void JImgMenuItem::MoidfyNoValidDate() {
  int w = kMaxPicture, h = kMaxPicture;
  // Only a Gui application has a screen: a run without one keeps the largest size.
  if (previewcache::HasGuiApplication()) RunFrameGraphics::Get().ScreenSize(w, h);
  MoidfyNoValidDate(w, h);
}

void JImgMenuItem::MoidfyNoValidDate(int screenWidth, int screenHeight) {
  m_nRowCount = std::clamp(m_nRowCount, 1, 100);
  m_nColCount = std::clamp(m_nColCount, 1, 100);
  // NaN (a field such as "nan") compares false everywhere: it becomes the smallest size.
  const auto limit = [](double v, double hi) {
    if (!(v >= 3.0)) return 3.0;
    return v > hi ? hi : v;
  };
  m_dCellWidth = limit(m_dCellWidth, std::max(3, screenWidth));
  m_dCellHeight = limit(m_dCellHeight, std::max(3, screenHeight));
}

int JImgMenuItem::FindImgMenuByName(std::string& path, const std::string& name) const {
  for (std::size_t i = 0; i < m_aButtons.size(); ++i)
    if (CStringOpr::getNameWithoutPath(m_aButtons[i].m_sName) == name) {
      path = m_aButtons[i].m_sName;
      return static_cast<int>(i);
    }
  return -1;
}

int JImgMenuItem::FindImgMenuByIndex(std::string& path, int index) const {
  if (index < 0 || index >= static_cast<int>(m_aButtons.size())) return -1;
  path = m_aButtons[index].m_sName;
  return index;
}

void JImgMenuItem::MakePicture(ImageSetup& item, const CJButtonParam& b) const {
  const int w = PictureSide(m_dCellWidth), h = PictureSide(m_dCellHeight);
  item.m_arImage.clear();
  item.m_rcImage = JRect();
  item.m_bColor = m_nColorful;
  item.m_bBlack = m_nBlackBack;
  item.m_sImgName = b.m_sCaption;
  item.m_sDwgName = b.m_sCaption;
  // Only scripts have pictures; the script is read, never written: a picture made from
  // it lives in the cache folder, keyed by the script's path, size and time.
  std::string bytes;
  // The group's colour and background choose how the script's picture is drawn; a
  // drawing is rendered as the 3-D preview shows it wherever a window session has that
  // renderer, and in plan elsewhere.
  const int state = m_nColorful ? (m_nBlackBack ? 0 : 1) : (m_nBlackBack ? 2 : 3);
  if (!IsScript(b.m_sName) ||
      !CScriptPreviewCache::PictureBytes(b.m_sName, w, h, state, 1, bytes)) {
    bytes = NameCard(b.m_sCaption, w, h, m_nBlackBack == 1);
    if (bytes.empty()) return;
  }
  if (m_nColorful == 0) RunFrameGraphics::Get().MakeGrey(bytes);
  item.m_arImage.assign(bytes.begin(), bytes.end());
  item.m_rcImage = JRect(0, 0, w, h);
}

void JImgMenuItem::GetAllPreview(int reread) {
  m_aMade.assign(m_aButtons.size(), true);
  if (reread || m_aPreviews.GetSize() != static_cast<int>(m_aButtons.size())) {
    m_aPreviews.Reset();
    for (const CJButtonParam& b : m_aButtons) {
      ImageSetup item;
      MakePicture(item, b);
      m_aPreviews.Add(item);
    }
    return;
  }
  for (int i = 0; i < m_aPreviews.GetSize(); ++i) MakePicture(m_aPreviews[i], m_aButtons[i]);
}

void JImgMenuItem::GetPreviews(int first, int count) {
  const int n = static_cast<int>(m_aButtons.size());
  if (m_aPreviews.GetSize() != n || m_aMade.size() != m_aButtons.size()) {
    m_aPreviews.Reset();
    // A place already has its button's name, so that a card waiting for its picture
    // counts as a button (and shows its tip) like the others.
    for (int i = 0; i < n; ++i) {
      ImageSetup place;
      place.m_sImgName = m_aButtons[i].m_sCaption;
      place.m_sDwgName = m_aButtons[i].m_sCaption;
      place.m_bColor = m_nColorful;
      place.m_bBlack = m_nBlackBack;
      m_aPreviews.Add(place);
    }
    m_aMade.assign(m_aButtons.size(), false);
  }
  const int from = std::max(0, first);
  const int last =
      static_cast<int>(std::min<long long>(n, static_cast<long long>(from) + std::max(0, count)));
  for (int i = from; i < last; ++i) {
    if (m_aMade[i]) continue;
    MakePicture(m_aPreviews[i], m_aButtons[i]);
    m_aMade[i] = true;
  }
}

void JImgMenuItem::DrawNullName(ImageSetup& item) {
  const std::string& name = item.m_sDwgName;
  auto* text = new JText(JPoint3d(0, 0, 0), name, 1, 1, std::string(), 3.0, 1.0);
  text->m_dWidthFactor = 0.7;
  JRect r = text->GetRect();
  item.Database().AddImgToDb(text);
  r *= 1.2;
  const JPoint3d lo = r.minPoint(), hi = r.maxPoint();
  JPoint3dArray pts;
  pts.Add(JPoint3d(lo.x - 1, lo.y - 1, 0));
  pts.Add(JPoint3d(hi.x + 1, lo.y - 1, 0));
  item.Database().AddImgToDb(new JPolyLine(pts, 0, 0.3, std::string(), 1.0));
  item.Database().AddImgToDb(new JLine(JPoint3d(lo.x - 1, lo.y - 1.7, 0),
                                       JPoint3d(hi.x + 1, lo.y - 1.7, 0), std::string()));
  item.Database().m_ImageArray.SetColor(5);
  item.m_rcView = JRect();
}
