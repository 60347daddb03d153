#pragma once
// One path split into drive, folder, name and extension, with an optional argument list
// taken from a command line. Folders are kept with "/" and end in "/"; "\" is accepted
// on input. A path is absolute when its folder starts with "/" (after an optional drive
// such as "C:", which is kept as text but never resolves on this system).
//
// Command-line arguments: a word starting with "-" is a switch; a word starting with "/"
// is a switch only when it is one of the program's switch words, otherwise it is a value
// (a path such as "/home/u/a.qcf").
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "QuorStd/QuorStdExport.h"

class QUORSTD_EXPORT CPath {
 public:
  class QUORSTD_EXPORT CArgument {
   public:
    CArgument() = default;
    CArgument(const CArgument&) = default;
    CArgument& operator=(const CArgument&) = default;
    virtual ~CArgument();

    char m_cSwitch = '/';  // the mark the switch was given with, "/" or "-"
    std::string m_sName;   // switch name without marks; empty for a lone value
    std::string m_sValue;
  };

  CPath();
  CPath(const std::string& path, int bIsFolderPath = 0, int bHasArguments = 0);
  // 0: the process command line with its arguments; 1: the running program's file.
  explicit CPath(std::uint32_t nType);
  CPath(const CPath& other);
  CPath& operator=(const CPath& other);
  CPath& operator=(const std::string& path);
  virtual ~CPath();

  void SetPath(std::uint32_t nType);
  void SetPath(const std::string& path, int bIsFolderPath = 0, int bHasArguments = 0);

  // GetPath(0, 0); valid until the next conversion or change of the object.
  operator const char*();

  int IsRelativePath() const;
  int IsLocalPath() const;
  int IsFilePath() const;
  int IsFileName() const;
  int ExistFile() const;
  int ExistLocation() const;

  std::string GetDrive() const;
  std::string GetFileTitle() const;
  std::string GetExtName() const;    // without the dot
  std::string GetExtension() const;  // with the dot, or empty
  std::string GetFileName() const;
  // i < 0: the whole folder part; otherwise folder i of the list (empty when out of range).
  std::string GetDir(int i = -1);
  int GetDirCount();
  std::string GetLocation() const;
  // bAsGiven: the text as set (validated). bWithArguments: followed by a blank and the
  // argument text; the path is then quoted when it holds a blank.
  std::string GetPath(int bWithArguments = 0, int bAsGiven = 0);
  // No short names here: both give the path as stored on disk (letter case included),
  // or empty when it does not exist.
  std::string GetShortPath() const;
  std::string GetLongPath() const;
  // Label of the file system holding a local path; empty when it has none.
  std::string GetDriveLabel(int bPCName = 0);
  int GetFileSize(std::int64_t& size);
  // nWhich 0: creation (last write where the file system keeps no birth time),
  // 2: last write, anything else: last access.
  int GetFileTime(std::time_t& time, std::uint32_t nWhich);
  // Creates the missing folders of the path (never the file it names). 1 on success.
  int CreateDirectorys();
  // Joins a relative path to a base folder; empty when the path is not relative.
  std::string GetAbsolutePath(const std::string& baseFolder) const;
  // The path relative to a base folder; empty when the path is relative or has no
  // relative form from there.
  std::string GetRelativePath(const std::string& baseFolder) const;

  // The flag is kept for callers; the separator added is always "/".
  static std::string AddBackSlash(const std::string& text, int bSlash = 0);
  static std::string RemoveBackSlash(const std::string& text);

  void SetArguments(const std::string& text);
  int GetArgCount();
  // i >= 0: name (bName != 0) or value of argument i; i < 0: the whole argument text.
  std::string GetArgument(int i, int bName = 0);
  int FindArgument(const std::string& name);
  void AddSetArgument(const std::string& name, const std::string& value);
  void RemoveArgument(int i);

  // Switch words a "/" word must match to count as a switch ("p", "/p" or "-p" all name
  // the switch p; case is ignored). The program's set is the default of new objects.
  static void SetProgramSwitchWords(const std::vector<std::string>& words);
  static std::vector<std::string> GetProgramSwitchWords();
  void SetSwitchWords(const std::vector<std::string>& words);

 private:
  struct FileInfo {
    std::int64_t size = 0;
    std::time_t created = 0;
    std::time_t accessed = 0;
    std::time_t written = 0;
  };

  void Clear();
  void FillDirArray();
  void FillArgArray();
  int FillFileInfoStruct();
  bool IsSwitchWord(const std::string& word) const;

  std::string m_sPath;
  std::string m_sDrive;
  std::string m_sDriveLabel;
  std::vector<std::string> m_aDir;
  std::string m_sDir;
  std::string m_sFileTitle;
  std::string m_sExtName;
  std::string m_sArgs;
  std::vector<CArgument> m_aArgs;
  int m_bRelative = 0;
  FileInfo m_fileInfo;
  std::vector<std::string> m_aSwitchWords;
  std::string m_sReturn;
};
