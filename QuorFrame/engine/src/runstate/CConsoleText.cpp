#include "QuorFrame/CConsoleText.h"

#include <atomic>
#include <cstdio>

#include "QuorFrame/CRunningScript.h"

namespace {
std::atomic<bool> g_lineOpen{false};
}

void CConsoleText::Stream(const std::string& text, int kind) {
  if (kind == CRunningScript::kErrorLine) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", text.c_str());
    return;
  }
  if (kind == CRunningScript::kPrintLine) {
    std::string line;
    line.reserve(text.size() + 2);
    if (g_lineOpen.load()) line += '\n';
    line += text;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    g_lineOpen.store(false);
  } else {
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (!text.empty()) g_lineOpen.store(true);
  }
  std::fflush(stdout);
}

void CConsoleText::End() {
  if (g_lineOpen.load()) std::fputc('\n', stdout);
  g_lineOpen.store(false);
  std::fflush(stdout);
}

void CConsoleText::Reset() { g_lineOpen.store(false); }

bool CConsoleText::LineOpen() { return g_lineOpen.load(); }
