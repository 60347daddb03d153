#pragma once
// Controls that keep what the user types numeric: an edit box for a signed decimal
// (filtered key by key), a combo box cleaned into a signed decimal after every change,
// and one cleaned into digits only. None converts the text: callers read the text.
#include <QComboBox>
#include <QLineEdit>
#include <string>

#include "QuorCtrl/QuorCtrlExport.h"

class QUORCTRL_EXPORT CDoubleEdit : public QLineEdit {
 public:
  explicit CDoubleEdit(QWidget* parent = nullptr);
  // Whether the character may be typed into a box holding text.
  static bool AcceptsChar(const QString& text, QChar ch);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
};

class QUORCTRL_EXPORT CDoubleComboBox : public QComboBox {
 public:
  explicit CDoubleComboBox(QWidget* parent = nullptr);
  static void FiltrateUnFig(std::string& text);

 protected:
  void focusOutEvent(QFocusEvent* e) override;
  virtual void Filter(std::string& text) const { FiltrateUnFig(text); }
  void OnEditUpdate();
};

class QUORCTRL_EXPORT CUintComboBox : public CDoubleComboBox {
 public:
  explicit CUintComboBox(QWidget* parent = nullptr);
  static void FiltrateUnFig(std::string& text);

 protected:
  void Filter(std::string& text) const override { FiltrateUnFig(text); }
};
