#pragma once
// Static operations on the CAD host's support files: SHX font folders (split into shape
// fonts and big fonts), line-type files (.lin) and command-alias files (.pgp, one alias
// a line, every other line kept as it stands).
#include <string>
#include <vector>

#include "QuorCtrl/QuorCtrlExport.h"
#include "QuorStd/JButtonArray.h"
#include "QuorStd/JLayerArray.h"

class QUORCTRL_EXPORT CAcSysFileOpr {
 public:
  CAcSysFileOpr() = default;
  virtual ~CAcSysFileOpr();

  // Lists the .shx files of folder (the suite's SHX folder when empty) by bare name,
  // sorted: big fonts are those whose first line holds "bigfont". Files that cannot be
  // read (or are empty) are left out of both lists and counted in *pnUnreadable.
  // Always 1.
  static int EnumerateShxFonts(std::vector<std::string>& normal, std::vector<std::string>& big,
                               const std::string& folder, int* pnUnreadable = nullptr);

  // Appends "Continuous" and then one record per line that starts with "*name,"
  // (name not empty, no control characters); every other line is skipped. 0 when the file cannot be
  // read (the "Continuous" record is appended all the same).
  static int ReadLineTypeFile(JLayerArray& list, const std::string& path);

  // One record per line of the file (list replaced). An alias line gives the alias
  // (sixth text, m_sInfo) and the command (third text, m_sCommand); any other line is
  // kept whole as the command with an empty alias. The line as read is kept in m_sFile,
  // so that a record whose alias and command were not edited is written back exactly
  // as it was read. 0 when the file cannot be read (list empty).
  static int LoadPgpFile(JButtonArray& list, const std::string& path);
  // Writes the records, one line each (a line break inside a record becomes a blank),
  // in the code page, byte-order mark and line end of the file it replaces (a new file:
  // UTF-8 and CR LF), replacing the file atomically after keeping the previous file as
  // path + ".bak". 0 when nothing could be written or the file's code page cannot hold
  // a character (the file is then as it was).
  static int SavePgpFile(JButtonArray& list, const std::string& path);

  // Alias = text before the first ",", command = text after the first "*". 1 when
  // both were found; without a comma nothing changes.
  static int GetCmdAndSimCmd(const std::string& line, std::string& command, std::string& alias);
  // An alias line: no ";" and no control characters, exactly one ",", an alias before
  // it and a command after the first "*".
  static int IsValidSimCmdString(const std::string& line);
  // Whether the record can be written as an alias line: a command, and neither text
  // holding ";", "," or a control character.
  static int IsValidSimCmdString(const CJButtonParam& record);

  // The alias flag of a record: 1 for an alias line, 0 for a line kept unchanged.
  static int IsAliasRecord(const CJButtonParam& record) { return record.m_sInfo.empty() ? 0 : 1; }
};
