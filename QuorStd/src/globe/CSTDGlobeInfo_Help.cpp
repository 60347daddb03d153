// The suite's help files, opened with the desktop's viewer.
#include <filesystem>
#include <system_error>

#include "QuorStd/CSTDGlobeInfo.h"
#include "platform/Opener.h"
#include "platform/UiHooks.h"

bool CSTDGlobeInfo::ShowHelpFile(int n, bool folderWhenMissing) const {
  namespace fs = std::filesystem;
  const std::string file = GetHelpFile(n);
  std::error_code ec;
  if (fs::is_regular_file(file, ec)) {
    std::string why;
    if (plat::OpenWithDesktop(file, false, &why)) return true;
    plat::Ui().MessageBox("无法打开帮助文件 " + file + (why.empty() ? "" : "：" + why), m_sSoftName,
                          plat::MB_OK | plat::MB_ICONWARNING);
    return false;
  }
  if (folderWhenMissing) {
    // Help of another form may lie in the folder: it opens when it holds any file.
    const std::string folder = GetHelpPath();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec)) return plat::OpenWithDesktop(folder);
  }
  // Said rather than nothing at all: a person pressing Help learns there is none.
  plat::Ui().MessageBox("没有安装帮助文件 " + file + "。", m_sSoftName,
                        plat::MB_OK | plat::MB_ICONINFORMATION);
  return false;
}
