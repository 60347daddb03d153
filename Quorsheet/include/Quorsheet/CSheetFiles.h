#pragma once
// The table editor's files: header templates (".qst", one per header in the table
// library folder), the auto-save file and table files. A template's name is a plain
// file name: separators, "..", drive prefixes and control characters are refused, so no
// name typed or read from a file reaches outside the folder. Templates are found by the
// files listed, and deleting one deletes the listed file, never a path made from a name
// read inside a file. Every file is written to a temporary file and renamed over the old.
#include <string>
#include <vector>

#include "QuorGrid/CTableParam.h"
#include "QuorGrid/CTableTitleParam.h"
#include "Quorsheet/QuorsheetExport.h"

class QUORSHEET_EXPORT CSheetFiles {
 public:
  static constexpr const char* kAutoSave = "_AutoSave.qst";
  static constexpr const char* kBadName = "表头名称不能包含路径分隔符、\"..\" 或控制字符！";

  struct Template {
    std::string path;  // the file listed
    std::string name;  // the name inside it
    std::string type;
    int kind = 0;
  };

  // The per-user table library folder, made when missing; ends with "/".
  static std::string Folder();
  // True for a name that may become "<folder><name>.qst".
  static bool IsPlainName(const std::string& name);

  // Every template of the folder, in file-name order; files that are no template (the
  // auto-save file among them) are left out.
  static std::vector<Template> List(const std::string& folder);
  // Categories in the order of first appearance; names of a category (all for "").
  static std::vector<std::string> Types(const std::vector<Template>& all);
  static std::vector<std::string> Names(const std::vector<Template>& all, const std::string& type);
  // The first template of that name; null when none.
  static const Template* Find(const std::vector<Template>& all, const std::string& name);

  // Writes the template under its name; 0 with a message for a name that is not plain
  // or a failed write (the old file then stays).
  static int SaveTemplate(CTableTitleParam& title, const std::string& folder);
  // Deletes the listed file; 1 when it is gone.
  static int DeleteTemplate(const Template& t);
  static int ReadTemplate(const Template& t, CTableTitleParam& title);

  // The auto-save file of the folder.
  static int AutoSave(CTableParam& table, const std::string& folder);
  static int ReadAutoSave(CTableParam& table, const std::string& folder);
  // A table file: 1 read; 0 with a message, the table unchanged, for a file that is
  // missing, damaged or only partly readable.
  static int OpenTable(CTableParam& table, const std::string& path);
};
