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

  // Where a line came from: typed by the user or built by code, read from a file, or
  // fetched from the network.
  enum Origin { kOriginTrusted = 0, kOriginFile = 1, kOriginDownload = 2 };

  // The origin of every line "PLATFORM_RUN_ACCMD" runs while the scope lives (trusted
  // when no scope is open); a version registered by a CAD plug-in reads it through
  // CurrentOrigin() too. Lines that the reached functions run in turn keep it, so a
  // line from a file cannot reach a refused name through an allowed one. The run's
  // parameters never carry it: "PLATFORM_RUN_ACCMD>QC_X a>b", as the command tree
  // builds names, runs the line "QC_X a" as the code that built it.
  class QUORSTD_EXPORT OriginScope {
   public:
    explicit OriginScope(Origin origin);
    ~OriginScope();
    OriginScope(const OriginScope&) = delete;
    OriginScope& operator=(const OriginScope&) = delete;

   private:
    Origin m_saved;
  };
  static Origin CurrentOrigin();
  // Runs the line through whatever is registered as "PLATFORM_RUN_ACCMD" with the
  // origin in force; what the registry's run returned.
  static int RunLine(const std::string& sLine, Origin origin);

  // Registered as "PLATFORM_RUN_ACCMD": parameter 0 the line; its origin is the one
  // in force.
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
