#pragma once
// A title template: a table with a name, a version text and a type, kept one per
// ".qsf" file in a folder and offered by name when a table header is inserted.
#include <string>
#include <vector>

#include "QuorGrid/CTableParam.h"
#include "QuorGrid/QuorGridExport.h"

class QUORGRID_EXPORT CTableTitleParam : public CTableParam {
 public:
  // Smallest stored record (bounds a stored count of templates).
  static constexpr int kArchiveRecordMinBytes = 16;

  CTableTitleParam();
  CTableTitleParam(const CTableTitleParam& other);
  CTableTitleParam& operator=(const CTableTitleParam& other);
  // Only the table part; the title fields stay.
  CTableTitleParam& operator=(const CTableParam& table);
  ~CTableTitleParam() override;

  // Equality is that of the table part.
  bool operator==(const CTableTitleParam& other) const { return CTableParam::operator==(other); }
  bool operator!=(const CTableTitleParam& other) const { return !(*this == other); }

  using CTableParam::ResetParam;
  // Empties the table and the texts (version text "1.0"); the string lists stay. 1.
  int ResetParam();

  // The full table record, then schema 0, name, version text, type, integer and the
  // three string lists. Loading gives 0 for a refused table or another schema.
  int ESerialize(plat::CArchive& ar);
  // Template file: header 'Q' 18 18 18 18 19, version 10, the record. 1 on success.
  int SaveFile(const std::string& sPath);
  // 1 when the whole template was read; 0, with the template unchanged, otherwise.
  int ReadFile(const std::string& sPath);

  // Labels (the name, or the file name when it is empty) of the templates in sFolder,
  // of type sType when it is not empty. 1.
  static int GetTitleName(std::vector<std::string>& names, const std::string& sType,
                          const std::string& sFolder);
  // The distinct non-empty types of the templates in sFolder. 1.
  static int GetTitleType(std::vector<std::string>& types, const std::string& sFolder);
  // Loads the first template of sFolder named sName into title and its path into
  // sPath; 0 when the name is empty or no template has it. sExtra is not used.
  static int GetTitleParam(CTableTitleParam& title, std::string& sPath, const std::string& sExtra,
                           const std::string& sName, const std::string& sFolder);

  std::string m_sTitleName;
  std::string m_sVersion = "1.0";
  std::string m_sType;
  std::string m_sNote;  // not stored
  int m_nTitleData = 0;
  std::vector<std::string> m_aTitleStr1, m_aTitleStr2, m_aTitleStr3;
};
