// The about box: the product's picture, name and version, the rights notice, the web-site
// and support links, the licence and the product information. Every product value comes
// from the branding values (GlobalVars, filled by the main window) and the application's
// name. One instance, reused; window thread only.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTabWidget;
class QTextEdit;

class TFrmAbout : public QDialog {
  Q_OBJECT

 public:
  // Builds the box, fills its captions (the rights notice ends its year range with `year`)
  // and translates it (FormCreate). A missing or unreadable "logo.png" leaves the picture
  // empty; everything else is set up all the same.
  explicit TFrmAbout(QWidget* parent, int year = CurrentYear());

  // The year of the system clock.
  static int CurrentYear();

  // Centres the box on its parent window and shows it modally.
  int ShowModal();

  // Translates the box (again: re-translates it after a language switch). The filled
  // captions keep their values; the rights notice is filled again from its translated
  // format.
  void Localize(bool again);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void FormCreate();
  QWidget* BuildAboutTab();
  QWidget* BuildLicenseTab();
  QWidget* BuildUpdateTab();
  void FillCaptions();
  void ShowPalette();
  QString RightsNotice() const;

  // Event handlers.
  void ButtonOKClick();
  void LabelWebClick();
  void LabelSupportEmailClick();
  void ButtonUpdatesClick();

  int year_;

  QLabel* ImageLeft;
  QTabWidget* PageControlMain;
  QLabel* LabalTitle;
  QLabel* LabelCopyright;
  QLabel* LabelWeb;
  QLabel* LabelSupportEmail;
  QTextEdit* reComment;
  QLabel* LabelVersion;
  QPushButton* ButtonUpdates;
  QPushButton* ButtonOK;
};

// The program's about box, or null before start-up has created it.
extern TFrmAbout* FrmAbout;
