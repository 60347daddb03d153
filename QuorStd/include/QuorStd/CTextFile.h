#pragma once
// Whole text files in one call: read, write or append one text or a list of lines,
// move file contents into and out of an edit control or a list box, and ask the
// person for a file name (through the file-dialog hook) when none is given. Keeps the
// text of the last error.
#include <functional>
#include <string>
#include <vector>

#include "QuorStd/QuorStdExport.h"

class QUORSTD_EXPORT CTextFile {
 public:
  // What Load and Save need of the controls a window library hands over.
  class QUORSTD_EXPORT EditControl {
   public:
    virtual ~EditControl();
    virtual bool IsWindow() const = 0;
    virtual std::string GetWindowText() const = 0;
    virtual void SetWindowText(const std::string& text) = 0;
  };
  class QUORSTD_EXPORT ListBoxControl {
   public:
    virtual ~ListBoxControl();
    virtual bool IsWindow() const = 0;
    virtual int GetCount() const = 0;
    virtual std::string GetText(int index) const = 0;
    virtual void AddString(const std::string& text) = 0;
  };

  explicit CTextFile(const std::string& extension = std::string(), const std::string& eol = "\r\n");
  CTextFile(const CTextFile&) = default;
  CTextFile& operator=(const CTextFile&) = default;
  virtual ~CTextFile();

  std::string GetErrorMessage() const { return m_sError; }

  // Every name is asked for first when empty (and the choice stored back); a
  // cancelled dialog gives 0 and touches nothing. Results: 1 done, 0 failed.
  int ReadTextFile(std::string& name, std::vector<std::string>& lines);
  // Every line followed by the line end, the last one too.
  int ReadTextFile(std::string& name, std::string& text);
  // Replaces the file (atomically) with every line followed by the line end.
  int WriteTextFile(std::string& name, const std::vector<std::string>& lines);
  int WriteTextFile(std::string& name, const std::string& text);
  // Adds at the end, creating the file when missing; the error text is not cleared.
  int AppendFile(std::string& name, const std::vector<std::string>& lines);
  int AppendFile(std::string& name, const std::string& text);

  int Load(std::string& name, EditControl* edit);
  // Adds the non-empty lines to the list box (which is not emptied first).
  int Load(std::string& name, ListBoxControl* list);
  int Save(std::string& name, EditControl* edit);
  int Save(std::string& name, ListBoxControl* list);

 protected:
  // Shows an open (save == 0) or save dialog filtered by the extension.
  virtual int GetFilename(int save, std::string& name);
  std::string GetExtension() const { return m_sExtension; }

 private:
  void ClearError() { m_sError.clear(); }
  bool ValidParam(bool alive);
  bool EnsureName(int save, std::string& name);
  int WriteWhole(std::string& name, const std::string& content);
  // Opens the file (asking for a name when it has none) and hands each line to take.
  int ReadLines(std::string& name, const std::function<void(const std::string&)>& take);

  std::string m_sError;
  std::string m_sExtension;
  std::string m_sEol;
};
