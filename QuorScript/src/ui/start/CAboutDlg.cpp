/*
 * Builds the whole about box in its constructor: icon at the left, two text lines in the middle,
 * button at the right; the parent widgets own all of it.
 */
#include "ui/start/CAboutDlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CAboutDlg"));
  setWindowTitle(QStringLiteral("关于 QuorScript"));
  setFont(QFont(QStringLiteral("宋体"), 9));

  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("icon"));
  QIcon appIcon = QApplication::windowIcon();
  // A null icon would give an empty pixmap, so the style's desktop icon stands in when the
  // application has set none.
  if (appIcon.isNull()) appIcon = style()->standardIcon(QStyle::SP_DesktopIcon);
  icon->setPixmap(appIcon.pixmap(32, 32));
  icon->setAlignment(Qt::AlignTop);

  auto* version = new QLabel(QStringLiteral("Quorcode 2.0 版"), this);
  version->setObjectName(QStringLiteral("version"));
  auto* second = new QLabel(QStringLiteral("Quorcode 参数化脚本的编辑与运行程序"), this);
  second->setObjectName(QStringLiteral("second"));

  auto* text = new QVBoxLayout;
  text->addWidget(version);
  text->addWidget(second);
  // Takes the spare height, which keeps both lines together at the top.
  text->addStretch();

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  // The button's AcceptRole makes the box emit accepted, which ends exec().
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* row = new QHBoxLayout;
  row->addWidget(icon);
  row->addLayout(text, 1);
  row->addWidget(buttons, 0, Qt::AlignTop);
  setLayout(row);
  setSizeGripEnabled(false);
}
