// Window placement and bar state in settings files, and fitting rectangles to the screen.
#include <QApplication>
#include <QCryptographicHash>
#include <QDockWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <algorithm>

#include "QuorCtrl/window/CWndOpr.h"
#include "QuorStd/CDataFile.h"
#include "QuorStd/CStringOpr.h"
#include "platform/NumText.h"

CWndOpr::~CWndOpr() = default;

bool CWndPlacement::operator==(const CWndPlacement& o) const {
  return length == o.length && flags == o.flags && showCmd == o.showCmd && ptMinX == o.ptMinX &&
         ptMinY == o.ptMinY && ptMaxX == o.ptMaxX && ptMaxY == o.ptMaxY && normal == o.normal;
}

CWndPlacement CWndOpr::GetWindowPlacement(QWidget* wnd) {
  CWndPlacement wp;
  if (!wnd) return wp;
  const Qt::WindowStates st = wnd->windowState();
  const bool minimised = st & Qt::WindowMinimized;
  const bool maximised = st & Qt::WindowMaximized;
  wp.showCmd = minimised ? 2 : maximised ? 3 : 1;
  wp.flags = (minimised && maximised) ? 2 : 0;
  QRect r = wnd->geometry();
  if (minimised || maximised || (st & Qt::WindowFullScreen)) {
    const QRect n = wnd->normalGeometry();
    if (n.isValid()) r = n;
  }
  wp.normal = CWndRect::FromQRect(r);
  return wp;
}

void CWndOpr::SetWindowPlacement(QWidget* wnd, const CWndPlacement& wp) {
  if (!wnd) return;
  const Qt::WindowStates plain =
      wnd->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
  // The normal rectangle is only taken while the window is in its normal state.
  if (wnd->windowState() != plain) wnd->setWindowState(plain);
  wnd->setGeometry(wp.normal.ToQRect());
  switch (wp.showCmd) {
    case 0:
      wnd->hide();
      break;
    case 2:
    case 6:
    case 7:
      wnd->setWindowState(plain | Qt::WindowMinimized | ((wp.flags & 2) ? Qt::WindowMaximized : Qt::WindowNoState));
      break;
    case 3:
      wnd->setWindowState(plain | Qt::WindowMaximized);
      break;
    default:
      break;
  }
}

std::string CWndOpr::PlaceSection(const std::string& name) {
  std::string sec = name.empty() ? std::string(kDefaultSection) : name;
  CStringOpr::RepairInvalidPathName(sec, "");
  for (char& c : sec) {
    if (c == '[') c = '{';
    else if (c == ']') c = '}';
  }
  return sec;
}

// A damaged record (edges of 2e9, right left of left) would make a window no screen
// can show: no larger than the screen, and the present size when the stored one is empty.
static void FitRectOnScreen(CWndRect& r, const CWndRect& present) {
  CWndRect screen = CWndOpr::VirtualScreen();
  screen.bottom -= CWndOpr::CaptionHeight();
  const int64_t maxW = std::max<int64_t>(1, screen.Width());
  const int64_t maxH = std::max<int64_t>(1, screen.Height());
  int64_t w = int64_t{r.right} - r.left, h = int64_t{r.bottom} - r.top;
  if (w <= 0) w = present.Width() > 0 ? present.Width() : maxW;
  if (h <= 0) h = present.Height() > 0 ? present.Height() : maxH;
  w = std::min(w, maxW);
  h = std::min(h, maxH);
  const int64_t x = std::clamp<int64_t>(r.left, screen.left, screen.right - w);
  const int64_t y = std::clamp<int64_t>(r.top, screen.top, screen.bottom - h);
  r = CWndRect(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(x + w),
               static_cast<int32_t>(y + h));
}

static std::string CaptionOf(QWidget* wnd) {
  return wnd ? wnd->windowTitle().toStdString() : std::string();
}

void CWndOpr::SaveWindowPlace(QWidget* wnd, const std::string& name, const std::string& settFile) {
  if (!wnd || settFile.empty()) return;
  const CWndPlacement wp = GetWindowPlacement(wnd);
  const std::string sec = PlaceSection(name);
  CDataFile f(settFile);
  f.SetData(sec, "Ver", kPlaceVersion);
  f.SetData(sec, "Lenth", wp.length);
  f.SetData(sec, "flags", wp.flags);
  f.SetData(sec, "showCmd", wp.showCmd);
  f.SetData(sec, "ptMinPositionx", wp.ptMinX);
  f.SetData(sec, "ptMinPositiony", wp.ptMinY);
  f.SetData(sec, "ptMaxPositionx", wp.ptMaxX);
  f.SetData(sec, "ptMaxPositiony", wp.ptMaxY);
  f.SetData(sec, "left", wp.normal.left);
  f.SetData(sec, "top", wp.normal.top);
  f.SetData(sec, "right", wp.normal.right);
  f.SetData(sec, "bottom", wp.normal.bottom);
}

void CWndOpr::SaveWindowPlace(QWidget* wnd, const std::string& settFile) {
  SaveWindowPlace(wnd, CaptionOf(wnd), settFile);
}

int CWndOpr::LoadWindowPlace(QWidget* wnd, const std::string& name, const std::string& settFile,
                             int bSize) {
  if (!wnd || settFile.empty() || !QFileInfo::exists(QString::fromStdString(settFile))) return 0;
  const std::string sec = PlaceSection(name);
  CDataFile f(settFile);
  if (f.GetData(sec, "Ver", std::string()) != kPlaceVersion) return 0;

  const CWndPlacement c = GetWindowPlacement(wnd);
  CWndPlacement p;
  p.length = f.GetData(sec, "Lenth", c.length);
  p.flags = f.GetData(sec, "flags", c.flags);
  p.showCmd = f.GetData(sec, "showCmd", c.showCmd);
  p.ptMinX = f.GetData(sec, "ptMinPositionx", c.ptMinX);
  p.ptMinY = f.GetData(sec, "ptMinPositiony", c.ptMinY);
  p.ptMaxX = f.GetData(sec, "ptMaxPositionx", c.ptMaxX);
  p.ptMaxY = f.GetData(sec, "ptMaxPositiony", c.ptMaxY);
  p.normal.left = f.GetData(sec, "left", c.normal.left);
  p.normal.top = f.GetData(sec, "top", c.normal.top);
  if (bSize) {
    p.normal.right = f.GetData(sec, "right", c.normal.right);
    p.normal.bottom = f.GetData(sec, "bottom", c.normal.bottom);
  } else {
    p.normal.right = p.normal.left + c.normal.Width();
    p.normal.bottom = p.normal.top + c.normal.Height();
  }
  if (p == c) return 0;

  if (p.showCmd == 2) p.showCmd = (p.flags & 2) ? 3 : 9;
  FitRectOnScreen(p.normal, c.normal);
  if (p.showCmd != 3) MoveRectInWindow(p.normal, 1);
  SetWindowPlacement(wnd, p);
  wnd->update();
  return 1;
}

int CWndOpr::LoadWindowPlace(QWidget* wnd, const std::string& settFile, int bSize) {
  return LoadWindowPlace(wnd, CaptionOf(wnd), settFile, bSize);
}

void CWndOpr::ClearSaveWindowPlace(QWidget* /*wnd*/, const std::string& name,
                                   const std::string& settFile) {
  if (settFile.empty()) return;
  CDataFile(settFile).delAppParam(PlaceSection(name));
}

// --- bar state ---

namespace {

// The frame's tool bars and docking bars in the order they were made.
std::vector<QWidget*> FrameBars(QMainWindow* frame) {
  std::vector<QWidget*> bars;
  for (QObject* o : frame->children()) {
    if (qobject_cast<QToolBar*>(o) || qobject_cast<QDockWidget*>(o))
      bars.push_back(static_cast<QWidget*>(o));
  }
  return bars;
}

int AreaOf(QMainWindow* frame, QWidget* bar) {
  if (auto* d = qobject_cast<QDockWidget*>(bar)) return frame->dockWidgetArea(d);
  if (auto* t = qobject_cast<QToolBar*>(bar)) return frame->toolBarArea(t);
  return 0;
}

bool IsFloating(QWidget* bar) {
  if (auto* d = qobject_cast<QDockWidget*>(bar)) return d->isFloating();
  if (auto* t = qobject_cast<QToolBar*>(bar)) return t->isFloating();
  return false;
}

bool ValidArea(int a) { return a == 1 || a == 2 || a == 4 || a == 8; }

int Scale(int v, int now, int saved) {
  if (v == -1 || saved <= 0 || now <= 0) return v;
  return static_cast<int>(static_cast<long long>(v) * now / saved);
}

constexpr const char* kStateKey = "DockState";
constexpr const char* kStateSumKey = "DockStateSum";

QByteArray StateSum(const QByteArray& state) {
  return QCryptographicHash::hash(state, QCryptographicHash::Sha256).toHex();
}

// The frame's layout record as SaveBarState wrote it, or empty. Qt's restoreState does
// not survive damaged bytes (it crashes on some), so only a record whose checksum still
// matches is handed to it; without one the bar records alone place the bars.
QByteArray SavedLayout(CDataFile& f, const std::string& profile) {
  const std::string text = f.GetData(profile, kStateKey, std::string());
  const std::string sum = f.GetData(profile, kStateSumKey, std::string());
  if (text.empty() || sum.empty()) return QByteArray();
  const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(text),
                                                      QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded || decoded.decoded.isEmpty() || StateSum(decoded.decoded) != QByteArray::fromStdString(sum))
    return QByteArray();
  return decoded.decoded;
}

}  // namespace

int CWndOpr::BarIdOf(QMainWindow* frame, QWidget* bar) {
  if (!bar) return 0;
  bool ok = false;
  const int id = bar->property("BarID").toInt(&ok);
  if (ok) return id;
  if (!frame) return 0;
  const std::vector<QWidget*> bars = FrameBars(frame);
  for (size_t i = 0; i < bars.size(); ++i)
    if (bars[i] == bar) return static_cast<int>(i) + 1;
  return 0;
}

int CWndOpr::SaveBarState(QMainWindow* frame, const std::string& profile,
                          const std::string& settFile) {
  if (!frame) return 0;
  CDataFile f(settFile);
  f.delAppParam(profile);
  f.SetData(profile, "Ver", kPlaceVersion);
  int n = 0;
  for (QWidget* bar : FrameBars(frame)) {
    const int id = BarIdOf(frame, bar);
    if (id == kStatusBarId) continue;
    const std::string sec = plat::CFormat("%s%d", profile.c_str(), n);
    f.delAppParam(sec);
    f.SetData(sec, "BarID", id);
    if (bar->isHidden()) f.SetData(sec, "Visible", 0);
    const bool floating = IsFloating(bar);
    const QRect g = bar->geometry();
    if (floating) {
      int horz = 1;
      if (auto* t = qobject_cast<QToolBar*>(bar)) horz = t->orientation() == Qt::Horizontal;
      f.SetData(sec, "Horz", horz);
      f.SetData(sec, "Floating", 1);
    }
    if (g.x() != -1) f.SetData(sec, "XPos", g.x());
    if (g.y() != -1) f.SetData(sec, "YPos", g.y());
    const int area = AreaOf(frame, bar);
    if (ValidArea(area)) {
      f.SetData(sec, "Docking", 1);
      f.SetData(sec, "MRUDockID", area);
      const CWndRect r = floating ? CWndRect() : CWndRect::FromQRect(g);
      f.SetData(sec, "MRUDockLeftPos", r.left);
      f.SetData(sec, "MRUDockTopPos", r.top);
      f.SetData(sec, "MRUDockRightPos", r.right);
      f.SetData(sec, "MRUDockBottomPos", r.bottom);
      f.SetData(sec, "MRUFloatStyle", 0);
      f.SetData(sec, "MRUFloatXPos", floating ? g.x() : 0);
      f.SetData(sec, "MRUFloatYPos", floating ? g.y() : 0);
    }
    ++n;
  }
  f.SetData(profile, "Bars", n);
  const CWndRect screen = VirtualScreen();
  f.SetData(profile, "ScreenCX", screen.Width());
  f.SetData(profile, "ScreenCY", screen.Height());
  // The frame's own record of the layout (sizes, tabs, rows) beside the bar records.
  const QByteArray state = frame->saveState();
  f.SetData(profile, kStateKey, state.toBase64().toStdString());
  f.SetData(profile, kStateSumKey, StateSum(state).toStdString());
  return 1;
}

int CWndOpr::LoadBarState(QMainWindow* frame, const std::string& profile,
                          const std::string& settFile) {
  if (!frame || settFile.empty() || !QFileInfo::exists(QString::fromStdString(settFile))) return 0;
  CDataFile f(settFile);
  const std::string ver = f.GetData(profile, "Ver", std::string());
  if (ver != kPlaceVersion) {
    // A record of another version is replaced by the present layout; a file without
    // our record (empty, damaged, someone else's) is left as it is. Nothing is applied.
    if (!ver.empty()) SaveBarState(frame, profile, settFile);
    return 0;
  }
  const int count = f.GetData(profile, "Bars", 0);
  const int savedCX = f.GetData(profile, "ScreenCX", 0);
  const int savedCY = f.GetData(profile, "ScreenCY", 0);
  const CWndRect screen = VirtualScreen();

  const QByteArray state = SavedLayout(f, profile);
  if (count <= 0 && state.isEmpty()) return 0;
  if (!state.isEmpty()) frame->restoreState(state);

  const std::vector<QWidget*> bars = FrameBars(frame);
  for (int i = 0; i < count && i < CDataFile::kMaxListCount; ++i) {
    const std::string sec = plat::CFormat("%s%d", profile.c_str(), i);
    const int id = f.GetData(sec, "BarID", 0);
    if (id == kStatusBarId) continue;
    QWidget* bar = nullptr;
    for (QWidget* b : bars)
      if (BarIdOf(frame, b) == id) bar = b;
    if (!bar) continue;
    const bool visible = f.GetData(sec, "Visible", 1) != 0;
    const bool floating = f.GetData(sec, "Floating", 0) != 0;
    const int x = Scale(f.GetData(sec, "XPos", -1), screen.Width(), savedCX);
    const int y = Scale(f.GetData(sec, "YPos", -1), screen.Height(), savedCY);
    const int area = f.GetData(sec, "Docking", 0) ? f.GetData(sec, "MRUDockID", 0) : 0;
    if (auto* d = qobject_cast<QDockWidget*>(bar)) {
      if (floating) {
        d->setFloating(true);
        if (x != -1 && y != -1) d->move(x, y);
      } else {
        if (ValidArea(area) && frame->dockWidgetArea(d) != area)
          frame->addDockWidget(static_cast<Qt::DockWidgetArea>(area), d);
        d->setFloating(false);
      }
    } else if (auto* t = qobject_cast<QToolBar*>(bar)) {
      if (!floating && ValidArea(area) && frame->toolBarArea(t) != area)
        frame->addToolBar(static_cast<Qt::ToolBarArea>(area), t);
    }
    // Restored as stored: a bar the user closed stays closed.
    bar->setHidden(!visible);
  }
  frame->updateGeometry();
  if (frame->layout()) frame->layout()->activate();
  return 1;
}

// --- rectangles ---

std::string CWndOpr::GetDataToString(const CWndRect& r) {
  return plat::CFormat("%f,%f,%f,%f", static_cast<double>(r.left), static_cast<double>(r.top),
                       static_cast<double>(r.right), static_cast<double>(r.bottom));
}

int CWndOpr::SetDataByString(CWndRect& rect, const std::string& text) {
  std::vector<std::string> parts;
  CStringOpr::SpliteStrToAry(text, ",", parts);
  int32_t* fields[4] = {&rect.left, &rect.top, &rect.right, &rect.bottom};
  for (size_t i = 0; i < parts.size() && i < 4; ++i) {
    char* end = nullptr;
    const double v = plat::CStrtod(parts[i].c_str(), &end);
    if (end == parts[i].c_str()) break;  // not a number: this and later ones stay
    if (v > 2147483647.0 || v < -2147483648.0) break;
    *fields[i] = static_cast<int32_t>(v);
  }
  return 1;
}

CWndRect CWndOpr::VirtualScreen() {
  QScreen* s = QGuiApplication::primaryScreen();
  if (!s) return CWndRect(0, 0, 1024, 768);
  const QRect v = s->virtualGeometry();
  return CWndRect(0, 0, v.width(), v.height());
}

int CWndOpr::CaptionHeight() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
    return app->style()->pixelMetric(QStyle::PM_TitleBarHeight);
  return 23;
}

void CWndOpr::MoveRectInWindow(CWndRect& rect, int bCaption) {
  CWndRect screen = VirtualScreen();
  if (bCaption) screen.bottom -= CaptionHeight();
  if (rect.right > screen.right) MoveToXY(rect, rect.left - (rect.right - screen.right), rect.top);
  if (rect.bottom > screen.bottom)
    MoveToXY(rect, rect.left, rect.top - (rect.bottom - screen.bottom));
  if (rect.left < 0) MoveToXY(rect, 0, rect.top);
  if (rect.top < 0) MoveToXY(rect, rect.left, 0);
}

void CWndOpr::MoveToXY(CWndRect& rect, int x, int y) {
  const int w = rect.Width(), h = rect.Height();
  rect = CWndRect(x, y, x + w, y + h);
}
