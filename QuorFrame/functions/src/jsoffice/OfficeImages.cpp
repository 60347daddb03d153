/*
 * Finds or draws the picture file that the office functions place. An existing file is used as it
 * is; otherwise a registered picture function draws into a temporary file, which the returned
 * Picture owns and deletes. The caller must keep that object alive until the file has been read.
 */
#include "OfficeImages.h"

#include <cstdio>

#include "OfficeCall.h"
#include "platform/Folders.h"

namespace officeimg {

Picture::Picture(Picture&& o) noexcept
    : made(o.made),
      path(std::move(o.path)),
      temp(o.temp),
      width(o.width),
      height(o.height),
      drawnSize(o.drawnSize) {
  // Ownership of the temporary file moves along; otherwise both destructors would remove it.
  o.temp = false;
}

Picture::~Picture() {
  if (temp && !path.empty()) std::remove(path.c_str());
}

Picture MakePicture(const std::string& source, double width, double height,
                    const std::string& extra1, const std::string& extra2, const std::string& type) {
  using namespace officecall;
  Picture pic;
  pic.width = width;
  pic.height = height;
  const std::string file = AbsPath(source);
  if (!source.empty() && CStringOpr::FindFile(file)) {
    pic.path = file;
    pic.made = true;
    return pic;
  }
  // The type becomes a file extension: letters and digits only.
  std::string ext;
  // Setting bit 0x20 folds capitals to lower case for the test only, so ".W-mf" becomes "Wmf" with
  // its case kept.
  for (char c : type)
    if (((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || (c >= '0' && c <= '9')) ext += c;
  if (ext.empty()) ext = "bmp";
  if (ext.size() > 8) ext.resize(8);
  pic.path = plat::UniqueTempPath("QrQcWmf", "." + ext);
  if (pic.path.empty()) return pic;
  // Set before drawing, so a failed attempt is cleaned up as well.
  pic.temp = true;
  const bool wmf =
      ext.size() == 3 && (ext[0] | 0x20) == 'w' && (ext[1] | 0x20) == 'm' && (ext[2] | 0x20) == 'f';
  CSTDGlobeInfo* g = STDGlobeInfo();
  // The picture functions answer in the same result list; a name nobody registered
  // leaves it as set here, a failure.
  const std::vector<std::string> saved = [&] {
    std::vector<std::string> r;
    for (int i = 0; i < g->GetResultCount(); ++i) r.push_back(g->GetResult(i));
    return r;
  }();
  g->SetResult("0");
  if (wmf) {
    g->RunFunction("QC_SaveWmfImage", source, pic.path, NumText(width), NumText(height), "", "");
    if (g->GetResult(0) == "1") {
      pic.width = Num(g->GetResult(1));
      pic.height = Num(g->GetResult(2));
      pic.drawnSize = pic.width > 0 && pic.height > 0;
    }
  } else {
    g->RunFunction("QC_SaveBitmap", source, pic.path, NumText(width), NumText(height), extra1,
                   extra2);
  }
  // Needs both the answer "1" and a file on disk, and must be read before the saved results
  // return.
  pic.made = g->GetResult(0) == "1" && CStringOpr::FindFile(pic.path);
  g->SetResult(saved);
  return pic;
}

}  // namespace officeimg
