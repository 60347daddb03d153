// The formula edit control: refused characters, colours, selection and fonts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <cstdlib>

#include "QuorView/CVariableLib.h"
#include "QuorView/ui/CFormulaRichEd.h"
#include "platform/NumText.h"

namespace {

QApplication& App() {
  static int argc = 1;
  static char arg0[] = "QuorView_w_formula_tests";
  static char* argv[] = {arg0, nullptr};
  // The control draws no OpenGL: the offscreen platform serves, under Xvfb too.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Never destroyed: the platform plugin may be gone before static destructors run.
  static QApplication& app = *new QApplication(argc, argv);
  static const bool numericC = (plat::KeepNumericC(), true);
  (void)numericC;
  return app;
}

// A key press as a person's keyboard delivers it.
void Key(QWidget* w, int key, const QString& text = QString()) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &release);
}

void Type(QWidget* w, const QString& text) {
  for (QChar c : text) Key(w, c.unicode() >= 'a' && c.unicode() <= 'z' ? Qt::Key_A + (c.unicode() - 'a') : 0, QString(c));
}

// Exposes the control's colour rules to the test.
class Editor : public CFormulaRichEd {
 public:
  using CFormulaRichEd::CFormulaRichEd;
};

}  // namespace

TEST(CFormulaRichEd, RefusesCharactersThatCannotStandInADefinition) {
  App();
  Editor ed;
  ed.show();
  ed.setFocus();
  Type(&ed, "x= t#$;");
  Key(&ed, Qt::Key_Tab, "\t");
  Key(&ed, Qt::Key_Return, "\r");
  Type(&ed, "y= [1]*{2}'+3%2^\"~,.:");
  EXPECT_EQ(ed.toPlainText().toStdString(), "x= t;\ny= [1]*{2}'+3%2^\"~,.:");
  Key(&ed, Qt::Key_Backspace, "\b");
  EXPECT_EQ(ed.toPlainText().toStdString(), "x= t;\ny= [1]*{2}'+3%2^\"~,.");
}

TEST(CFormulaRichEd, ColoursEachKindOfWord) {
  App();
  CVariableLib* global = variableLib_getPtr();
  global->Initialize();
  global->Add("cell", 5.0);
  Editor ed;
  const std::string text = "a= 2; t: 0 ~ 2*pi; x= a*cos(t); tol: 0.1; y= b+t; b= 1;";
  ed.setPlainText(QString::fromStdString(text));
  auto at = [&](const char* word, std::size_t from = 0) {
    return ed.ColorAt(static_cast<int>(text.find(word, from)));
  };
  EXPECT_EQ(at("a"), CFormulaRichEd::kMacroColor);
  EXPECT_EQ(at("a*"), CFormulaRichEd::kMacroColor);
  EXPECT_EQ(at("t:"), CFormulaRichEd::kRangeColor);
  EXPECT_EQ(at("t)"), CFormulaRichEd::kRangeColor);
  EXPECT_EQ(at("x="), CFormulaRichEd::kEquationColor);
  EXPECT_EQ(at("tol"), CFormulaRichEd::kEquationColor);
  EXPECT_EQ(at("pi"), CFormulaRichEd::kMacroColor);
  EXPECT_EQ(at("0 ~"), CFormulaRichEd::kNumberColor);
  EXPECT_EQ(at("2*"), CFormulaRichEd::kNumberColor);
  EXPECT_EQ(at("0.1"), CFormulaRichEd::kNumberColor);
  EXPECT_EQ(at("cos"), 0x000000u);
  EXPECT_EQ(at("=", 1), 0x000000u);
  // A macro used before its definition stays black there.
  EXPECT_EQ(at("b+"), 0x000000u);
  EXPECT_EQ(at("b="), CFormulaRichEd::kMacroColor);
  // The process-wide table that cell formulas rely on is untouched by colouring.
  EXPECT_EQ(global->GetValueOf("cell"), 5.0);
  EXPECT_EQ(global->IsValid("t"), 0);
  global->Initialize();
}

TEST(CFormulaRichEd, ColouringKeepsTheSelectionAndCanBeSwitchedOff) {
  App();
  Editor ed;
  ed.setPlainText("x= t; t: 0 ~ 1;");
  ed.SetSel(3, 4);
  ed.insertPlainText("2*t");  // replaces the selection and colours again
  EXPECT_EQ(ed.toPlainText().toStdString(), "x= 2*t; t: 0 ~ 1;");
  EXPECT_EQ(ed.ColorAt(3), CFormulaRichEd::kNumberColor);
  EXPECT_EQ(ed.textCursor().position(), 6);
  ed.SetSel(0, 2);
  ed.setPlainText(ed.toPlainText());
  ed.ActivateEventMask(0);
  ed.setPlainText("x= 7; t: 0 ~ 1;");
  EXPECT_EQ(ed.ColorAt(3), 0x000000u);
  ed.ActivateEventMask(1);
  ed.setPlainText("x= 7; t: 0 ~ 1;");
  EXPECT_EQ(ed.ColorAt(3), CFormulaRichEd::kNumberColor);

  ed.SetSel(1, 2);
  std::string part;
  ed.GetSelectionText(part, 3, 4);
  EXPECT_EQ(part, "7");
  EXPECT_EQ(ed.textCursor().selectionStart(), 1);
  EXPECT_EQ(ed.textCursor().selectionEnd(), 2);
}

TEST(CFormulaRichEd, FontAndErrorSelection) {
  App();
  Editor ed;
  ed.SetFontSize(200);
  EXPECT_EQ(ed.GetFontSize(), 200);
  ed.SetFontName("Monospace");
  EXPECT_EQ(ed.GetFontName(), "Monospace");
  // The checker selects the faulty characters in the control.
  ed.setPlainText("角: 0 ~ 1; x= foo(t);");
  EXPECT_TRUE(ed.HasWindow());
  ed.SetSel(13, 16);
  EXPECT_EQ(ed.textCursor().selectedText().toStdString(), "foo");
}
