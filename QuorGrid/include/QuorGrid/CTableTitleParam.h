#pragma once
// A title template: a table with a name, a version text, a type, a note, an integer and
// three text lists, kept one per file (".qst") in the table library folder.
#include <string>
#include <vector>

#include "QuorGrid/CTableParam.h"
#include "QuorGrid/QuorGridExport.h"

class QUORGRID_EXPORT CTableTitleParam : public CTableParam {
 public:
  CTableTitleParam();
  CTableTitleParam(const CTableTitleParam& other);
  CTableTitleParam& operator=(const CTableTitleParam& other);
  // Takes only the table; the title fields stay.
  CTableTitleParam& operator=(const CTableParam& table);
  ~CTableTitleParam() override;

  // Empties the table and the texts (version "1.0", integer 0); the lists stay. 1.
  int ResetParam();

  // The full table record, then schema 0, name, version, type, integer and the three
  // lists (the note is not stored). Reading refuses another schema with 0.
  int ESerialize(plat::CArchive& ar);
  // Kind 'Q' file with version 10. Save: 1, or 0 with the file untouched. Read: 1 when
  // the whole template was read, else 0 with the template unchanged.
  int SaveFile(const std::string& path);
  int ReadFile(const std::string& path);

  std::string m_sTitleName;
  std::string m_sVersion = "1.0";
  std::string m_sType;
  std::string m_sNote;
  int m_nTitleData = 0;
  std::vector<std::string> m_aTitleStr1, m_aTitleStr2, m_aTitleStr3;
};
