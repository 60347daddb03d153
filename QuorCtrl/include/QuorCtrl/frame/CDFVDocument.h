#pragma once
// The document of a document-frame-view control: its save and open prompts go through
// its own template, not the application's document manager. Saving writes a temporary
// file beside the target and renames it over the target only when the save succeeded.
#include <string>

#include "QuorCtrl/frame/CQRDocument.h"

class CDFVDocTemplate;

class QUORCTRL_EXPORT CDFVDocument : public CQRDocument {
  Q_OBJECT
 public:
  explicit CDFVDocument(QObject* parent = nullptr);
  ~CDFVDocument() override;

  // Writes the document to the file; the default writes an empty file.
  virtual bool OnSaveDocument(const std::string& path);
  // Reads the document from the file; the default accepts any readable file.
  virtual bool OnOpenDocument(const std::string& path);
  // With path empty the name is asked for; replace makes the name the document's path.
  virtual bool DoSave(const std::string& path, bool replace = true);
  // Asks to save changes: false when the person cancels or the save fails.
  virtual bool SaveModified();
  // The name proposed for an untitled document: the title up to its first blank, '#',
  // '%', ';', '/' or '\', followed by the template's extension.
  std::string ProposedName() const;

  CDFVDocTemplate* m_pDocTemplate = nullptr;
};
