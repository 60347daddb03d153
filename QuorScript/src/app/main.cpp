// The stand-alone script program. Its command line is handled in QuorScriptApp.
#include <string>
#include <vector>

#include "app/QuorScriptApp.h"

int main(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return quorscript::Main(args);
}
