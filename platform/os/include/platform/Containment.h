#pragma once
// The limits of code that came from outside (a script kept in a drawing) while it runs on
// a thread: it reads only in the folders it was given and the private temporary folder,
// writes only in the temporary folder, and starts no program, opens nothing with the
// desktop and reaches no network. The layers that do those things ask here, so every
// route to them is refused in one place, whoever calls.
#include <string>
#include <vector>

#include "platform/PlatformExport.h"

namespace plat {

class PLATFORM_EXPORT Containment {
 public:
  // Contains the calling thread while the object lives. An inner containment keeps the
  // folders of the outer one when it is given none.
  explicit Containment(std::vector<std::string> readFolders = {});
  ~Containment();
  Containment(const Containment&) = delete;
  Containment& operator=(const Containment&) = delete;

  static bool IsOn();
  // The only folder contained code may write in (the process's private one).
  static std::string WritableFolder();
  // The folders contained code may read in, the writable one included.
  static std::vector<std::string> ReadFolders();
  // Whether path (relative: to the current folder), links resolved, lies in a read
  // folder / in the writable folder. Without containment: always true.
  static bool MayRead(const std::string& path);
  static bool MayWrite(const std::string& path);

  // The answer of a layer that must not do what it was asked while contained: false
  // without containment. Contained, it says "<what>: <why> is not allowed in a script
  // kept in a drawing" once per outermost containment (the UI host's diagnostic), puts
  // that text in *message when given, and answers true.
  static bool Refuse(const std::string& what, const std::string& why,
                     std::string* message = nullptr);
};

}  // namespace plat
