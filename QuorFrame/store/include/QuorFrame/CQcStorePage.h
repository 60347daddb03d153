#pragma once
// The store's pages as the store window shows them: drawn here from the online and
// local catalogues (no page script runs), every text of a catalogue escaped, every link
// an address on the configured server that the window turns into a store action.
#include <string>

#include "QuorFrame/QuorFrameExport.h"

class QcsArray;
class QcsItem;

class QUORFRAME_EXPORT CQcStorePage {
 public:
  // The "#myqc" address made into the user's package list: installed packages that the
  // catalogue holds, from the last installed to the first, "_"-joined, into "myqcs"
  // (current) and "needupdate" (a newer release exists).
  static std::string MyQcUrl(const std::string& url, const QcsArray& web, const QcsArray& local);
  // The page for a store address: "viewmode=1" lists the packages named in "myqcs" and
  // "needupdate"; any other lists the whole catalogue. packageFolder is shown with the
  // link that changes it.
  static std::string Html(const std::string& url, const QcsArray& web, const QcsArray& local,
                          const std::string& packageFolder);
  // The link of a package action ("open", "down", "update", "uninstall", "save").
  static std::string ActionUrl(const QcsItem& item, const std::string& mode);
  static std::string ZipNameOf(const QcsItem& item);
  static std::string Escape(const std::string& text);
};
