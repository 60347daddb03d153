#pragma once
// A set of tool bars: reads and writes tool-bar files (".mns" in the menu folder),
// gathers the tool bars of every such file, drops those of modules that are not
// loaded and finds tool bars by group and name.
#include <string>
#include <vector>

#include "QuorStd/JButtonArray.h"
#include "QuorStd/QuorStdExport.h"

class QUORSTD_EXPORT CJToolBarParam : public std::vector<JButtonArray> {
 public:
  CJToolBarParam() = default;
  CJToolBarParam(const CJToolBarParam&) = default;
  CJToolBarParam(CJToolBarParam&&) noexcept = default;
  CJToolBarParam& operator=(const CJToolBarParam&) = default;
  CJToolBarParam& operator=(CJToolBarParam&&) noexcept = default;
  virtual ~CJToolBarParam();

  void Reset();
  // Tool bars compared pairwise by their buttons; the names are not compared.
  bool operator==(const CJToolBarParam& other) const;
  bool operator!=(const CJToolBarParam& other) const { return !(*this == other); }

  // Appends the tool bars of one file. 0, with a message and the set unchanged, when
  // the file cannot be opened or read or is no text file.
  int LoadToolbarFile(const std::string& sPath);
  // Writes the whole set: 1 written, 0 (with a message, the file left as it was) when
  // the file cannot be written. A text the file cannot hold as it is (a "|" or a line
  // break in it, a button name starting "**") is written without those characters, so
  // every other text keeps its place: *pnLost (when given) counts such texts, and the
  // diagnostic hook names them.
  int SaveToolbarFile(const std::string& sPath, int* pnLost = nullptr) const;

  // Appends the tool bars of every tool-bar file (*.mns) of the menu folder, then drops
  // those of modules that are not loaded (from the menu folder and the load list of the
  // global settings object). Always 1.
  static int LoadToolbar(CJToolBarParam& set);
  // The same with the folders and the loaded modules' file names given. A file of the
  // shipped menu folder counts only while the menu folder has none of that name; the
  // files are read in the order of their names.
  static int LoadToolbar(CJToolBarParam& set, const std::string& sMenuFolder,
                         const std::vector<std::string>& aryModules,
                         const std::string& sShippedMenuFolder = std::string());
  // Removes every tool bar whose module is not in the load list (letter case ignored);
  // tool bars without a module stay, and with no readable load list every tool bar of a
  // module goes. Always 1.
  static int GetToolbarByLoadMoudle(CJToolBarParam& set);
  static int GetToolbarByLoadMoudle(CJToolBarParam& set,
                                    const std::vector<std::string>& aryModules);

  // The first tool bar of each group, in order of first appearance.
  void GetAllGrpName(CJToolBarParam& out) const;
  // Index of the first tool bar of that group and name (copied to out), or -1.
  int GetToolBarByName(const std::string& sGroup, const std::string& sName,
                       JButtonArray& out) const;
  // Every tool bar of the group (only the first with bFirstOfGroup); the index of the
  // last one taken in the set searched, or -1.
  int GetToolBarByName(const std::string& sGroup, CJToolBarParam& out, int bFirstOfGroup) const;

  std::string m_sName;
};
