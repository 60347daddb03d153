// Script help (keyword) files: any bytes as a help file of the editor's keyword tips;
// every entry read is turned into its tip text.
#include <QApplication>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "QuorCtrl/editor/CCrystalTextView.h"
#include "QuorCtrl/editor/CScriptKeyWord.h"

namespace {
QApplication& App() {
  static int argc = 1;
  static char arg0[] = "helpkey_fuzz";
  static char* argv[] = {arg0, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication app(argc, argv);
  return app;
}
}  // namespace

QUOR_FUZZ_SEEDS() {
  quorfuzz::Seed("help.html",
                 "<hr>\nQC_DEMCalc\n生成三角网\nQC_DEMCalc(points, mode)\n点文件或点表\n<hr>\n"
                 "QC_DEMElev\n===QC_DEMCalc\n<hr>\nprint\nwrites a line\nprint(text)\n");
  quorfuzz::Seed("gbk.html", std::string("<hr>\nfn\n\xd6\xd0\xce\xc4\n<hr>\n"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  App();
  const std::string path = quorfuzz::InputFile(data, size, "input.html");
  CCrystalTextView view;
  view.SetHelpFolder(quorfuzz::ScratchDir() + "/no-help");
  if (!view.LoadKeyFile(path)) return 0;
  std::vector<CScriptKeyWord> words = view.GetKeyWords();
  for (std::size_t i = 0; i < words.size() && i < 200; ++i) {
    words[i].GetSimpleString();
    words[i].GetString(static_cast<int>(i % 3) - 1);
  }
  return 0;
}
