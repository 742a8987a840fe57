// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About window: the program's name, the version that the program file's own version block
// records (read from the file at creation), the emblem, a note on the program's origin and the
// support address as a link that opens a new message in the user's mail program.
#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QShowEvent;

class TAboutW : public QDialog {
    Q_OBJECT
  public:
    explicit TAboutW(QWidget *parent = nullptr);

    // The support address: the build's setting, shown as the link's text and used as its target.
    static QString SupportAddress();

    void mailtoClick();
    void BitBtn1Click();

    QLabel *Image2;
    QLabel *StaticText1;
    QLabel *StaticText2;
    QPlainTextEdit *Memo1;
    QLabel *StaticText3;
    QLabel *mailto;
    QPushButton *BitBtn1;

  protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void FormCreate();
    void CentreOnScreen();
};

// The version text for a FileVersion value: "Версия 1.0 (" + value + ")".
QString VersionText(const QString &fileVersion);
