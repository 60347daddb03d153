#include "QuorFrame/CScriptPreviewCache.h"

#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "QuorFrame/FrameGraphics.h"
#include "QuorFrame/JScript.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"
#include "runframe/RunFrameGraphics.h"
#include "runstate/FrameApplication.h"

namespace fs = std::filesystem;

namespace {

std::atomic<RunFrameGraphics*> g_impl{nullptr};

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : std::string();
}

}  // namespace

RunFrameGraphics::~RunFrameGraphics() = default;

RunFrameGraphics& RunFrameGraphics::Get() {
  return quorframe::Graphics(g_impl, "the script previews' pictures");
}

RunFrameGraphics* RunFrameGraphics::Loaded() { return g_impl.load(std::memory_order_acquire); }

void RunFrameGraphics::Register(RunFrameGraphics* impl) { g_impl.store(impl, std::memory_order_release); }

namespace previewcache {

std::string PreviewDir() {
  const std::string dir = CScriptPreviewCache::CacheRoot() + "/previews";
  plat::MakeDirs(dir);
  return dir;
}

// Headless reads of many files must not raise one message each: a script that cannot
// be read simply has no picture.
int ReadQuietly(JScript& script, const std::string& path, int mode) {
  plat::HeadlessUiHost quiet;
  quiet.echo = false;
  plat::UiHost* previous = &plat::Ui();
  plat::SetUiHost(&quiet);
  const int ok = script.ReadFile(path, mode);
  plat::SetUiHost(previous);
  return ok;
}

bool HasGuiApplication() {
  FrameApplication* app = FrameApplication::Get();
  return app && app->Is("QGuiApplication");
}

}  // namespace previewcache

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
  return RunFrameGraphics::Get().PictureFor(scriptPath, width, height, viewState, shaded);
}

bool CScriptPreviewCache::PictureBytes(const std::string& scriptPath, int width, int height,
                                       int viewState, int shaded, std::string& bytes) {
  return RunFrameGraphics::Get().PictureBytes(scriptPath, width, height, viewState, shaded, bytes);
}

// Pictures are only queued by the gui library: nothing to wait for before it is loaded.
void CScriptPreviewCache::FlushWrites() {
  if (RunFrameGraphics* graphics = RunFrameGraphics::Loaded()) graphics->FlushWrites();
}

int CScriptPreviewCache::HasVariables(const std::string& scriptPath) {
  const std::string key = KeyOf(scriptPath);
  if (key.empty()) return 0;
  const std::string mark = previewcache::PreviewDir() + "/" + key + ".vars";
  std::string known;
  if (plat::ReadWholeFile(mark, known) && (known == "0" || known == "1")) return known == "1";
  JScript script;
  const int has = previewcache::ReadQuietly(script, scriptPath) && script.m_variables.GetSize() > 0 ? 1 : 0;
  plat::WriteFileAtomic(mark, has ? "1" : "0");
  return has;
}

void CScriptPreviewCache::Forget(const std::string& scriptPath) {
  FlushWrites();
  const std::string key = KeyOf(scriptPath);
  if (key.empty()) return;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(previewcache::PreviewDir(), ec))
    if (e.path().filename().string().rfind(key, 0) == 0) fs::remove(e.path(), ec);
}
