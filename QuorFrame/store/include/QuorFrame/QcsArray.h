#pragma once
// A catalogue of store packages (the online one or the local list of installed ones),
// the store's folders, and the package actions: install, update, uninstall, open and
// save a copy. Downloads are checked against the published size and SHA-256, unpacked
// into a private folder inside the store folder and moved into place only when whole;
// the release they replace stays until then.
#include <string>
#include <vector>

#include "QuorFrame/QcsItem.h"
#include "QuorFrame/QuorFrameExport.h"

class BillRecord;

class QUORFRAME_EXPORT QcsArray : public std::vector<QcsItem> {
 public:
  QcsArray() = default;
  explicit QcsArray(const std::vector<std::string>& ids);
  QcsArray(const QcsArray&) = default;
  QcsArray& operator=(const QcsArray&) = default;
  virtual ~QcsArray();

  bool operator==(const QcsArray& other) const;
  bool operator!=(const QcsArray& other) const { return !(*this == other); }
  void Reset();
  int GetSize() const { return static_cast<int>(size()); }

  int Find(const std::string& id) const;
  std::string GetIDByName(const std::string& name) const;
  int GetIDByName(const std::string& name, std::string& id) const;
  std::string GetNameByID(const std::string& id) const;
  int GetNameByID(const std::string& id, std::string& name) const;
  std::string GetVerByID(const std::string& id) const;
  int GetVerByID(const std::string& id, std::string& ver) const;
  std::string GetGuidByID(const std::string& id) const;
  // kind 0 names, 1 IDs, 2 version stamps.
  int GetDataList(std::vector<std::string>& list, int kind) const;
  void DelItemByName(const std::string& name);
  int SetIDByName(const std::string& name, const std::string& id, int all);
  // Appends one entry per non-empty line.
  void SetStringArray(const std::vector<std::string>& lines);
  void GetStringArray(std::vector<std::string>& lines) const;
  int SaveFile(const std::string& path) const;
  int LoadFile(const std::string& path);
  int ESerialize(plat::CArchive& ar);
  // Index of the newest release of id's group strictly newer than installedVer, or -1.
  int NeedUpdateByID(const std::string& id, const std::string& installedVer) const;

  // Appends the online catalogue; 0 (and a message) when it could not be fetched. The
  // file lists of online entries are never taken: only what an installation unpacked
  // is ever recorded.
  static int GetWebQcsList(QcsArray& web);
  static void GetLocalQcsList(QcsArray& local);
  static int SetLocalQcsList(const QcsArray& local);
  static void GetUrlParam(const std::string& url, BillRecord& record);
  static std::string VersionString(double ver);
  static double VersionDouble(const std::string& ver);
  // 1 when stamp a is later than stamp b, compared as (year, month, day, hour, minute).
  static int NeedUpdate(const std::string& a, const std::string& b);

  static std::string GetQcsHistory();
  static std::string GetQcsHistorySetup();
  static std::string GetQcsDownLoad();
  static std::string GetQcsCache();
  static std::string GetQcsListFile();

  // Carries out a store action on package key: "open" (also ""), "down", "update",
  // "uninstall" or "save" (a copy of the zip file where the person chooses); any other
  // mode is refused. nextUrl receives the page to show next. False when the key is
  // unknown or invalid, the mode unknown, or the action failed (reported through the
  // message hook; the package folder, the store's files and the list are then as they
  // were).
  static bool DownQcStore(const std::string& key, const std::string& zipName, std::string& nextUrl,
                          const std::string& mode);

  // Copies srcDir + name to dstDir + name, first keeping an existing target in
  // backupDir. mode 5 leaves an existing target alone; any other becomes 3 (replace).
  // 0 for a name that leaves the folders, or when the file or its backup could not be
  // copied (a target whose backup failed is left as it was).
  static int CopyBackupFile(const std::string& name, const std::string& srcDir,
                            const std::string& dstDir, const std::string& backupDir, int mode);
  // The same for every file below srcDir matching pattern, folders included; failed
  // receives the targets not copied (or not replaced, their backup having failed).
  static int CopyBackupFile(std::vector<std::string>& failed, std::vector<std::string>& copied,
                            const std::string& srcDir, const std::string& dstDir,
                            const std::string& backupDir, int mode, const std::string& pattern);

  // First line of a catalogue file (SaveFile / LoadFile).
  std::string m_sHeader;
};
