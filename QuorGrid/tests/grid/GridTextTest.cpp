// The grid's own text, time and geometry work gives what Qt gives for the same input:
// each case is checked against the Qt call the grid used to make.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QRect>
#include <QString>
#include <clocale>
#include <ctime>
#include <string>
#include <vector>

#include "QuorGrid/grid/GridText.h"

namespace {

TEST(GridText, ConvertsAsQtDoesWellFormedOrNot) {
  const std::vector<std::string> utf8 = {
      "", "plain", std::string("a\0b", 3), "caf\xC3\xA9", "\xE4\xB8\xAD\xE6\x96\x87",
      "\xF0\x9F\x98\x80 smile", "\xF4\x8F\xBF\xBF", "\xEF\xBF\xBE",
      "\xEF\xBB\xBF"
      "bom",
      "x\xEF\xBB\xBFy",
      // Malformed: stray continuation, overlong, encoded surrogate, past U+10FFFF, cut short.
      "a\x80z", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80",
      "\xE4\xB8", "ok\xF0\x9F\x98", "\xFF\xFE"};
  for (const std::string& s : utf8) {
    const std::u16string want =
        QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).toStdU16String();
    EXPECT_EQ(gridtext::Utf16(s), want) << s;
  }
  const std::vector<std::u16string> utf16 = {u"",
                                             u"plain",
                                             u"caf\u00e9",
                                             u"\U0001F600",
                                             std::u16string(1, 0xD800),
                                             std::u16string{u'a', char16_t(0xDC00), u'b'},
                                             std::u16string{char16_t(0xD83D), u'x'},
                                             std::u16string(1, 0)};
  for (const std::u16string& u : utf16) {
    const std::string want = QString::fromStdU16String(u).toStdString();
    EXPECT_EQ(gridtext::Utf8(u), want) << want;
  }
}

TEST(GridText, RectanglesHoldPointsAsQRectDoes) {
  // Forwards, empty, one pixel and backwards rectangles, and points on and off each edge.
  const std::vector<QRect> rects = {QRect(2, 3, 5, 4),
                                    QRect(0, 0, 0, 0),
                                    QRect(4, 4, 1, 1),
                                    QRect(6, 6, -3, -2),
                                    QRect(QPoint(5, 5), QPoint(3, 3)),
                                    QRect(QPoint(5, 5), QPoint(4, 4)),
                                    QRect(-4, -4, 3, 9)};
  for (const QRect& r : rects)
    for (int x = -6; x <= 10; ++x)
      for (int y = -6; y <= 10; ++y)
        EXPECT_EQ(gridtext::RectHolds(r, QPoint(x, y)), r.contains(QPoint(x, y)))
            << r.left() << "," << r.top() << " " << r.width() << "x" << r.height() << " at " << x
            << "," << y;
}

class LocalZone : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    had = tz != nullptr;
    if (had) saved = tz;
  }
  void TearDown() override {
    if (had)
      setenv("TZ", saved.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  bool had = false;
  std::string saved;
};

TEST_F(LocalZone, TimesReadAsQDateTimeWritesThemInEveryZone) {
  // Zones with summer time both sides of the equator, a half-hour one and one whose
  // offsets changed; moments from the year 1 past 9999, around 1970 and 2038, and
  // beyond, where Qt writes years its own way.
  const std::vector<int64_t> moments = {-62135596800LL - 86400 * 400,
                                        -62135596800LL,
                                        -62135596800LL + 86400,
                                        -30610224000LL,
                                        -2208988800LL,
                                        -1,
                                        0,
                                        1,
                                        954633599,
                                        954633600,
                                        1711846799,
                                        1711846800,
                                        1730595600,
                                        2147483647,
                                        2147483648LL,
                                        4102444800LL,
                                        253402300799LL,
                                        253402300800LL,
                                        1LL << 40};
  for (const char* zone :
       {"UTC", "Europe/Berlin", "America/New_York", "Australia/Lord_Howe", "Asia/Kolkata"}) {
    setenv("TZ", zone, 1);
    tzset();
    for (int64_t t : moments) {
      const QDateTime dt = QDateTime::fromSecsSinceEpoch(t);
      EXPECT_EQ(gridtext::LocalTimeText(t, gridtext::TimeText::Time),
                dt.toString(QStringLiteral("HH:mm:ss")).toStdString())
          << zone << " " << t;
      EXPECT_EQ(gridtext::LocalTimeText(t, gridtext::TimeText::Date),
                dt.toString(QStringLiteral("dd/MM/yyyy")).toStdString())
          << zone << " " << t;
    }
  }
}

TEST(GridText, NowIsQtsNow) {
  const int64_t before = QDateTime::currentSecsSinceEpoch();
  const int64_t now = gridtext::SecondsNow();
  EXPECT_LE(before, now);
  EXPECT_LE(now, QDateTime::currentSecsSinceEpoch());
}

TEST(GridText, SeesTheApplicationWhileItLives) {
  ASSERT_EQ(QCoreApplication::instance(), nullptr);
  EXPECT_FALSE(gridtext::HasApplication());
  // The application sets the process's locale from the environment: put back what the
  // other tests of this program run with.
  const std::string locale = std::setlocale(LC_ALL, nullptr);
  {
    int argc = 1;
    char name[] = "grid_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    EXPECT_TRUE(gridtext::HasApplication());
  }
  std::setlocale(LC_ALL, locale.c_str());
  EXPECT_FALSE(gridtext::HasApplication());
}

}  // namespace
