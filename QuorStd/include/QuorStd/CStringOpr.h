#pragma once
// The base library's utility family: static helpers for number text, string lists,
// character classes, dates, colours, encodings, files and folders, the clipboard,
// fonts, zip archives and text files. Texts are UTF-8; character positions and
// lengths count code points.
#include <cstdint>
#include <string>
#include <vector>

#include "QuorStd/QuorStdExport.h"

class QUORSTD_EXPORT CStringOpr {
 public:
  CStringOpr() = default;
  CStringOpr(const CStringOpr&) {}
  CStringOpr& operator=(const CStringOpr&) { return *this; }
  virtual ~CStringOpr();

  // ---- number text, string lists, character classes, number bases, encodings ----

  // ---- dates, colours, pinyin, splitting by character class ----

  // ---- file and folder queries, copying and deleting, clipboard, version, temp, shell ----

  // ---- font files, zip archives ----

  // ---- text files as string lists ----

  // ---- paths ----
  // Parts of a file name ("/" and "\" both separate; results use "/"). Each comes as
  // a form writing into out (returns 1) and a form returning the text.
  static int getPath(const std::string& fileName, std::string& out);
  static std::string getPath(const std::string& fileName);
  static int getNameWithoutPath(const std::string& fileName, std::string& out);
  static std::string getNameWithoutPath(const std::string& fileName);
  static int getNameExtWithoutPath(const std::string& fileName, std::string& out);
  static std::string getNameExtWithoutPath(const std::string& fileName);
  static int getExt(const std::string& fileName, std::string& out);
  static std::string getExt(const std::string& fileName);
  // Drive ("C:"), folder (up to the last separator), name, extension (with its dot).
  static void SplitPath(const std::string& path, std::string* drive, std::string* dir,
                        std::string* name, std::string* ext);
  // "\" becomes "/" and doubled separators are halved.
  static std::string ValidPath(const std::string& path);
  // Exactly one trailing "/".
  static std::string RepairPath(const std::string& path);
  static std::string combinePathString(const std::string& first, const std::string& second);
  // 1 when both name the same path, ignoring letter case (and, unless bNoRepair, a
  // trailing separator).
  static int comparePathString(const std::string& a, const std::string& b, int bNoRepair = 0);
  // 0 for the empty text or one holding any of \ / : * ? " < > |
  static int IsValidFileName(const std::string& name);
  // Replaces those characters in name itself and returns the changed name.
  static std::string RepairInvalidPathName(std::string& name, const std::string& replacement);
  // 1 for a folder or a path that does not exist, 0 for an existing file.
  static int IsDirPath(const std::string& path);
  // folder + "/" + name + addition + ext.
  static std::string GetFilePath(const std::string& folder, const std::string& name,
                                 const std::string& ext, const std::string& addition);
  // With bUnique, the first of name, name + addition, then numbered forms that no file
  // or folder has; empty when none is free.
  static std::string GetFilePath(const std::string& folder, const std::string& name,
                                 const std::string& ext, int bUnique,
                                 const std::string& addition = "");
  static std::string GetFilePath(const std::string& fileName, int bUnique,
                                 const std::string& addition = "");
  // A relative path joined to the folder of baseFile; an absolute path unchanged; empty
  // when a relative path cannot be joined.
  static std::string GetAbsolutePath(const std::string& path, const std::string& baseFile);
  // path relative to baseFolder, or path unchanged when it has no relative form.
  static std::string GetRelativePath(const std::string& path, const std::string& baseFolder);

  // ---- settings ----
};
