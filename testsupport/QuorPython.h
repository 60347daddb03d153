#pragma once
// Runs the peer readers of the tests (Debian's Python with ezdxf, openpyxl,
// python-docx, sympy) on a script written to a fresh folder.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "QuorTestUtil.h"

namespace quortest {

// Runs a Python script with Debian's interpreter; its standard output and error go to
// output. A missing interpreter gives -1 with the reason in output.
inline int RunPython(const std::string& script, std::string& output) {
  const std::string py = "/usr/bin/python3";
  if (::access(py.c_str(), X_OK) != 0) {
    output = py + " is missing; scripts/setup installs it";
    return -1;
  }
  const std::string file = FreshDir("py") + "/script.py";
  // With matplotlib installed, ezdxf measures texts through its font manager, which
  // warns on standard error about every font a drawing names that the machine lacks.
  std::ofstream(file) << "import logging\nlogging.getLogger('matplotlib').setLevel(logging.ERROR)\n"
                      << script;
  FILE* p = ::popen((py + " '" + file + "' 2>&1").c_str(), "r");
  output.clear();
  if (!p) return -1;
  char buf[4096];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
  const int status = ::pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A text as a Python string literal.
inline std::string PythonText(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\n' || c == '\r') {
      out += c == '\n' ? "\\n" : "\\r";
      continue;
    }
    if (c == '\\' || c == '\'') out += '\\';
    out += c;
  }
  return out + "'";
}

// The same with args as the script's sys.argv[1:], passed as data, never through a shell.
inline int RunPython(const std::string& script, const std::vector<std::string>& args,
                     std::string& output) {
  std::string argv = "import sys\nsys.argv = [sys.argv[0]";
  for (const std::string& a : args) argv += ", " + PythonText(a);
  return RunPython(argv + "]\n" + script, output);
}

}  // namespace quortest
