#pragma once
// The plain document of the tabbed frames and the view bar: a title, a path, a modified
// flag and the views attached to it. A view is any widget; a view that wants the
// first-update call derives from CQRViewHooks as well.
#include <QObject>
#include <QWidget>

#include <string>
#include <vector>

#include "QuorCtrl/QuorCtrlExport.h"

class CQRDocument;

// What a document tells its views. Optional: plain widgets are views too.
class QUORCTRL_EXPORT CQRViewHooks {
 public:
  virtual ~CQRViewHooks();
  virtual void OnInitialUpdate() {}
};

class QUORCTRL_EXPORT CQRDocument : public QObject {
  Q_OBJECT
 public:
  explicit CQRDocument(QObject* parent = nullptr);
  ~CQRDocument() override;

  // Clears the path and the modified flag. 1 on success.
  virtual int OnNewDocument();
  // Stores and loads nothing.
  virtual void Serialize(bool /*storing*/) {}

  void AddView(QWidget* view);
  void RemoveView(QWidget* view);
  const std::vector<QWidget*>& GetViews() const { return m_views; }
  // The document a view is attached to, null when none.
  static CQRDocument* DocumentOf(const QWidget* view);
  // Calls OnInitialUpdate of every attached view that has the hook.
  void SendInitialUpdate();
  static void SendInitialUpdate(QWidget* view);

  void SetTitle(const std::string& title) { m_strTitle = title; }
  const std::string& GetTitle() const { return m_strTitle; }
  void SetPathName(const std::string& path) { m_strPathName = path; }
  const std::string& GetPathName() const { return m_strPathName; }
  void SetModifiedFlag(bool modified = true) { m_bModified = modified; }
  bool IsModified() const { return m_bModified; }

 protected:
  std::string m_strTitle;
  std::string m_strPathName;
  bool m_bModified = false;
  std::vector<QWidget*> m_views;
};
