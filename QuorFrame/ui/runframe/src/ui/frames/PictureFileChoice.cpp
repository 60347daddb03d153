/*
 * Asks where to save a picture and settles the format from the chosen name. AskPicturePath offers
 * the formats through FilterOf and gives the answer to FormatOfPath, which completes the name,
 * accepts it or refuses it with a message.
 */
#include "ui/frames/PictureFileChoice.h"

#include <cctype>
#include <cstdio>

#include "QuorStd/CStringOpr.h"
#include "platform/UiHooks.h"
#include "core/FrameText.h"

namespace frames {

namespace {
std::string Upper(std::string s) {
  // The cast matters: toupper is undefined for negative values, which bytes of non-ASCII text can
  // have as plain char.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

std::string FilterOf(const std::vector<PictureFormat>& formats) {
  std::string filter;
  // Extension "bmp" with label "BITMAP File" gives "BITMAP File(*.bmp)|*.bmp|"; the bar added at
  // the end closes the list.
  for (const PictureFormat& f : formats) filter += f.label + "(*." + f.ext + ")|*." + f.ext + "|";
  return filter + "|";
}

std::string FormatOfPath(std::string& path, const std::vector<PictureFormat>& formats) {
  if (formats.empty() || path.empty()) return std::string();
  std::string ext;
  CStringOpr::SplitPath(path, nullptr, nullptr, nullptr, &ext);
  // The extension includes its dot, so length 1 means a name ending in a bare dot. That dot is
  // dropped first, or "plan." would become "plan..bmp".
  if (ext.size() <= 1) {
    // "plan" or "plan.": the first (default) format, and the name says so.
    if (!ext.empty()) path.pop_back();
    path += "." + formats.front().ext;
    return formats.front().ext;
  }
  // Lower-cased to match the formats' spelling: "A.PNG" asks for "png".
  const std::string asked = frametext::CLower(ext.substr(1));
  for (const PictureFormat& f : formats)
    if (f.ext == asked) return f.ext;
  std::string offered;
  for (const PictureFormat& f : formats) offered += (offered.empty() ? "" : "、") + Upper(f.ext);
  plat::Ui().MessageBox("不能保存为" + Upper(asked) + "格式的图片，可选的格式：" + offered + "。",
                        "Quorvid软件", plat::MB_OK | plat::MB_ICONWARNING);
  return std::string();
}

bool AskPicturePath(const std::vector<PictureFormat>& formats, std::string& path,
                    std::string& format) {
  plat::FileDialogRequest req;
  req.open = false;
  req.initialPath = "NewImage1";
  req.defaultExt = formats.empty() ? std::string() : formats.front().ext;
  req.filter = FilterOf(formats);
  std::vector<std::string> chosen;
  // On cancelling, path and format stay untouched; after a refused name, path holds that name and
  // format is empty.
  if (!plat::Ui().FileDialog(req, chosen) || chosen.empty() || chosen.front().empty()) return false;
  path = chosen.front();
  format = FormatOfPath(path, formats);
  return !format.empty();
}

}  // namespace frames
