// Script files and image menus as buttons of a user tool bar of the CAD host.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sys/stat.h>

#include "QuorFrame/JScript.h"
#include "QuorStd/CJToolBarParam.h"
#include "QuorStd/CPath.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "platform/UiHooks.h"

namespace {

constexpr const char* kMenuName = "自定义";

// The first n code points of a UTF-8 text.
std::string FirstChars(const std::string& text, int n) {
  std::size_t i = 0;
  for (int count = 0; i < text.size() && count < n; ++count) {
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return text.substr(0, i);
}

// The host reads the command as a line of its own script language with the path in
// double quotes: a quote or a control character would end it or add commands.
bool IsCommandSafePath(const std::string& path) {
  for (unsigned char c : path)
    if (c == '"' || c < 0x20 || c == 0x7F) return false;
  return true;
}

std::string Printable(const std::string& path) {
  std::string out = path;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return out;
}

std::string Format2(const char* format, const std::string& a, const std::string& b) {
  const int n = std::snprintf(nullptr, 0, format, a.c_str(), b.c_str());
  std::string out(static_cast<std::size_t>(n > 0 ? n : 0) + 1, '\0');
  std::snprintf(out.data(), out.size(), format, a.c_str(), b.c_str());
  out.resize(static_cast<std::size_t>(n > 0 ? n : 0));
  return out;
}

std::string Format1(const char* format, const std::string& a) { return Format2(format, a, std::string()); }

}  // namespace

int JScript::AddQcfMni2QuorClassMenu(const std::string& file) {
  std::vector<std::string> files{file};
  return AddQcfMni2QuorClassMenu(files);
}

int JScript::AddQcfMni2QuorClassMenu(std::vector<std::string>& files) {
  CSTDGlobeInfo* globe = STDGlobeInfo();
  const std::string menuFile = CPath::AddBackSlash(globe->GetMenuPath()) + "QuorvidQuorcode菜单.mns";
  CJToolBarParam set;
  struct stat st {};
  if (::stat(menuFile.c_str(), &st) == 0 && S_ISREG(st.st_mode)) set.LoadToolbarFile(menuFile);
  std::string toolbarName = "用户自定义";
  std::string errors;
  int changed = 0;
  auto addError = [&errors](const std::string& text) {
    if (!errors.empty()) errors += "\n";
    errors += text;
  };

  for (const std::string& rawPath : files) {
    std::string path = rawPath;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (!IsCommandSafePath(path)) {
      const std::string text = "文件路径含有引号或控制字符，未加入菜单：" + Printable(path);
      plat::Ui().Diagnostic(text);
      addError(text);
      continue;
    }
    CPath cpath(path);
    std::string ext = cpath.GetExtension();
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::string title = cpath.GetFileTitle();
    CJButtonParam button;
    button.m_sName = FirstChars(title, 5);
    button.m_sCaption = button.m_sName;
    button.m_sInfo.clear();

    // Relative to the install root only for files inside it; a path that climbs out
    // would break when the suite moves.
    std::string commandPath = cpath.GetRelativePath(globe->m_sRootPath);
    if (commandPath.empty() || commandPath.compare(0, 2, "..") == 0) commandPath = path;

    if (ext == "mni") {
      button.m_sCommand = Format1("QC_MENU \"%s\" \" \"", commandPath);
      button.m_sBitmap = button.m_sBitmap2 = "QP_MAIN.bmp";
    } else if (ext == "qcf") {
      // A script that cannot be read is still added, as one without variables.
      JScript script;
      script.ReadFile(path, 0);
      button.m_sCommand =
          Format1(script.m_variables.GetSize() == 0 ? "QC_RUN \"%s\" \" \"" : "QC_OPEN \"%s\" \" \"", commandPath);
      button.m_sBitmap = button.m_sBitmap2 = "QC_SCRIPT.bmp";
    } else {
      addError(Format2("未知文件类型：%s, %s", ext, path));
      continue;
    }

    // A file below at least two folder levels names its tool bar after its own folder.
    const std::size_t last = path.find_last_of('/');
    if (last != std::string::npos && last > 0) {
      const std::string folder = path.substr(0, last);
      const std::size_t prev = folder.find_last_of('/');
      if (prev != std::string::npos && prev + 1 < folder.size())
        toolbarName = CStringOpr::GetStringByLength(folder.substr(prev + 1), 8);
    }

    JButtonArray bar;
    const int at = set.GetToolBarByName(kMenuName, toolbarName, bar);
    auto same = std::find_if(bar.begin(), bar.end(),
                             [&](const CJButtonParam& b) { return b.m_sName == button.m_sName; });
    if (same != bar.end())
      *same = button;
    else
      bar.push_back(button);
    changed = 1;
    if (at < 0) {
      bar.m_sName = toolbarName;
      bar.m_sGroup = kMenuName;
      bar.m_sModule = "Quorcode.arx";
      bar.m_sTitle = Format2("%s - %s", kMenuName, toolbarName);
      bar.m_sBitmap = "QC_MAIN.bmp";
      bar.m_sInfo = "0";
      set.push_back(bar);
    } else {
      static_cast<std::vector<CJButtonParam>&>(set[static_cast<std::size_t>(at)]) = bar;
    }
  }

  if (!errors.empty()) plat::Ui().MessageBox(errors, "QuorvidQuorcode", plat::MB_OK);
  if (!changed) return 0;
  if (!set.SaveToolbarFile(menuFile)) return 0;
  CJToolBarParam host;
  CJToolBarParam::LoadToolbar(host);
  CJToolBarParam groups;
  host.GetAllGrpName(groups);
  int menuIndex = -1;
  for (std::size_t i = 0; i < groups.size(); ++i)
    if (groups[i].m_sGroup == kMenuName) {
      menuIndex = static_cast<int>(i);
      break;
    }
  globe->RunFunction("QRSTD_PLATFORM_REFLASH_QUORMENU", std::to_string(menuIndex), "", "", "", "", "");
  globe->SetResult(std::vector<std::string>());
  return 1;
}
