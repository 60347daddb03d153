#pragma once
// A test fixture whose process locale writes numbers with a decimal comma, as a German
// user's session leaves it once a Qt application object exists. scripts/setup
// generates the locale; where it is missing the test fails in CI (or as root, who
// could have run setup) and is skipped with a message elsewhere, never passed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace quortest {

inline constexpr char kCommaLocale[] = "de_DE.UTF-8";

inline bool CommaLocaleExists() {
  locale_t probe = newlocale(LC_ALL_MASK, kCommaLocale, static_cast<locale_t>(0));
  if (probe == static_cast<locale_t>(0)) return false;
  freelocale(probe);
  return true;
}

// The decimal mark of the process's numeric locale.
inline std::string ProcessDecimalPoint() {
  const lconv* lc = std::localeconv();
  return lc && lc->decimal_point ? lc->decimal_point : "";
}

class CommaLocaleTest : public ::testing::Test {
 protected:
  // Programs that link Qt start their application object here, with the locale in the
  // environment, so that Qt itself sets the process locale as it does for a user.
  virtual void StartApplication() {}

  void SetUp() override {
    if (!CommaLocaleExists()) {
      const std::string why = std::string("the locale ") + kCommaLocale +
                              " is missing; scripts/setup generates it";
      if (std::getenv("CI") || ::geteuid() == 0) FAIL() << why;
      GTEST_SKIP() << why;
    }
    StartApplication();
    if (HasFatalFailure()) return;
    // A previous test may have put it back; set it as the application object does.
    std::setlocale(LC_ALL, kCommaLocale);
    ASSERT_EQ(ProcessDecimalPoint(), ",");
  }

  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

}  // namespace quortest
