// Every start the README names, from an installed tree (cmake --install into a fresh
// prefix) with fresh settings, driven on the display as a person drives it: the sample
// opens with its parameter grid, its views and its buttons, and its plan button draws.
//   QuorScript site.qcf      the sample's own window; its plan button designs the site
//   QuorScript menu.mni      the image menu; a double-click on the sample's card opens it
//   Quorvid site.qcf         the main window with the sample's window in a tab
//   QuorScript /p site.qcf   the editor on the sample
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QuorGLTestApp.h"
#include "QuorProgramRun.h"
#include "QuorShots.h"
#include "QuorTestUtil.h"
#include "platform/Process.h"

namespace fs = std::filesystem;

namespace {

// An environment variable set for the test and put back after it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (m_old)
      setenv(m_name, m_old->c_str(), 1);
    else
      unsetenv(m_name);
  }

 private:
  const char* m_name;
  std::optional<std::string> m_old;
};

struct Shown {
  unsigned long id = 0;
  int x = 0, y = 0, width = 0, height = 0;
};

// The visible window whose title is exactly `title`, with its place on the screen.
std::optional<Shown> FindShown(const std::string& title) {
  const quortest::ProgramResult found =
      quortest::RunArgv({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"});
  if (found.status != 0 || found.out.empty()) return std::nullopt;
  Shown s;
  s.id = std::stoul(found.out);
  const std::string geo = quortest::RunArgv({"xdotool", "getwindowgeometry", "--shell", std::to_string(s.id)}).out;
  auto value = [&](const std::string& key) {
    const size_t at = geo.find(key + "=");
    return at == std::string::npos ? -1 : std::atoi(geo.c_str() + at + key.size() + 1);
  };
  s.x = value("X");
  s.y = value("Y");
  s.width = value("WIDTH");
  s.height = value("HEIGHT");
  return s;
}

// Waits (a minute at most, for a loaded machine) for the window, as long as the program runs.
std::optional<Shown> WaitShown(plat::Process& p, const std::string& title) {
  std::string out, err;
  for (int i = 0; i < 300; ++i) {
    if (auto s = FindShown(title)) return s;
    p.Read(out, err, 200);
    if (p.OutputClosed()) break;
  }
  return std::nullopt;
}

QImage Grab(const Shown& s) {
  quortest::SettleRounds();
  return QGuiApplication::primaryScreen()->grabWindow(static_cast<WId>(s.id)).toImage().convertToFormat(QImage::Format_RGB32);
}

// Waits (half a minute at most) until the window, grabbed, shows what `ready` looks for:
// a window is on the screen a moment before it has painted. The last grab comes back.
QImage WaitPainted(const Shown& s, const std::function<bool(const QImage&)>& ready) {
  QImage img;
  for (int i = 0; i < 150; ++i) {
    img = Grab(s);
    if (ready(img)) break;
    QTest::qWait(200);
  }
  return img;
}

// Pixels of a part of an image for which the test holds.
int Count(const QImage& img, const QRect& part, const std::function<bool(QRgb)>& test) {
  int n = 0;
  const QRect r = part.intersected(img.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += test(img.pixel(x, y)) ? 1 : 0;
  return n;
}

bool Whitish(QRgb c) { return qRed(c) > 235 && qGreen(c) > 235 && qBlue(c) > 235; }
// The parameter grid's value cells in the colour of an editable value.
bool PaleYellow(QRgb c) { return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 170 && qBlue(c) < 225; }
bool PureBlue(QRgb c) { return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60; }

void Click(int x, int y, int clicks = 1) {
  std::vector<std::string> argv{"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click"};
  if (clicks > 1) argv.insert(argv.end(), {"--repeat", std::to_string(clicks), "--delay", "80"});
  argv.push_back("1");
  quortest::RunArgv(argv);
}

class InstalledStarts : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::GLApp();
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    dir = quortest::FreshDir("installed_starts");
    prefix = dir + "/prefix";
    const fs::path build = quortest::StageDir().parent_path();
    const quortest::ProgramResult installed =
        quortest::RunArgv({"cmake", "--install", build.string(), "--prefix", prefix});
    ASSERT_EQ(installed.status, 0) << installed.out << installed.err;
    sample = prefix + "/samples/site/site.qcf";
    ASSERT_TRUE(fs::exists(sample));
  }
  // A start of an installed program with settings of its own, made afresh.
  bool Start(plat::Process& p, const std::vector<std::string>& args, const std::string& name) {
    const std::string home = dir + "/" + name;
    fs::create_directories(home + "/config");
    fs::create_directories(home + "/data");
    ScopedEnv config("QUORVID_CONFIG_DIR", home + "/config");
    ScopedEnv data("QUORVID_DATA_DIR", home + "/data");
    ScopedEnv platform("QT_QPA_PLATFORM", "xcb");
    plat::Process::Options opt;
    opt.mergeStderr = false;
    return p.Start(args, opt);
  }
  std::string Program(const char* name) const { return prefix + "/bin/" + name; }

  std::string dir, prefix, sample;
};

// The sample's own window: its grid, its two views and its buttons; the plan button,
// clicked on the screen, designs the site into the plan; no empty run frame is shown.
TEST_F(InstalledStarts, QuorScriptOnTheSampleShowsItsWindowAndItsPlanButtonDraws) {
  plat::Process p;
  ASSERT_TRUE(Start(p, {Program("QuorScript"), sample}, "script"));
  const std::optional<Shown> w = WaitShown(p, "场地设计示例");
  ASSERT_TRUE(w) << "the sample's window did not come up";
  EXPECT_FALSE(FindShown("预览窗口")) << "an empty run frame is on the screen";
  // The grid on the right (its values in their colour), the plan on the left, black.
  const QRect plan(10, 40, w->width - 320, w->height - 100), grid(w->width - 300, 0, 300, w->height / 2);
  const QImage before = WaitPainted(*w, [&](const QImage& img) { return Count(img, grid, PaleYellow) > 100; });
  quortest::SaveShot(before, QStringLiteral("installed-quorscript-sample"));
  EXPECT_GT(Count(before, grid, PaleYellow), 100) << "no parameter grid";
  EXPECT_LT(Count(before, plan, Whitish), plan.width() * plan.height() / 50) << "the plan is drawn before a click";
  // The plan button: the first of the strip in the bottom right corner.
  Click(w->x + w->width - 265, w->y + w->height - 16);
  bool drawn = false;
  for (int i = 0; i < 150 && !drawn; ++i) {
    drawn = Count(Grab(*w), plan, Whitish) > plan.width() * plan.height() / 10;
    if (!drawn) QTest::qWait(200);
  }
  quortest::SaveShot(Grab(*w), QStringLiteral("installed-quorscript-sample-plan"));
  EXPECT_TRUE(drawn) << "the plan button drew nothing";
  p.Kill();
}

// The image menu, and the sample opened from its card with a double-click.
TEST_F(InstalledStarts, QuorScriptOnAnImageMenuOpensTheSampleFromItsCard) {
  const std::string menu = dir + "/sample.mni";
  quortest::WriteFile(menu, "示例,0\r\n***场地|示例|1|1|80|80|1|1|1|1\r\n" + sample + "|场地设计||0|0\r\n");
  plat::Process p;
  ASSERT_TRUE(Start(p, {Program("QuorScript"), menu}, "menu"));
  const std::optional<Shown> m = WaitShown(p, "示例");
  ASSERT_TRUE(m) << "the image menu did not come up";
  // The card shows the sample's picture: its blue lettering marks where to click.
  const QImage img = WaitPainted(*m, [](const QImage& i) { return Count(i, i.rect(), PureBlue) > 20; });
  QRect card;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (PureBlue(img.pixel(x, y))) card |= QRect(x, y, 1, 1);
  ASSERT_FALSE(card.isEmpty()) << "no card with the sample's picture";
  Click(m->x + card.center().x(), m->y + card.center().y(), 2);
  const std::optional<Shown> w = WaitShown(p, "场地设计示例");
  ASSERT_TRUE(w) << "the card opened no window";
  EXPECT_FALSE(FindShown("预览窗口")) << "an empty run frame is on the screen";
  const QRect grid(w->width - 300, 0, 300, w->height / 2);
  const QImage shown = WaitPainted(*w, [&](const QImage& i) { return Count(i, grid, PaleYellow) > 100; });
  quortest::SaveShot(shown, QStringLiteral("installed-menu-sample"));
  EXPECT_GT(Count(shown, grid, PaleYellow), 100) << "no parameter grid";
  p.Kill();
}

// The main application with the sample in a tab: its window and grid are there.
TEST_F(InstalledStarts, QuorvidOnTheSampleShowsItsWindowInATab) {
  plat::Process p;
  ASSERT_TRUE(Start(p, {Program("Quorvid"), sample}, "quorvid"));
  const std::optional<Shown> w = WaitShown(p, "Quorvid - \\[site.qcf\\]");
  ASSERT_TRUE(w) << "the main window did not come up on the sample";
  const QImage shown = WaitPainted(*w, [](const QImage& i) { return Count(i, i.rect(), PaleYellow) > 100; });
  quortest::SaveShot(shown, QStringLiteral("installed-quorvid-sample"));
  EXPECT_GT(Count(shown, shown.rect(), PaleYellow), 100) << "no parameter grid";
  p.Kill();
}

// The editor on the sample.
TEST_F(InstalledStarts, TheEditorStartShowsTheSamplesCode) {
  plat::Process p;
  ASSERT_TRUE(Start(p, {Program("QuorScript"), "/p", sample}, "editor"));
  const std::optional<Shown> w = WaitShown(p, "Quorcode编辑器 - " + sample);
  ASSERT_TRUE(w) << "the editor did not come up on the sample";
  const auto filled = [](const QImage& i) { return Count(i, i.rect(), Whitish) > i.width() * i.height() / 10; };
  const QImage shown = WaitPainted(*w, filled);
  quortest::SaveShot(shown, QStringLiteral("installed-editor-sample"));
  EXPECT_GT(Count(shown, shown.rect(), Whitish), shown.width() * shown.height() / 10) << "an empty window";
  p.Kill();
}

}  // namespace
