#pragma once
// CommaLocaleTest with a QCoreApplication alive, started with the comma locale in the
// environment: the application object itself sets the process locale from there.
#include <QCoreApplication>
#include <cstdlib>
#include <string>

#include "QuorLocaleTest.h"

namespace quortest {

class CommaLocaleAppTest : public CommaLocaleTest {
 protected:
  void StartApplication() override {
    static const std::string markAfterStart = [] {
      const char* old = std::getenv("LC_ALL");
      const std::string saved = old ? old : "";
      setenv("LC_ALL", kCommaLocale, 1);
      static int argc = 1;
      static char name[] = "quortest";
      static char* argv[] = {name, nullptr};
      new QCoreApplication(argc, argv);  // lives to the end of the process
      std::string mark = ProcessDecimalPoint();
      if (old)
        setenv("LC_ALL", saved.c_str(), 1);
      else
        unsetenv("LC_ALL");
      return mark;
    }();
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    // What the application object left behind is the case the suite must stand.
    ASSERT_EQ(markAfterStart, ",");
  }
};

}  // namespace quortest
