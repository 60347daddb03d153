#pragma once
// The default "PLATFORM_RUN_ACCMD": outside the CAD host a command line is read as the
// name of a registered function followed by its arguments and run through the function
// registry. Lines that come from files or downloads (tool-bar files, scripts fetched
// from the store) run only functions on an allow-list the caller sets, since the line
// could otherwise name any registered function, file-deleting ones included.
#include <string>
#include <vector>

#include "QuorStd/QuorStdExport.h"

class QUORSTD_EXPORT CCmdLineRunner {
 public:
  static constexpr const char* kRegisteredName = "PLATFORM_RUN_ACCMD";

  // Where a line came from. Parameter 1 of a "PLATFORM_RUN_ACCMD" run carries the word:
  // empty or "user" for a line typed by the user or built by code, "file" for a line
  // read from a file, "download" for one fetched from the network. Any other word is
  // treated as untrusted.
  enum Origin { kOriginTrusted = 0, kOriginFile = 1, kOriginDownload = 2 };
  static constexpr const char* kOriginWordFile = "file";
  static constexpr const char* kOriginWordDownload = "download";
  static Origin OriginOf(const std::string& sWord);

  // Registered as "PLATFORM_RUN_ACCMD": parameter 0 the line, parameter 1 its origin.
  static void RunPlatformCommand();
  // 0 when the line splits into fewer than two pieces (nothing runs), else 1 after the
  // run, whatever it returned. An untrusted line naming a function that is not
  // allowed runs nothing and returns 1 after a message.
  static int RunFunctionLine(const std::string& sLine, const std::string& sSep, int nStep,
                             Origin origin = kOriginTrusted);

  // Names that untrusted lines may run (the part before any ">"; command words
  // compare without letter case). Empty at start, so untrusted lines run nothing.
  static void SetAllowList(const std::vector<std::string>& aryName);
  static std::vector<std::string> GetAllowList();
  static bool IsAllowed(const std::string& sName);
};
