/*
 * Builds the about box in code: a picture panel beside three tabs (about, licence, update) and an
 * OK button. After the controls exist, FormCreate runs ShowPalette, FillCaptions, TP_Ignore and
 * Localize in that order. The branding captions are filled before translation and excluded, so the
 * catalog walk leaves them unchanged, and Localize then fills the rights notice and sizes the box.
 * A palette change redoes the picture and link colours. Clicks on the picture and on the links
 * arrive through the dialog's own event filter and open documents.
 */
#include "ui/qk_frm_about.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

#include "front/rights_notice.h"
#include "i18n/fill_format.h"
#include "i18n/gnugettext.h"
#include "i18n/qt/gnugettext_qt.h"
#include "platform/resources.h"
#include "system/UtilFuncs.h"
#include "system/globals.h"
#include "ui/license_rich_text.h"
#include "ui/link_colour.h"
#include "ui/modal.h"
#include "ui/picture_file.h"

TFrmAbout* FrmAbout = nullptr;

namespace {

// The box's client area at 96 dpi; it grows when a translation needs more room.
constexpr QSize kClientSize(602, 305);
// The picture panel keeps this size in every language; only the tab side grows with a translation.
constexpr QSize kPictureSize(256, 256);

// The captions filled from the branding values, which are never looked up in the catalogs,
// and the rights notice, which Localize fills from its translated format: the window walk
// leaves them alone.
const char* const kFilledCaptions[] = {"LabalTitle.text", "LabelVersion.text", "LabelWeb.text",
                                       "LabelSupportEmail.text", "LabelCopyright.text"};

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  // Plain text, so a branding value or translation containing '<' is never read as markup.
  label->setTextFormat(Qt::PlainText);
  return label;
}

void SetBold(QLabel* label) {
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
}

// A label that acts as a link: in the link colour (ShowPalette), underlined, with the hand
// pointer; `filter` sees its clicks.
QLabel* MakeLink(QWidget* parent, const char* name, QObject* filter) {
  // The "..." placeholder is replaced by FillCaptions with the link itself.
  QLabel* link = MakeLabel(parent, name, QStringLiteral("..."));
  QFont font = link->font();
  font.setUnderline(true);
  link->setFont(font);
  link->setCursor(Qt::PointingHandCursor);
  link->setWordWrap(true);
  // Clicks reach `filter`'s eventFilter rather than a signal, since QLabel emits none for a click
  // on plain text.
  link->installEventFilter(filter);
  return link;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

}  // namespace

// year_ is set in the initialiser list because FormCreate reaches RightsNotice through Localize,
// and RightsNotice reads it.
TFrmAbout::TFrmAbout(QWidget* parent, int year) : QDialog(parent), year_(year) { FormCreate(); }

int TFrmAbout::CurrentYear() { return QDate::currentDate().year(); }

void TFrmAbout::FormCreate() {
  setObjectName(QStringLiteral("FrmAbout"));
  // GG_TEXT_NOOP leaves the English text in place; TranslateComponent in Localize swaps in the
  // catalog's text.
  setWindowTitle(QString::fromUtf8(GG_TEXT_NOOP("About...")));

  auto* PanelMain = new QWidget(this);
  PanelMain->setObjectName(QStringLiteral("PanelMain"));
  auto* PanelmageLeft = new QFrame(PanelMain);
  PanelmageLeft->setObjectName(QStringLiteral("PanelmageLeft"));
  PanelmageLeft->setFixedSize(kPictureSize);
  PanelmageLeft->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // The picture stands on the palette's base colour (white in a light palette).
  PanelmageLeft->setAutoFillBackground(true);
  // Base is drawn behind the picture because setAutoFillBackground fills with the background role.
  PanelmageLeft->setBackgroundRole(QPalette::Base);
  ImageLeft = MakeLabel(PanelmageLeft, "ImageLeft", QString());
  ImageLeft->setAlignment(Qt::AlignCenter);
  ImageLeft->setCursor(Qt::PointingHandCursor);
  // The picture acts as a second link to the web site, through eventFilter.
  ImageLeft->installEventFilter(this);
  auto* picture = new QVBoxLayout(PanelmageLeft);
  picture->setContentsMargins(0, 0, 0, 0);
  picture->addWidget(ImageLeft);

  PageControlMain = new QTabWidget(PanelMain);
  PageControlMain->setObjectName(QStringLiteral("PageControlMain"));
  PageControlMain->setAccessibleName(QStringLiteral(GG_TEXT_NOOP("About")));
  PageControlMain->addTab(BuildAboutTab(), QString::fromUtf8(GG_TEXT_NOOP("About")));
  PageControlMain->addTab(BuildLicenseTab(), QString::fromUtf8(GG_TEXT_NOOP("License")));
  PageControlMain->addTab(BuildUpdateTab(), QString::fromUtf8(GG_TEXT_NOOP("Update")));
  ButtonOK = MakeButton(PanelMain, "ButtonOK", GG_TEXT_NOOP("&OK"));
  // As the default button, OK is pressed by Enter.
  ButtonOK->setDefault(true);
  connect(ButtonOK, &QPushButton::clicked, this, &TFrmAbout::ButtonOKClick);

  auto* top = new QHBoxLayout;
  top->addWidget(PanelmageLeft, 0, Qt::AlignTop);
  top->addWidget(PageControlMain, 1);
  auto* main = new QVBoxLayout(PanelMain);
  main->setContentsMargins(12, 12, 12, 12);
  main->addLayout(top, 1);
  main->addWidget(ButtonOK, 0, Qt::AlignRight);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(PanelMain);

  // Needs ImageLeft and both link labels, so it must follow the tab builders.
  ShowPalette();
  // Fills the version format and the links before the walk, so those texts are never looked up in
  // a catalog.
  FillCaptions();
  // Each entry names a control and property ("LabelWeb.text") that the translation walk must skip.
  for (const char* caption : kFilledCaptions) TP_Ignore(this, QString::fromLatin1(caption));
  // First translation; later language switches call Localize(true), which retranslates instead.
  Localize(false);
}

QWidget* TFrmAbout::BuildAboutTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabSheetAbout"));
  LabalTitle = MakeLabel(page, "LabalTitle", QStringLiteral("..."));
  SetBold(LabalTitle);
  // The starting text is overwritten with RightsNotice on every Localize.
  LabelCopyright = MakeLabel(page, "LabelCopyright", QString::fromUtf8(kRightsNoticeRange));
  for (QLabel* label : {LabalTitle, LabelCopyright}) label->setWordWrap(true);
  QLabel* LabelWebTitle = MakeLabel(page, "LabelWebTitle", GG_TEXT_NOOP("Web site:"));
  LabelWeb = MakeLink(page, "LabelWeb", this);
  QLabel* LabelSupport = MakeLabel(page, "LabelSupport", GG_TEXT_NOOP("Support:"));
  LabelSupportEmail = MakeLink(page, "LabelSupportEmail", this);

  auto* column = new QVBoxLayout(page);
  column->addWidget(LabalTitle);
  column->addWidget(LabelCopyright);
  column->addSpacing(8);
  for (QLabel* label : {LabelWebTitle, LabelWeb, LabelSupport, LabelSupportEmail})
    column->addWidget(label);
  column->addStretch(1);
  return page;
}

QWidget* TFrmAbout::BuildLicenseTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabSheetRegister"));
  // Read-only plain text: the licence is never interpreted as rich text.
  reComment = new QTextEdit(page);
  reComment->setObjectName(QStringLiteral("reComment"));
  reComment->setAccessibleName(QStringLiteral(GG_TEXT_NOOP("License")));
  reComment->setReadOnly(true);
  reComment->setAcceptRichText(false);
  reComment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  reComment->setPlainText(LicenseText());
  auto* column = new QVBoxLayout(page);
  column->addWidget(reComment);
  return page;
}

QWidget* TFrmAbout::BuildUpdateTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabSheetUpdate"));
  QLabel* LabelPInfo = MakeLabel(page, "LabelPInfo", GG_TEXT_NOOP("Product information"));
  auto* GroupBoxPInfo = new QGroupBox(page);
  GroupBoxPInfo->setObjectName(QStringLiteral("GroupBoxPInfo"));
  // "%s" is the format that FillCaptions fills with the version.
  LabelVersion = MakeLabel(GroupBoxPInfo, "LabelVersion", QStringLiteral("%s"));
  (new QVBoxLayout(GroupBoxPInfo))->addWidget(LabelVersion);
  QLabel* LabelCheckTitle = MakeLabel(page, "LabelCheckTitle", GG_TEXT_NOOP("Check for update"));
  QLabel* LabelCheck = MakeLabel(page, "LabelCheck",
                                 GG_TEXT_NOOP("To ensure you're using the latest version, click "
                                              "on the \nUpdates button below."));
  for (QLabel* title : {LabelPInfo, LabelCheckTitle}) SetBold(title);
  ButtonUpdates = MakeButton(page, "ButtonUpdates", GG_TEXT_NOOP("&Updates..."));
  connect(ButtonUpdates, &QPushButton::clicked, this, &TFrmAbout::ButtonUpdatesClick);

  auto* column = new QVBoxLayout(page);
  column->addWidget(LabelPInfo);
  column->addWidget(GroupBoxPInfo);
  column->addSpacing(8);
  column->addWidget(LabelCheckTitle);
  column->addWidget(LabelCheck);
  column->addWidget(ButtonUpdates, 0, Qt::AlignLeft);
  column->addStretch(1);
  return page;
}

// The captions of the branding values: the links, the version and the title (application
// name and version). Localize fills the rights notice.
void TFrmAbout::FillCaptions() {
  // The web label shows the link itself, and LabelWebClick opens whatever text the label holds.
  LabelWeb->setText(QString::fromStdString(GlobalVars.HelpHomePageLink));
  LabelSupportEmail->setText(QString::fromStdString(GlobalVars.HelpSupportLink));
  // LabelVersion's current text serves as the format, so it must still hold "%s" here.
  LabelVersion->setText(
      QString::fromStdString(FillFormat(LabelVersion->text().toStdString(), {GlobalVars.Version})));
  // Built from the already filled version label, so it must come after it: application name,
  // space, version.
  LabalTitle->setText(
      QString::fromStdString(FillFormat("%s %s", {QApplication::applicationName().toStdString(),
                                                  LabelVersion->text().toStdString()})));
  // Without an update link the update section would lead nowhere: it is not shown.
  const bool updates = !GlobalVars.HelpCheckForUpdatesLink.empty();
  // Looks the controls up by object name, so all three must exist under these names. An empty
  // update link hides the whole section.
  for (const char* name : {"LabelCheckTitle", "LabelCheck", "ButtonUpdates"})
    findChild<QWidget*>(QString::fromLatin1(name))->setVisible(updates);
}

QString TFrmAbout::RightsNotice() const {
  return QString::fromStdString(RightsNoticeText(year_, GlobalVars.Copyright));
}

// The picture for the palette (its dark variant on a dark one) and links in a colour that
// reads on the palette's window colour.
void TFrmAbout::ShowPalette() {
  const QString logo =
      PaletteVariant(QString::fromStdString(ResourcePath("logo.png")), palette());
  // The label's device pixel ratio picks the "@2x" file on scaled screens.
  ImageLeft->setPixmap(LoadPicture(logo, ImageLeft->devicePixelRatioF()));
  for (QLabel* link : {LabelWeb, LabelSupportEmail}) {
    QPalette colours = link->palette();
    // QLabel draws its text in WindowText, so the link colour goes there. It is computed from the
    // dialog's palette, not the label's.
    colours.setColor(QPalette::WindowText, ReadableLinkColour(palette()));
    link->setPalette(colours);
  }
}

void TFrmAbout::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // The base class handles the event first; only palette changes redo the picture and link
  // colours.
  if (event->type() == QEvent::PaletteChange) ShowPalette();
}

void TFrmAbout::Localize(bool again) {
  if (again) {
    // On a repeat run the texts already hold translations, so they are retranslated rather than
    // translated from scratch.
    RetranslateComponent(this);
  } else {
    TranslateComponent(this);
  }
  // Rebuilt after each translation because the notice's format is itself translated.
  LabelCopyright->setText(RightsNotice());
  // Sized last, once every text is final, so a longer translation enlarges the box past
  // kClientSize.
  FitDesignSize(this, kClientSize);
}

// Fitted size: the about box never remembers a size the user gave it.
int TFrmAbout::ShowModal() { return ShowModalCentred(this); }

bool TFrmAbout::eventFilter(QObject* watched, QEvent* event) {
  // Only a left-button release counts; a press followed by a drag elsewhere still fires on release
  // over the control.
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (watched == LabelWeb || watched == ImageLeft) LabelWebClick();
    if (watched == LabelSupportEmail) LabelSupportEmailClick();
  }
  // The event is always passed on, never consumed, so the labels keep their normal handling.
  return QDialog::eventFilter(watched, event);
}

void TFrmAbout::ButtonOKClick() { accept(); }

// Opens the label's shown text, which FillCaptions set from HelpHomePageLink. The support link
// instead reads GlobalVars directly.
void TFrmAbout::LabelWebClick() { OpenDocument(LabelWeb->text().toStdString()); }

void TFrmAbout::LabelSupportEmailClick() { OpenDocument(GlobalVars.HelpSupportLink); }

// The box asks the user to check for updates with this button: it opens the same page as
// the main window's "Check for Updates...".
void TFrmAbout::ButtonUpdatesClick() { OpenDocument(GlobalVars.HelpCheckForUpdatesLink); }
