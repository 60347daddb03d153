// Images of the HTML drawer: bitmaps, icons, image lists and animated strips in the
// flow of the text, and the tiled background of tables. Sources are the program's
// bundles, the caller's handle registry and image files inside the image folder.
#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "QuorCtrl/html/CPPHtmlDrawer.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "html/HtmlNum.h"

using htmlnum::MulDiv;

namespace {
// Percent sizes of icons are taken from this side and not from the picture's own size: width 50%
// gives an icon 16 pixels wide.
constexpr int kSystemIconSize = 32;
}

// The shadow colour is a grey whose three channels hold 255 * (100 - darken) / 100: darken 20
// gives 204, stored as 0xCCCCCC. The offsets also widen images with a shadow in DrawImageTag, so a
// change here calls for a new measuring pass.
void CPPHtmlDrawer::SetImageShadow(int offsetX, int offsetY, std::uint8_t darken, bool gradient, int depthX,
                                   int depthY) {
  m_nOffsetShadowX = offsetX;
  m_nOffsetShadowY = offsetY;
  m_nDepthShadowX = depthX;
  m_nDepthShadowY = depthY;
  m_nDarkenShadow = std::min<std::uint8_t>(darken, 100);
  m_bGradientShadow = gradient;
  const unsigned g = unsigned(MulDiv(255, 100 - m_nDarkenShadow, 100));
  m_crShadow = g | (g << 8) | (g << 16);
}

// Cuts the top row of the bitmap into frames of cx by cy and makes pixels of the mask colour
// transparent. A rest narrower than cx is dropped: a width of 50 with cx 16 gives frames at 0, 16
// and 32. The count argument is ignored.
void CPPHtmlDrawer::SetImageList(const QImage& bitmap, int cx, int cy, int, COLORREF mask) {
  m_imageList.clear();
  m_szImageList = QSize();
  if (bitmap.isNull() || cx <= 0 || cy <= 0) return;
  const QImage src = bitmap.convertToFormat(QImage::Format_ARGB32);
  // COLORREF keeps red in its low byte while QRgb keeps blue there, so the channels are taken
  // apart and put together again: mask 0x0000FF becomes pure red.
  const QRgb maskRgb = qRgb(int(mask & 0xFF), int((mask >> 8) & 0xFF), int((mask >> 16) & 0xFF));
  for (int x = 0; x + cx <= src.width(); x += cx) {
    QImage img = src.copy(x, 0, cx, cy);
    for (int y = 0; y < img.height(); ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int i = 0; i < img.width(); ++i)
        if ((line[i] & 0xFFFFFF) == (maskRgb & 0xFFFFFF)) line[i] = 0;
    }
    m_imageList.push_back(img);
  }
  m_szImageList = QSize(cx, cy);
}

void CPPHtmlDrawer::SetImageList(unsigned id, int cx, int cy, int count, COLORREF mask) {
  SetImageList(GetBitmapFromResources(id), cx, cy, count, mask);
}

std::string CPPHtmlDrawer::GetImageFolder() const {
  if (!m_strImageFolder.isEmpty()) return m_strImageFolder.toStdString();
  return STDGlobeInfo()->GetHelpPath();
}

// Each letter adds one effect and unknown letters are skipped. With offsets of 4 and a gradient
// shadow, "gs" gives the grey effect plus the gradient shadow; with both offsets zero the "s" adds
// nothing.
unsigned CPPHtmlDrawer::GetStyleImageShortForm(const QString& value) const {
  unsigned bits = 0;
  for (QChar c : value) {
    switch (c.unicode()) {
      case 'g': bits |= CPPDrawManager::IMAGE_EFFECT_GRAYEN; break;
      case 'd': bits |= CPPDrawManager::IMAGE_EFFECT_DARKEN; break;
      case 'l': bits |= CPPDrawManager::IMAGE_EFFECT_LIGHTEN; break;
      case 's':
        if (m_nOffsetShadowX != 0 || m_nOffsetShadowY != 0)
          bits |= m_bGradientShadow ? CPPDrawManager::IMAGE_EFFECT_GRADIENT_SHADOW : CPPDrawManager::IMAGE_EFFECT_SHADOW;
        break;
      default: break;
    }
  }
  return bits;
}

// Hot styles count too, so an image whose shadow appears just on hover has the same advance in
// both states and the line does not shift under the pointer.
bool CPPHtmlDrawer::IsImageWithShadow(const STRUCT_IMAGE& si) const {
  const unsigned bits = CPPDrawManager::IMAGE_EFFECT_SHADOW | CPPDrawManager::IMAGE_EFFECT_GRADIENT_SHADOW;
  return (si.nStyles & bits) || (si.nHotStyles & bits);
}

// Values not named in the markup keep what DrawImageTag put in si before the call. Attributes act
// in the order written: style sets both the normal and the hot effects, so hotstyle has to follow
// it to differ.
void CPPHtmlDrawer::AnalyseImageParam(const QString& attrs, STRUCT_IMAGE& si) {
  int p = 0;
  QString name;
  while (p < attrs.size()) {
    const QString v = GetNextProperty(attrs, p, name);
    if (name.isEmpty()) break;
    if (name == "index") si.nIndexImageList = GetLengthUnit(v, si.nIndexImageList);
    else if (name == "idres") si.nIdRes = GetLengthUnit(v, si.nIdRes);
    else if (name == "iddll") si.nIdDll = GetLengthUnit(v, si.nIdDll);
    else if (name == "handle") si.nHandle = GetLengthUnit(v, si.nHandle);
    else if (name == "cx") si.cx = GetLengthUnit(v, si.cx);
    else if (name == "cy") si.cy = GetLengthUnit(v, si.cy);
    else if (name == "width") {
      si.bPercentWidth = IsPercentableValue(v);
      si.nWidth = GetLengthUnit(v, si.nWidth);
    } else if (name == "height") {
      si.bPercentHeight = IsPercentableValue(v);
      si.nHeight = GetLengthUnit(v, si.nHeight);
    } else if (name == "speed") si.nSpeed = GetLengthUnit(v, si.nSpeed);
    else if (name == "style") si.nStyles = si.nHotStyles = GetStyleImageShortForm(v);
    else if (name == "hotstyle") si.nHotStyles = GetStyleImageShortForm(v);
    else if (name == "mask") {
      si.crMask = GetStyleColor(v, si.crMask);
      si.bUseMask = true;
    } else if (name == "file") {
      if (!v.isEmpty()) si.strSrcFile = v;
    } else if (name == "srcdll") {
      if (!v.isEmpty()) si.strPathDll = v;
    }
  }
}

// ---- sources ----

QImage CPPHtmlDrawer::GetBitmapFromResources(unsigned id) const {
  return id == 0 ? QImage() : CPPHtmlResources::Application().GetBitmap(id);
}

// A library named in markup is never loaded; the caller's bundle serves the number.
QImage CPPHtmlDrawer::GetBitmapFromDll(unsigned id, const QString&) const {
  if (id == 0 || !m_resources) return QImage();
  return m_resources->GetBitmap(id);
}

QImage CPPHtmlDrawer::GetImageFromHandle(int handle) const {
  auto it = m_handles.find(handle);
  return it == m_handles.end() ? QImage() : it->second;
}

// The file's real path when it lies inside the image folder, else empty.
QString CPPHtmlDrawer::ResolveImageFile(const QString& fileIn, bool applyBase) const {
  QString file = fileIn;
  file.replace('\\', '/');
  if (file.isEmpty()) return QString();
  // A relative name is taken from the folder of the base file: base /help/a.html and img/x.png
  // give /help/img/x.png.
  if (applyBase && !m_strPathBase.isEmpty() && QFileInfo(file).isRelative())
    file = QFileInfo(m_strPathBase).dir().filePath(file);
  // canonicalFilePath resolves links and ".." parts and returns an empty string for a file that
  // does not exist, so the comparison below sees the real location of both.
  const QString real = QFileInfo(file).canonicalFilePath();
  const QString root = QFileInfo(QString::fromStdString(GetImageFolder())).canonicalFilePath();
  if (real.isEmpty() || root.isEmpty()) return QString();
  // The added slash makes the match end at a folder name: with root /help, a file /help2/x.png is
  // refused.
  if (!real.startsWith(root + '/')) return QString();
  return real;
}

QImage CPPHtmlDrawer::GetBitmapFromFile(const QString& file) const {
  const QString path = ResolveImageFile(file, true);
  return path.isEmpty() ? QImage() : QImage(path);
}

// Stretches to exactly cx by cy without keeping the proportions. An icon that already fits is
// returned untouched, which spares a smoothing pass; a size of zero or less gives a null image.
static QImage SizedIcon(const QImage& icon, int cx, int cy) {
  if (icon.isNull() || cx <= 0 || cy <= 0) return QImage();
  if (icon.width() == cx && icon.height() == cy) return icon;
  return icon.scaled(cx, cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage CPPHtmlDrawer::GetIconFromResources(unsigned id, int cx, int cy) const {
  return id == 0 ? QImage() : SizedIcon(CPPHtmlResources::Application().GetIcon(id), cx, cy);
}

QImage CPPHtmlDrawer::GetIconFromDll(unsigned id, int cx, int cy, const QString&) const {
  if (id == 0 || !m_resources) return QImage();
  return SizedIcon(m_resources->GetIcon(id), cx, cy);
}

QImage CPPHtmlDrawer::GetIconFromFile(const QString& file, int cx, int cy) const {
  const QString path = ResolveImageFile(file, false);
  return path.isEmpty() ? QImage() : SizedIcon(QImage(path), cx, cy);
}

// ---- layout ----

void CPPHtmlDrawer::DrawImageTag(int kind, const QString& attrs, QPoint& pt, QSize& size) {
  // Runs in both passes and has to move pt by the same amount in each, because the drawing pass
  // relies on the line widths measured before. Mask defaults are set ahead of the attributes so
  // that markup can override them.
  STRUCT_IMAGE si;
  if (kind == 17) {
    si.bUseMask = true;
    si.crMask = 0xFFFFFF;
  } else if (kind == 19) {
    si.bUseMask = false;
    si.crMask = 0xFF00FF;
  }
  AnalyseImageParam(attrs, si);
  const bool hasSource = si.nIdRes || si.nIdDll || si.nHandle || !si.strSrcFile.isEmpty();

  // Places one image item of advance (aw, ah) on the line; draw runs only when drawing.
  auto place = [&](int drawnW, int drawnH, int alignH, const std::function<void(int, int, unsigned, bool)>& draw) {
    const bool shadow = IsImageWithShadow(si);
    // The shadow is part of the advance: 32 by 32 pixels with offsets of 4 take 36 by 36. An image
    // without area gets no shadow room.
    const int aw = drawnW + (shadow && drawnW && drawnH ? m_nOffsetShadowX : 0);
    const int ah = drawnH + (shadow && drawnW && drawnH ? m_nOffsetShadowY : 0);
    const int room = m_rect.left() + m_rect.width() - pt.x();
    // An image too wide for the rest of the line moves to the next one, unless it is the first
    // item: then a new line would gain nothing. With 20 pixels left, an advance of 36 wraps.
    if (m_nMaxWidth != 0 && m_rect.width() != 0 && aw > room && pt.x() != m_lineStartX) {
      m_hline.bWrappedLine = true;
      Tag_NewLine(pt, 1, size);
    }
    // Text on the same line reads this remainder to share out the justification space, so images
    // have to take their part off as well.
    m_nLineWidthLeft -= aw;
    if (m_bIsPrepareOutput) m_hline.nHorzAlign = m_defStyle.nHorzAlign;
    // A negative alignH aligns by the height with shadow, as list images and frames do; bitmaps
    // and icons pass their bare height, so their shadow does not count.
    const int y = VerticalAlignImage(pt.y(), alignH < 0 ? ah : alignH);
    if (Drawing() && drawnW != 0 && drawnH != 0) {
      if (m_defStyle.nTypeLink) StoreHyperlinkArea(pt.x(), y, pt.x() + aw, y + ah);
      unsigned effect = (m_defStyle.nTypeLink && m_nCurIndexLink == m_nHoverIndexLink) ? si.nHotStyles : si.nStyles;
      if (!m_bIsEnable) effect = (effect & ~0xFFu) | CPPDrawManager::IMAGE_EFFECT_MONOCHROME;
      draw(pt.x(), y, effect, shadow);
    }
    pt.rx() += aw;
  };
  const COLORREF shadowColor = m_bIsEnable ? m_crShadow : m_crDisabled;
  // The order settles tags with several sources: resource number, file, bundle number, then
  // handle. Passing functions means that just the chosen source is loaded.
  auto pick = [&](auto fromRes, auto fromFile, auto fromDll) -> QImage {
    if (si.nIdRes) return fromRes();
    if (!si.strSrcFile.isEmpty()) return fromFile();
    if (si.nIdDll) return fromDll();
    if (si.nHandle) return GetImageFromHandle(si.nHandle);
    return QImage();
  };

  if (kind == 17) {
    if (!hasSource) return;
    const QImage bmp = pick([&] { return GetBitmapFromResources(unsigned(si.nIdRes)); },
                            [&] { return GetBitmapFromFile(si.strSrcFile); },
                            [&] { return GetBitmapFromDll(unsigned(si.nIdDll), si.strPathDll); });
    if (bmp.isNull()) return;
    QSize natural;
    m_drawmanager.GetSizeOfBitmap(bmp, &natural);
    const int w = si.bPercentWidth ? MulDiv(natural.width(), si.nWidth, 100) : si.nWidth;
    const int h = si.bPercentHeight ? MulDiv(natural.height(), si.nHeight, 100) : si.nHeight;
    place(w, h, h, [&](int x, int y, unsigned effect, bool shadow) {
      m_drawmanager.DrawBitmap(m_hDC, x, y, w, h, bmp, si.bUseMask, si.crMask, effect, shadow, m_nOffsetShadowX,
                               m_nOffsetShadowY, m_nDepthShadowX, m_nDepthShadowY, shadowColor);
    });
    return;
  }

  if (kind == 18) {
    if (!hasSource) return;
    const int cx = si.bPercentWidth ? MulDiv(kSystemIconSize, si.nWidth, 100) : si.nWidth;
    const int cy = si.bPercentHeight ? MulDiv(kSystemIconSize, si.nHeight, 100) : si.nHeight;
    QImage icon = pick([&] { return GetIconFromResources(unsigned(si.nIdRes), cx, cy); },
                       [&] { return GetIconFromFile(si.strSrcFile, cx, cy); },
                       [&] { return GetIconFromDll(unsigned(si.nIdDll), cx, cy, si.strPathDll); });
    // The getters above size their icons themselves, while one from a handle comes back in its own
    // size. The condition repeats the order in pick to tell that the handle was the source.
    if (si.nHandle && !si.nIdRes && si.strSrcFile.isEmpty() && !si.nIdDll) icon = SizedIcon(icon, cx, cy);
    if (icon.isNull()) return;
    QSize sz;
    m_drawmanager.GetSizeOfIcon(icon, &sz);
    place(sz.width(), sz.height(), sz.height(), [&](int x, int y, unsigned effect, bool shadow) {
      m_drawmanager.DrawIcon(m_hDC, x, y, sz.width(), sz.height(), icon, effect, shadow, m_nOffsetShadowX,
                             m_nOffsetShadowY, m_nDepthShadowX, m_nDepthShadowY, shadowColor);
    });
    return;
  }

  // "ilst": an image of the drawer's list, or a frame of a strip.
  if (!hasSource) {
    if (m_imageList.empty() || si.nIndexImageList < 0 || size_t(si.nIndexImageList) >= m_imageList.size()) return;
    const QImage icon = m_imageList[size_t(si.nIndexImageList)];
    if (icon.isNull()) return;
    const int w = si.bPercentWidth ? MulDiv(m_szImageList.width(), si.nWidth, 100) : si.nWidth;
    const int h = si.bPercentHeight ? MulDiv(m_szImageList.height(), si.nHeight, 100) : si.nHeight;
    place(w, h, -1, [&](int x, int y, unsigned effect, bool shadow) {
      m_drawmanager.DrawIcon(m_hDC, x, y, w, h, icon, effect, shadow, m_nOffsetShadowX, m_nOffsetShadowY,
                             m_nDepthShadowX, m_nDepthShadowY, shadowColor);
    });
    return;
  }
  const QImage strip = pick([&] { return GetBitmapFromResources(unsigned(si.nIdRes)); },
                            [&] { return GetBitmapFromFile(si.strSrcFile); },
                            [&] { return GetBitmapFromDll(unsigned(si.nIdDll), si.strPathDll); });
  if (strip.isNull()) return;
  QSize natural;
  m_drawmanager.GetSizeOfBitmap(strip, &natural);
  // A missing frame side is copied from the other one; with neither given, the shorter side of the
  // picture is used, so a strip of 64 by 16 is read as four frames of 16 by 16.
  int fw = si.cx, fh = si.cy;
  if (fw > 0 && fh <= 0) fh = fw;
  else if (fw <= 0 && fh > 0) fw = fh;
  else if (fw <= 0 && fh <= 0) fw = fh = std::min(natural.width(), natural.height());
  // A frame without pixels has no frames at all: nothing to divide by.
  const int columns = fw > 0 ? natural.width() / fw : 0;
  const int rowsOfFrames = fh > 0 ? natural.height() / fh : 0;
  const int frames = columns * rowsOfFrames;
  int index = si.nIndexImageList;
  // The measuring pass files a record per animated strip and the drawing pass finds it again by
  // counting, so both must meet the strips in the same order. This comes before the range check
  // below, so that a strip without frames keeps its place in the count.
  if (si.nSpeed != 0) {
    if (m_bIsPrepareOutput) {
      m_arrAni.push_back(AnimationRecord{index, frames, 0, si.nSpeed});
    } else {
      ++m_nCurIndexAni;
      if (m_nCurIndexAni >= 0 && size_t(m_nCurIndexAni) < m_arrAni.size()) index = m_arrAni[size_t(m_nCurIndexAni)].nIndex;
    }
  }
  if (frames <= 0 || index < 0 || index >= frames) return;
  const int w = si.bPercentWidth ? MulDiv(fw, si.nWidth, 100) : si.nWidth;
  const int h = si.bPercentHeight ? MulDiv(fh, si.nHeight, 100) : si.nHeight;
  place(w, h, -1, [&](int x, int y, unsigned effect, bool shadow) {
    m_drawmanager.DrawImageList(m_hDC, x, y, w, h, strip, index, fw, fh, si.bUseMask, si.crMask, effect, shadow,
                                m_nOffsetShadowX, m_nOffsetShadowY, m_nDepthShadowX, m_nDepthShadowY, shadowColor);
  });
}

// The text holds one name and value, as in "file:back.png"; other names, a picture that cannot be
// read and the disabled state leave the background unpainted.
void CPPHtmlDrawer::DrawBackgroundImage(QPainter* dc, int x, int y, int width, int height, const QString& text) {
  if (!m_bIsEnable || text.size() <= 5 || !dc) return;
  int pos = 0;
  if (!GetIndexNextAlphaNum(text, pos)) return;
  const int start = pos;
  while (pos < text.size() && text[pos] != ' ' && text[pos] != ':') ++pos;
  const QString name = text.mid(start, pos - start);
  const QString value = GetParameterString(text, pos, ':', ";");
  QImage bmp;
  if (name == "idres") bmp = GetBitmapFromResources(unsigned(GetLengthUnit(value, 0)));
  else if (name == "iddll") bmp = GetBitmapFromDll(unsigned(GetLengthUnit(value, 0)), QString());
  else if (name == "file") bmp = GetBitmapFromFile(value);
  if (bmp.isNull()) return;
  m_drawmanager.MultipleCopy(dc, x, y, width, height, bmp);
}
