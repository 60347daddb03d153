#pragma once
// Interface texts in the language the whole installation is set to. One object knows
// one language folder (each library keeps its own below the shared language folder);
// the current language is a single setting in the base settings file, read at every
// look-up, so switching it reaches every object of every library at once.
//
// A language file is a section/key file named after the language it declares under
// "Setting"/"Language"; texts live in section "String". The language folder is the
// user's own: a file missing there is read from the folder of the same name under the
// install tree's "Support/Language/", which also supplies the default files.
#include <cstddef>
#include <string>
#include <vector>

#include "QuorStd/QuorStdExport.h"

class QUORSTD_EXPORT CLanguage {
 public:
  // The part of a dialog that SetDialogStrings fills; window libraries adapt their
  // dialogs to it.
  class QUORSTD_EXPORT Dialog {
   public:
    virtual ~Dialog();
    virtual void SetWindowText(const std::string& text) = 0;
    // Control identifiers of the direct children, in window order.
    virtual std::vector<int> ChildIds() const = 0;
    // Sets the text of the child at that position of ChildIds().
    virtual void SetChildText(std::size_t position, const std::string& text) = 0;
  };

  // Resource numbers of the default files ("English.ini", "Chinese.ini").
  static constexpr int kEnglishResource = 6000;
  static constexpr int kChineseResource = 6001;

  CLanguage();
  CLanguage(const CLanguage& other);
  CLanguage& operator=(const CLanguage& other);
  virtual ~CLanguage();

  // "Setting"/"Language" of the base settings file; "Chinese" when absent or when the
  // stored name could not name a file in the folder.
  std::string GetCurLanguage() const;
  // 1 written; 0 when the name is empty, could not name a file, or the settings file
  // cannot be written.
  int SetCurLanguage(const std::string& name) const;
  // Language folder + current language + ".ini".
  std::string GetCurLanguagePath() const;

  // Makes the named language current (empty: the current one). When no file declares
  // it (letter case counts), the missing default files are written into the folder
  // and "Chinese" becomes current. Existing files are never replaced. 1 when a file
  // declares the language, else 0.
  int LoadLanguage(const std::string& name);
  // The declared languages of the folder's files, in file-name order, and the current
  // language.
  void LoadAllLanguage(std::vector<std::string>& names, std::string& current) const;

  // Text of key in "String" of the current language file, at most 999 characters, with
  // backslash-n turned into a line break; text holds the default on entry. Always 1.
  int LoadString(const std::string& key, std::string& text) const;
  // The text of key, or "Not found".
  std::string LoadString(const std::string& key) const;

  // Title from "IDD<n>_Title" and child texts from "IDD<n>_<id>"; entries that are
  // missing or empty leave the texts as they are.
  void SetDialogStrings(Dialog& dialog, unsigned resourceId) const;

  // Writes default file resourceId (kEnglishResource, kChineseResource) of this
  // folder's library to path. 1 written; 0 when there is no such default or the file
  // cannot be written.
  int MakeResource(int resourceId, const std::string& path) const;

  // The language folder, ending in a separator; set by the owner.
  std::string m_sPath;
};
