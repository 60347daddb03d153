#pragma once
// One section/key settings file: typed values with defaults (text, integers, doubles,
// lists of text), creation of the file's folder, and removal of a section or a key.
// The object is only a path; every call goes to the file (whose parsed form the
// platform caches until the file changes), so two objects on one path see each
// other's writes at once.
//
// Doubles are written in the shortest text that reads back to the same value (2.5,
// 0.001); files holding the older two-decimal texts read as before.
#include <cstdint>
#include <string>
#include <vector>

#include "QuorStd/QuorStdExport.h"

class QUORSTD_EXPORT CDataFile {
 public:
  CDataFile();
  // Creates the missing folders of the path's folder part; the file itself is made by
  // the first write.
  explicit CDataFile(const std::string& path);
  CDataFile(const CDataFile&) = default;
  CDataFile& operator=(const CDataFile&) = default;
  virtual ~CDataFile();

  void SetPath(const std::string& path);

  // Buffer form: at most size - 1 bytes and a terminator; returns the bytes copied.
  std::uint32_t GetData(const std::string& section, const std::string& key, const std::string& def,
                        char* buffer, std::uint32_t size) const;
  // Whole-value forms return the number of characters of the text read (or of the
  // default when the key is absent).
  std::uint32_t GetData(const std::string& section, const std::string& key, const std::string& def,
                        std::string& value) const;
  std::string GetData(const std::string& section, const std::string& key,
                      const std::string& def) const;
  std::uint32_t GetData(const std::string& section, const std::string& key, int def,
                        int& value) const;
  int GetData(const std::string& section, const std::string& key, int def) const;
  std::uint32_t GetData(const std::string& section, const std::string& key, double def,
                        double& value) const;
  double GetData(const std::string& section, const std::string& key, double def) const;
  // The most items a stored list may claim. The count decides how many items a list
  // reads (missing ones read empty), so a damaged or hostile count above this is
  // refused rather than allocated; no real settings file comes near it.
  static constexpr int kMaxListCount = 100000;

  // List stored as <key>Count and <key>1 ... <key>N: 1, or 0 and an empty list when the
  // count is above kMaxListCount.
  int GetData(const std::string& section, const std::string& key,
              std::vector<std::string>& list) const;

  // Non-zero on success, 0 when the file cannot be written or the text would break the
  // file's lines (a line break in a name or value).
  int SetData(const std::string& section, const std::string& key, const std::string& value) const;
  int SetData(const std::string& section, const std::string& key, const char* value) const;
  int SetData(const std::string& section, const std::string& key, int value) const;
  int SetData(const std::string& section, const std::string& key, double value) const;
  int SetData(const std::string& section, const std::string& key,
              const std::vector<std::string>& list) const;

  // Splits text at every character of delimiters (runs count as one; no empty parts).
  // Returns the number of parts.
  static int ChangeStrToArr(const std::string& text, const std::string& delimiters,
                            std::vector<std::string>& parts);

  // Remove every section named section, or every key of that section, matching names
  // as reads do (letter case and surrounding blanks ignored). 1 done (the file is left
  // alone when nothing matched), 0 when the file cannot be read or rewritten.
  int delAppParam(const std::string& section) const;
  int delKeyParam(const std::string& section, const std::string& key) const;

  std::string m_sPath;
};
