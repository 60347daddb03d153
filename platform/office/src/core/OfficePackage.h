#pragma once
// What a workbook and a document share: their file and saved state, their place in
// their application's list, and the save, save-as, close and open steps around the
// format-specific writers and readers.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat::office {

// The file side of a workbook or a document.
struct PackageData {
  std::string fullName;  // empty until it has a file
  std::string newName;   // "Book1", "Document1" for a new one
  bool saved = true;
  bool closed = false;
};

// The side of an application that lists its packages.
struct PackageApp {
  int active = -1;
  std::string lastError;
  void Fail(const std::string& why) { lastError = why; }
};

// How one kind of package is saved.
struct PackageFormat {
  const char* noun;        // "workbook", "document"
  const char* tempStem;    // name stem of the native file a legacy save converts
  const char* nativeExt;   // ".xlsx", ".docx"
  const char* legacyExt;   // ".xls", ".doc": written by converting the native file
  std::vector<std::string> nativeEnds;  // endings written natively ("" among them)
  const char* choices;     // the endings named when one is refused
};

// Writes the native form to path; false with why filled.
using PackageWriter = std::function<bool(const std::string& path, std::string& why)>;
// Writes a further ending the kind knows (the document's ".rtf"); sets handled.
using ExtraWriter =
    std::function<bool(const std::string& path, const std::string& ext, bool& handled, std::string& why)>;

std::string PackageFullName(const PackageData* p);
// The file name of a full name.
std::string PackageName(const std::string& fullName);
// The ending of a path in lower case (".xlsx").
std::string LowerExt(const std::string& path);

// Saves to path in the form its ending names; on success the package remembers the file.
bool SavePackageAs(PackageData& p, PackageApp* app, const std::string& path, const PackageFormat& f,
                   const PackageWriter& write, const ExtraWriter& extra = {});
// Saves to the file it has; fails when it has none yet.
bool SavePackage(PackageData& p, PackageApp* app, const PackageFormat& f, const PackageWriter& write,
                 const ExtraWriter& extra = {});

// Makes the package the application's active one.
template <class T>
void ActivatePackage(const std::shared_ptr<T>& p, PackageApp* app, const std::vector<std::shared_ptr<T>>& list) {
  if (!p || !app) return;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == p) app->active = static_cast<int>(i);
}

// Closes the package, first saving it when saveChanges (to fileName when given); it leaves
// its application's list and the active index stays in range.
template <class T>
bool ClosePackage(const std::shared_ptr<T>& p, PackageApp* app, std::vector<std::shared_ptr<T>>* list,
                  bool saveChanges, const std::string& fileName, const PackageFormat& f,
                  const PackageWriter& write, const ExtraWriter& extra = {}) {
  if (!p || p->closed) return false;
  if (saveChanges && !(fileName.empty() ? SavePackage(*p, app, f, write, extra)
                                        : SavePackageAs(*p, app, fileName, f, write, extra)))
    return false;
  p->closed = true;
  if (app && list) {
    auto it = std::find(list->begin(), list->end(), p);
    if (it != list->end()) list->erase(it);
    const int n = static_cast<int>(list->size());
    app->active = n == 0 ? -1 : std::min(std::max(app->active, 0), n - 1);
  }
  return true;
}

// The first steps of opening a file: its absolute normal path, or empty with the
// failure noted ("cannot find the workbook ...").
std::string OpenablePath(const std::string& path, const char* noun, PackageApp* app);
// The index in list of the package open from fullName, or -1.
template <class T>
int FindOpenPackage(const std::vector<std::shared_ptr<T>>& list, const std::string& fullName);
// The first bytes of a file.
std::string FileHead(const std::string& path, size_t n = 8);
// True for the compound-file signature of the legacy binary formats.
bool IsLegacyCompoundFile(const std::string& head);

}  // namespace plat::office

#include "platform/OfficeCommon.h"

namespace plat::office {
template <class T>
int FindOpenPackage(const std::vector<std::shared_ptr<T>>& list, const std::string& fullName) {
  for (size_t i = 0; i < list.size(); ++i)
    if (SamePath(PackageFullName(list[i].get()), fullName)) return static_cast<int>(i);
  return -1;
}
}  // namespace plat::office
