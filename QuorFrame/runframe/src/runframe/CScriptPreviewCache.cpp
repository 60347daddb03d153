#include "QuorFrame/CScriptPreviewCache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "QuorFrame/CFrameParam.h"
#include "QuorFrame/JScript.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/ImageSetup.h"
#include "QuorView/JImageOpr.h"
#include "QuorView/PreviewSnapshot.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"

namespace fs = std::filesystem;

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : std::string();
}

std::string PreviewDir() {
  const std::string dir = CScriptPreviewCache::CacheRoot() + "/previews";
  plat::MakeDirs(dir);
  return dir;
}

// Headless reads of many files must not raise one message each: a script that cannot
// be read simply has no picture.
int ReadQuietly(JScript& script, const std::string& path) {
  plat::HeadlessUiHost quiet;
  quiet.echo = false;
  plat::UiHost* previous = &plat::Ui();
  plat::SetUiHost(&quiet);
  const int ok = script.ReadFile(path, 0);
  plat::SetUiHost(previous);
  return ok;
}

bool SaveImageAtomic(const QImage& image, const std::string& path) {
  const std::string temp = path + ".part" + std::to_string(::getpid());
  // A light compression: the pictures are small, and the default level costs more time
  // than a menu's first opening can spare for a few bytes less.
  if (!image.save(QString::fromStdString(temp), "PNG", 60)) {
    std::remove(temp.c_str());
    return false;
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) std::remove(temp.c_str());
  return !ec;
}

// The flags of a view state: 0 colour on black, 1 colour on white, 2 black-and-white on
// black, 3 on white.
void FlagsOfState(int state, int& colour, int& black) {
  colour = state < 2 ? 1 : 0;
  black = state == 0 || state == 2 ? 1 : 0;
}

// The script's drawing in plan (a name card of its file name when it has none), kept as
// out.
std::string DrawPlan(JScript& script, const std::string& scriptPath, int width, int height,
                     int viewState, const std::string& out) {
  // The drawing takes its background and colours from the view state.
  if (viewState >= 0) script.m_preview.m_sLayer = std::to_string(viewState);
  if (script.m_preview.m_Database.m_ImageArray.GetSize() == 0)
    CFrameParam::DrawNullName(script, CStringOpr::getNameWithoutPath(scriptPath));
  const std::string bmp = out + ".bmp" + std::to_string(::getpid());
  QImage picture;
  if (JImageOpr::SaveBitmapToFile(script.m_preview, bmp, width, height))
    picture.load(QString::fromStdString(bmp));
  std::remove(bmp.c_str());
  if (picture.isNull()) return std::string();
  return SaveImageAtomic(picture, out) ? out : std::string();
}

}  // namespace

std::string CScriptPreviewCache::CacheRoot() {
  std::string root = Env("QUORVID_CACHE_DIR");
  if (root.empty()) {
    const std::string xdg = Env("XDG_CACHE_HOME");
    root = xdg.empty() ? Env("HOME") + "/.cache/Quorvid" : xdg + "/Quorvid";
  }
  plat::MakeDirs(root);
  return root;
}

std::string CScriptPreviewCache::KeyOf(const std::string& scriptPath) {
  struct stat st {};
  if (::stat(scriptPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::string();
  std::error_code ec;
  const std::string abs = fs::weakly_canonical(fs::absolute(scriptPath, ec), ec).string();
  char buf[96];
  std::snprintf(buf, sizeof buf, "%016zx-%llx-%llx", std::hash<std::string>()(abs),
                static_cast<unsigned long long>(st.st_size),
                static_cast<unsigned long long>(st.st_mtim.tv_sec * 1000000000LL +
                                                st.st_mtim.tv_nsec));
  return buf;
}

std::string CScriptPreviewCache::PictureFor(const std::string& scriptPath, int width, int height,
                                            int viewState, int shaded) {
  if (width < 1 || height < 1 || width > 4096 || height > 4096) return std::string();
  if (viewState < -1 || viewState > 3) viewState = -1;
  const std::string key = KeyOf(scriptPath);
  if (key.empty()) return std::string();
  const std::string stem = PreviewDir() + "/" + key + "-" + std::to_string(width) + "x" +
                           std::to_string(height) +
                           (viewState >= 0 ? "-s" + std::to_string(viewState) : std::string());
  // Pictures made where the 3-D renderer exists have names of their own, so that a plan
  // picture cached by a run without a window is not shown in its place.
  const bool render3d = shaded && PreviewSnapshot::Available();
  const std::string out = stem + (render3d ? "-3d" : "") + ".png";
  if (fs::is_regular_file(out)) return out;

  JScript script;
  if (!ReadQuietly(script, scriptPath)) return std::string();
  ImageSetup& preview = script.m_preview;
  QImage picture;
  if (preview.m_Database.m_ImageArray.GetSize() == 0 && !preview.m_arImage.empty()) {
    // A stored picture file: decoded, scaled to fit, centred.
    QImage stored;
    if (!stored.loadFromData(preview.m_arImage.data(), static_cast<int>(preview.m_arImage.size())))
      return std::string();
    const bool black = viewState < 0 ? preview.m_bBlack != 0 : viewState == 0 || viewState == 2;
    picture = QImage(width, height, QImage::Format_RGB32);
    picture.fill(black ? Qt::black : Qt::white);
    QImage scaled = stored.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (viewState >= 2) scaled = scaled.convertToFormat(QImage::Format_Grayscale8);
    QPainter p(&picture);
    p.drawImage((width - scaled.width()) / 2, (height - scaled.height()) / 2, scaled);
    return SaveImageAtomic(picture, out) ? out : std::string();
  }
  // Texts are drawn with the application's fonts: without a Gui application (a run
  // without a window) there is no drawing to make.
  if (!QGuiApplication::instance()) return std::string();
  if (render3d && preview.m_Database.m_ImageArray.GetSize() > 0) {
    ImageSetup item = preview;
    if (viewState >= 0) FlagsOfState(viewState, item.m_bColor, item.m_bBlack);
    if (PreviewSnapshot::Render(item, width, height) &&
        picture.loadFromData(item.m_arImage.data(), static_cast<int>(item.m_arImage.size())) &&
        picture.width() == width && picture.height() == height)
      return SaveImageAtomic(picture.convertToFormat(QImage::Format_RGB32), out) ? out
                                                                                 : std::string();
    // The renderer failed (no OpenGL context could be made): the plan picture stands in,
    // under the plan picture's name.
    const std::string planFile = stem + ".png";
    if (fs::is_regular_file(planFile)) return planFile;
    return DrawPlan(script, scriptPath, width, height, viewState, planFile);
  }
  return DrawPlan(script, scriptPath, width, height, viewState, out);
}

int CScriptPreviewCache::HasVariables(const std::string& scriptPath) {
  const std::string key = KeyOf(scriptPath);
  if (key.empty()) return 0;
  const std::string mark = PreviewDir() + "/" + key + ".vars";
  std::string known;
  if (plat::ReadWholeFile(mark, known) && (known == "0" || known == "1")) return known == "1";
  JScript script;
  const int has = ReadQuietly(script, scriptPath) && script.m_variables.GetSize() > 0 ? 1 : 0;
  plat::WriteFileAtomic(mark, has ? "1" : "0");
  return has;
}

void CScriptPreviewCache::Forget(const std::string& scriptPath) {
  const std::string key = KeyOf(scriptPath);
  if (key.empty()) return;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(PreviewDir(), ec))
    if (e.path().filename().string().rfind(key, 0) == 0) fs::remove(e.path(), ec);
}
