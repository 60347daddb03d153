// Script functions on section/key files, XML settings documents and file versions.
#include <filesystem>
#include <string>
#include <vector>

#include "QuorFrame/CLuaRestricted.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorStd/CXMLFile.h"
#include "platform/Profile.h"
#include "platform/Encoding.h"
#include "qcfile/FileArgs.h"
#include "qcfunc/QcFuncUtil.h"

using qcfunc::Answer;
using qcfunc::Param;

void CRunJImage::FileINIGet() {
  const std::string file = qcfile::GivenPath(Param(0));
  const std::string section = Param(1), key = Param(2), def = Param(3);
  std::vector<char> buffer(2048);
  plat::GetPrivateProfileString(section.c_str(), key.c_str(), def.c_str(), buffer.data(),
                                static_cast<std::uint32_t>(buffer.size()), file.c_str());
  Answer(std::string(buffer.data()));
}

void CRunJImage::FileINISet() {
  const std::string file = qcfile::GivenPath(Param(0));
  const std::string section = Param(1), key = Param(2), value = Param(3);
  if (file.empty() || section.empty() || key.empty() ||
      CLuaRestricted::RefuseWrite("QC_FileINISet", file)) {
    Answer("0");
    return;
  }
  Answer(plat::WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(),
                                         file.c_str())
             ? "1"
             : "0");
}

void CRunJImage::FileXMLGet() {
  const std::string file = qcfile::GivenPath(Param(0));
  const std::string def = Param(3);
  if (file.empty()) {
    Answer(def);
    return;
  }
  CXMLFile xml(file);
  Answer(xml.IsValid() ? xml.GetString(Param(1), Param(2), def) : def);
}

void CRunJImage::FileXMLSet() {
  const std::string file = qcfile::GivenPath(Param(0));
  if (file.empty() || CLuaRestricted::RefuseWrite("QC_FileXMLSet", file)) {
    Answer("0");
    return;
  }
  CXMLFile xml(file);
  // A document that did not parse is never written back over its file (save refuses).
  if (!xml.IsValid() || xml.SetString(Param(1), Param(2), Param(3)) != 0) {
    Answer("0");
    return;
  }
  Answer(xml.save() ? "1" : "0");
}

void CRunJImage::FileVer() {
  const std::string file = qcfile::GivenPath(Param(0));
  std::error_code ec;
  if (file.empty() || !std::filesystem::is_regular_file(file, ec)) {
    Answer("");
    return;
  }
  // The marker tells a version found from the stand-in text given for files without one.
  const std::string v = CStringOpr::GetSoftwareVersion(file.c_str(), "v%d.%d.%d");
  Answer(v.size() > 1 && v[0] == 'v' ? v.substr(1) : std::string());
}

void CRunJImage::FileInfo() {
  const std::string key = plat::AsciiLower(Param(0));
  CSTDGlobeInfo* g = STDGlobeInfo();
  if (key == "install" || key == "ins" || key == "setup")
    Answer(g->m_sRootPath);
  else if (key == "dll" || key == "sys")
    Answer(g->m_sModulePath);
  else if (key == "version" || key == "ver")
    Answer(CStringOpr::GetSoftwareVersion());
  else
    Answer("");
}
