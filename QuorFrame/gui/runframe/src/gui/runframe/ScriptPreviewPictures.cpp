// The script previews' pictures: decoded, drawn and encoded with Qt's image classes, and
// written into the cache folder on a thread of their own.
#include <unistd.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "QuorFrame/CFrameParam.h"
#include "QuorFrame/CScriptPreviewCache.h"
#include "QuorFrame/JScript.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/ImageSetup.h"
#include "QuorView/JImageOpr.h"
#include "QuorView/PreviewSnapshot.h"
#include "gui/imgmenu/MenuPictures.h"
#include "platform/Folders.h"
#include "runframe/RunFrameGraphics.h"

namespace fs = std::filesystem;

namespace {

bool SaveImageAtomic(const QImage& image, const std::string& path) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // A light compression: the pictures are small, and the default level costs more time
  // than a menu's first opening can spare for a few bytes less.
  if (!image.save(&buffer, "PNG", 60)) return false;
  return plat::WriteFileAtomic(path, bytes.toStdString());
}

// Writes new pictures into the cache on a thread of its own, so that a menu opening for
// the first time does not wait for the disk. Each file is still written under a temporary
// name and renamed, so a reader never sees half a picture; what is queued is written
// before the program ends normally.
class CacheWriter {
 public:
  static CacheWriter& Get() {
    static CacheWriter writer;
    return writer;
  }
  void Queue(const QImage& image, const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_jobs.push_back({image, path});
    if (!m_thread.joinable()) {
      m_thread = std::thread([this] { Run(); });
      // Written while the application still exists: Qt's image writers may be gone by
      // the time static objects such as this one are destroyed.
      if (QCoreApplication::instance()) qAddPostRoutine([] { CacheWriter::Get().Flush(); });
    }
    m_wake.notify_one();
  }
  // Returns once every queued picture is on disk (or failed).
  void Flush() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
  }
  ~CacheWriter() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable()) m_thread.join();
  }

 private:
  struct Job {
    QImage image;
    std::string path;
  };
  void Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
      m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
      if (m_jobs.empty()) break;  // stopping, and nothing left to write
      Job job = std::move(m_jobs.front());
      m_jobs.pop_front();
      m_busy = true;
      lock.unlock();
      SaveImageAtomic(job.image, job.path);
      lock.lock();
      m_busy = false;
      if (m_jobs.empty()) m_idle.notify_all();
    }
  }
  std::mutex m_mutex;
  std::condition_variable m_wake, m_idle;
  std::deque<Job> m_jobs;
  std::thread m_thread;
  bool m_busy = false;
  bool m_stop = false;
};

// The flags of a view state: 0 colour on black, 1 colour on white, 2 black-and-white on
// black, 3 on white.
void FlagsOfState(int state, int& colour, int& black) {
  colour = state < 2 ? 1 : 0;
  black = state == 0 || state == 2 ? 1 : 0;
}

// The script's drawing in plan (a name card of its file name when it has none); null when
// it could not be drawn.
QImage DrawPlan(JScript& script, const std::string& scriptPath, int width, int height,
                int viewState) {
  // The drawing takes its background and colours from the view state.
  if (viewState >= 0) script.m_preview.m_sLayer = std::to_string(viewState);
  if (script.m_preview.Database().m_ImageArray.GetSize() == 0)
    CFrameParam::DrawNullName(script, CStringOpr::getNameWithoutPath(scriptPath));
  // The bitmap is an intermediate: it lives in the process's private folder.
  const std::string bmp = plat::UniqueTempPath("preview", ".bmp");
  QImage picture;
  if (JImageOpr::SaveBitmapToFile(script.m_preview, bmp, width, height))
    picture.load(QString::fromStdString(bmp));
  std::remove(bmp.c_str());
  return picture;
}

// What Produce found: nothing, a picture already in the cache (at out), or a new one (in
// picture, to be kept at out).
enum class Found { kNone, kCached, kMade };

Found Produce(const std::string& scriptPath, int width, int height, int viewState, int shaded,
              QImage& picture, std::string& out) {
  if (width < 1 || height < 1 || width > 4096 || height > 4096) return Found::kNone;
  if (viewState < -1 || viewState > 3) viewState = -1;
  const std::string key = CScriptPreviewCache::KeyOf(scriptPath);
  if (key.empty()) return Found::kNone;
  const std::string stem = previewcache::PreviewDir() + "/" + key + "-" + std::to_string(width) + "x" +
                           std::to_string(height) +
                           (viewState >= 0 ? "-s" + std::to_string(viewState) : std::string());
  // Pictures made where the 3-D renderer exists have names of their own, so that a plan
  // picture cached by a run without a window is not shown in its place.
  const bool render3d = shaded && PreviewSnapshot::Available();
  out = stem + (render3d ? "-3d" : "") + ".png";
  if (fs::is_regular_file(out)) return Found::kCached;

  // A picture needs the script's record up to its preview: the code after it is not read.
  JScript script;
  if (!previewcache::ReadQuietly(script, scriptPath, 1)) return Found::kNone;
  ImageSetup& preview = script.m_preview;
  if (preview.Database().m_ImageArray.GetSize() == 0 && !preview.m_arImage.empty()) {
    // A stored picture file: decoded, scaled to fit, centred.
    QImage stored;
    if (!stored.loadFromData(preview.m_arImage.data(), static_cast<int>(preview.m_arImage.size())))
      return Found::kNone;
    const bool black = viewState < 0 ? preview.m_bBlack != 0 : viewState == 0 || viewState == 2;
    picture = QImage(width, height, QImage::Format_RGB32);
    picture.fill(black ? Qt::black : Qt::white);
    QImage scaled = stored.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (viewState >= 2) scaled = scaled.convertToFormat(QImage::Format_Grayscale8);
    QPainter p(&picture);
    p.drawImage((width - scaled.width()) / 2, (height - scaled.height()) / 2, scaled);
    return Found::kMade;
  }
  // Texts are drawn with the application's fonts: without a Gui application (a run
  // without a window) there is no drawing to make.
  if (!QGuiApplication::instance()) return Found::kNone;
  if (render3d && preview.Database().m_ImageArray.GetSize() > 0) {
    ImageSetup item = preview;
    if (viewState >= 0) FlagsOfState(viewState, item.m_bColor, item.m_bBlack);
    if (PreviewSnapshot::Render(item, width, height) &&
        picture.loadFromData(item.m_arImage.data(), static_cast<int>(item.m_arImage.size())) &&
        picture.width() == width && picture.height() == height) {
      picture = picture.convertToFormat(QImage::Format_RGB32);
      return Found::kMade;
    }
    // The renderer failed (no OpenGL context could be made): the plan picture stands in,
    // under the plan picture's name.
    out = stem + ".png";
    if (fs::is_regular_file(out)) return Found::kCached;
  }
  picture = DrawPlan(script, scriptPath, width, height, viewState);
  return picture.isNull() ? Found::kNone : Found::kMade;
}

std::string MakePictureFile(const std::string& scriptPath, int width, int height, int viewState,
                            int shaded) {
  // A picture queued for writing is on disk before its name is handed out.
  CacheWriter::Get().Flush();
  QImage picture;
  std::string out;
  switch (Produce(scriptPath, width, height, viewState, shaded, picture, out)) {
    case Found::kCached:
      return out;
    case Found::kMade:
      return SaveImageAtomic(picture, out) ? out : std::string();
    default:
      return std::string();
  }
}

bool MakePictureBytes(const std::string& scriptPath, int width, int height, int viewState,
                      int shaded, std::string& bytes) {
  QImage picture;
  std::string out;
  switch (Produce(scriptPath, width, height, viewState, shaded, picture, out)) {
    case Found::kCached:
      return plat::ReadWholeFile(out, bytes);
    case Found::kMade: {
      // Shown from an uncompressed copy at once; the cache file, compressed, comes after.
      QByteArray raw;
      QBuffer buffer(&raw);
      buffer.open(QIODevice::WriteOnly);
      if (!picture.save(&buffer, "BMP")) return false;
      bytes.assign(raw.constData(), static_cast<std::size_t>(raw.size()));
      CacheWriter::Get().Queue(picture, out);
      return true;
    }
    default:
      return false;
  }
}

class Pictures final : public RunFrameGraphics {
 public:
  std::string PictureFor(const std::string& scriptPath, int width, int height, int viewState,
                         int shaded) override {
    return MakePictureFile(scriptPath, width, height, viewState, shaded);
  }
  bool PictureBytes(const std::string& scriptPath, int width, int height, int viewState,
                    int shaded, std::string& bytes) override {
    return MakePictureBytes(scriptPath, width, height, viewState, shaded, bytes);
  }
  void FlushWrites() override { CacheWriter::Get().Flush(); }
  std::string NameCard(const std::string& name, int width, int height, bool black) override {
    return menupictures::NameCard(name, width, height, black);
  }
  bool MakeGrey(std::string& bytes) override { return menupictures::MakeGrey(bytes); }
  bool ScreenSize(int& width, int& height) override {
    return menupictures::ScreenSize(width, height);
  }
};

// Registered as the library loads; kept for the life of the process.
const bool registered = (RunFrameGraphics::Register(new Pictures), true);

}  // namespace
