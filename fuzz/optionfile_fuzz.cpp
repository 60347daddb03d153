// Option and configuration files taken from another installation: any bytes as the
// shipped default configuration (QRDefaultCfg.ini), the frame settings whose option
// pages it binds (Frame.ini) and the standard configuration file, read through the
// check the option pages make and the frame's own start-up of its layer, text-style
// and dimension-style tables; the tables read are written and must read back alike.
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/COptionFileCheck.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "platform/Folders.h"
#include "platform/Profile.h"

namespace {

void Put(const std::string& path, const std::string& bytes) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  plat::WriteFileAtomic(path, bytes);
  plat::WritePrivateProfileString(nullptr, nullptr, nullptr, path.c_str());  // no cached parse
}

}  // namespace

QUOR_FUZZ_SEEDS() {
  const std::string p = quorfuzz::ScratchDir() + "/seed.ini";
  CFrameGlobeInfo frame;
  JLayer layer;
  layer.Name = "道路中线";
  layer.Color = 1;
  layer.LineType = "CENTER";
  frame.m_arSysLayer.push_back(layer);
  layer.Name = "user";
  layer.LayerTag = "<<自定图层>>";
  frame.m_arUserLayer.push_back(layer);
  JFont font;
  font.StyleName = "标注";
  font.FontName = "宋体";
  frame.m_arSysFont.push_back(font);
  frame.m_arUserFont.push_back(font);
  frame.m_arSysLayer.SaveAllData("FKEY_LAYER_SYSTEM", std::string(), p);
  frame.m_arUserLayer.SaveAllData("FKEY_LAYER_USER", std::string(), p);
  frame.m_arSysFont.SaveAllData("FKEY_FONT_SYSTEM", std::string(), p);
  frame.m_arUserFont.SaveAllData("FKEY_FONT_USER", std::string(), p);
  frame.m_dimStyle.SaveAllData("FKEY_DIMSTYLE_SYSTEM", p);
  frame.m_optionBinding.m_bBindingFile = 1;
  frame.m_optionBinding.m_sBindingFile = p;
  frame.m_optionBinding.SaveDataToINI("FRAMEOPTIONS", "SYS", p);
  plat::WritePrivateProfileString(nullptr, nullptr, nullptr, p.c_str());
  std::string bytes;
  if (plat::ReadWholeFile(p, bytes)) quorfuzz::Seed("tables.ini", bytes);
  quorfuzz::Seed("base.ini", "; note\r\n[FKEY_BASE_CFG]\r\n\r\nDWG_PREVIEW_MODE=1\r\n  x = \r\n"
                             "[FKEY_LAYER_SYSTEM]\r\nCount=1\r\n");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string input = quorfuzz::InputFile(data, size, "input.ini");
  int line = 0;
  std::string message;
  COptionFileCheck::Check(input, line, message);

  CSTDGlobeInfo* globe = STDGlobeInfo();
  CFrameGlobeInfo frame;
  Put(globe->GetDefaultCfgsFile(), bytes);
  Put(globe->GetCfgsFile(), bytes);
  Put(frame.GetSettFile(), bytes);
  frame.SaveDefaultValue();
  frame.InitDwgSetting();

  const std::string again = quorfuzz::ScratchDir() + "/again.ini";
  std::remove(again.c_str());
  plat::WritePrivateProfileString(nullptr, nullptr, nullptr, again.c_str());
  frame.m_arSysLayer.SaveAllData("L", std::string(), again);
  frame.m_arUserFont.SaveAllData("F", std::string(), again);
  plat::WritePrivateProfileString(nullptr, nullptr, nullptr, again.c_str());
  JLayerArray layers;
  layers.LoadAllData("L", std::string(), again);
  JFontArray fonts;
  fonts.LoadAllData("F", std::string(), again);
  // A table read must be one that can be written: nothing of it may be refused. (A file
  // with NUL bytes is no text: a value ends at its first NUL, before its blanks are
  // trimmed, so such a value may lose trailing blanks once when written again.)
  if (layers.size() != frame.m_arSysLayer.size() || fonts.size() != frame.m_arUserFont.size() ||
      (bytes.find('\0') == std::string::npos &&
       (layers != frame.m_arSysLayer || fonts != frame.m_arUserFont)))
    __builtin_trap();
  return 0;
}
