#include "QuorStd/ZipKit.h"

#include <sys/statvfs.h>

#include <algorithm>

#include "QuorStd/CSTDGlobeInfo.h"
#include "core/StdText.h"
#include "platform/NumText.h"
#include "platform/Profile.h"

using quorstd_detail::Slashes;

uint64_t UnzipBudget(const std::string& folder) {
  uint64_t limit = uint64_t(1) << 30;
  std::string text;
  if (plat::ReadProfileString(STDGlobeInfo()->GetSettFile(), "Files", "UnzipLimitMB", text)) {
    char* end = nullptr;
    const double mb = plat::CStrtod(text.c_str(), &end);
    if (end != text.c_str() && mb >= 0 && mb < 1e12) limit = static_cast<uint64_t>(mb * 1048576.0);
  }
  struct statvfs vfs {};
  if (::statvfs(Slashes(folder.empty() ? std::string(".") : folder).c_str(), &vfs) == 0)
    limit = std::min<uint64_t>(limit, uint64_t(vfs.f_bavail) * vfs.f_frsize);
  return limit;
}
