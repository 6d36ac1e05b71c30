#include "ui/qk_frm_main.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>

#include "front/language_names.h"
#include "front/qk_helper.h"
#include "i18n/gnugettext.h"
#include "i18n/qt/gnugettext_qt.h"
#include "platform/resources.h"
#include "platform/system_info.h"
#include "system/globals.h"
#include "system/qk_paths.h"
#include "ui/picture_box.h"
#include "ui/picture_file.h"
#include "ui/pictures.h"

TFrmMain* FrmMain = nullptr;

namespace {

// The window's client area at 96 dpi, and the size below which it can't be made.
constexpr QSize kClientSize(662, 424);
constexpr QSize kMinimumSize(222, 276);
constexpr QSize kButtonSize(105, 41);
constexpr int kStatusLabelWidth = 84;
constexpr int kStatusHeight = 23;

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption,
                        TButtonPicture picture) {
  auto* button = new QPushButton(ButtonPicture(picture), QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setMinimumSize(kButtonSize);
  button->setIconSize(QSize(32, 32));
  return button;
}

QLabel* MakeStatusPanel(QWidget* parent, const char* name) {
  auto* panel = new QLabel(QStringLiteral(" "), parent);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  panel->setFixedHeight(kStatusHeight);
  panel->setMinimumWidth(0);
  panel->setTextFormat(Qt::PlainText);
  return panel;
}

// The picture of a drive by its kind: 0 fixed, 2 removable, 1 anything else.
DriveKind DriveKindOf(const std::string& root, const std::vector<DriveRecord>& drives) {
  for (const DriveRecord& drive : drives)
    if (drive.root == root) return drive.kind;
  return DriveKind::Remote;
}

}  // namespace

TFrmMain::TFrmMain(TQKConfig& config)
    : TQKQtThreadOwner(this), config_(config), run_(config, *this, *this) {
  FormCreate();
}

TFrmMain::~TFrmMain() {
  SetPathRequests(false);
}

void TFrmMain::FormCreate() {
  setObjectName(QStringLiteral("FrmMain"));
  BuildControls();
  BuildMenu();

  const QString title = QApplication::applicationName();
  setWindowTitle(title);
  gbRunCleaner->setTitle(gbRunCleaner->title().replace(QLatin1String("%s"), title));
  GlobalVars = ReadGlobalVars();
  ImageRight->LoadFromFile(
      PaletteVariant(QString::fromStdString(ResourcePath("logo.png")), palette()));
  // The skin is the desktop's: its style, the user's -style and the desktop's palette apply.
  ShowHelpLinks();

  TP_Ignore(this, QStringLiteral("N1.text"));
  TP_Ignore(this, QStringLiteral("lblNeedsAdministrator.text"));
  // The language items show each language in its own name, in every language.
  for (const TQKLanguageItem& language : kLanguageItems)
    TP_Ignore(this, QString::fromLatin1(language.Name));
  Localize(false);
  ApplyLanguage(config_.Settings.Language.substr(0, 2), false);

  FillDrives();
  UpdateRunEnabled(true);
  btnRun->setFocus();  // the window opens with Run as its focused control
  resize(kClientSize.width(), kClientSize.height() + menuBar()->sizeHint().height());
  setMinimumSize(kMinimumSize);
}

void TFrmMain::BuildControls() {
  auto* central = new QWidget(this);
  setCentralWidget(central);

  gbRunCleaner = new QGroupBox(QStringLiteral("Run %s"), central);
  gbRunCleaner->setObjectName(QStringLiteral("gbRunCleaner"));
  lvDrives = new QListWidget(gbRunCleaner);
  lvDrives->setObjectName(QStringLiteral("lvDrives"));
  lvDrives->setAccessibleName(QStringLiteral(GG_TEXT_NOOP("Drives to clean")));
  lvDrives->setViewMode(QListView::ListMode);
  lvDrives->setFlow(QListView::LeftToRight);
  lvDrives->setWrapping(true);
  lvDrives->setResizeMode(QListView::Adjust);
  lvDrives->setIconSize(QSize(64, 64));
  lvDrives->setSpacing(4);
  lvDrives->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvDrives->setSelectionMode(QAbstractItemView::NoSelection);  // only the ticks matter
  lvDrives->setMinimumSize(0, 0);
  lblAdministrator = new QLabel(
      QStringLiteral(GG_TEXT_NOOP(
          "Running as administrator: system folders of all users are cleaned")),
      gbRunCleaner);
  lblAdministrator->setObjectName(QStringLiteral("lblAdministrator"));
  lblAdministrator->setWordWrap(true);
  lblAdministrator->setVisible(SystemInfo::Default().UserId() == 0);
  // What a normal user's run left to the administrator, and the button that cleans it
  // through the administrator helper; shown after such a run only.
  lblNeedsAdministrator = new QLabel(gbRunCleaner);
  lblNeedsAdministrator->setObjectName(QStringLiteral("lblNeedsAdministrator"));
  lblNeedsAdministrator->setWordWrap(true);
  lblNeedsAdministrator->setTextFormat(Qt::PlainText);
  lblNeedsAdministrator->hide();
  btnAdministrator = new QPushButton(
      QStringLiteral(GG_TEXT_NOOP("Clean as &administrator…")), gbRunCleaner);
  btnAdministrator->setObjectName(QStringLiteral("btnAdministrator"));
  btnAdministrator->setAccessibleName(
      QStringLiteral(GG_TEXT_NOOP("Clean as administrator")));
  btnAdministrator->hide();
  ImageRight = new TQKPictureBox(gbRunCleaner);
  ImageRight->setObjectName(QStringLiteral("ImageRight"));
  btnRun = MakeButton(gbRunCleaner, "btnRun", GG_TEXT_NOOP("&Run"), TButtonPicture::Run);
  bbtnCancel =
      MakeButton(gbRunCleaner, "bbtnCancel", GG_TEXT_NOOP("&Cancel"), TButtonPicture::Cancel);
  bbtnCancel->hide();
  QSizePolicy keepPlace = btnRun->sizePolicy();
  keepPlace.setRetainSizeWhenHidden(true);  // Cancel stays where it is when Run hides
  btnRun->setSizePolicy(keepPlace);
  btnOptions = MakeButton(central, "btnOptions", GG_TEXT_NOOP("&Options"), TButtonPicture::Options);
  bbtnClose = MakeButton(central, "bbtnClose", GG_TEXT_NOOP("&Close"), TButtonPicture::Close);
  pnlStatusLabel = MakeStatusPanel(central, "pnlStatusLabel");
  pnlStatusLabel->setMinimumWidth(kStatusLabelWidth);  // grows with its translated text
  pnlStatusValue = MakeStatusPanel(central, "pnlStatusValue");
  pnlStatusValue->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  pnlStatusProgress = MakeStatusPanel(central, "pnlStatusProgress");
  pnlStatusProgress->hide();
  pbDelete = new QProgressBar(central);
  pbDelete->setObjectName(QStringLiteral("pbDelete"));
  pbDelete->setRange(0, 1000);
  pbDelete->setTextVisible(false);  // the figures are in the panel beside it
  pbDelete->setFixedHeight(kStatusHeight);
  pbDelete->hide();

  auto* runButtons = new QHBoxLayout;
  runButtons->addWidget(btnRun);
  runButtons->addWidget(bbtnCancel);
  runButtons->addStretch(1);
  auto* group = new QGridLayout(gbRunCleaner);
  group->addWidget(lvDrives, 0, 0);
  group->addWidget(ImageRight, 0, 1, Qt::AlignTop | Qt::AlignRight);
  group->addWidget(lblAdministrator, 1, 0, 1, 2);
  auto* needsAdministrator = new QHBoxLayout;
  needsAdministrator->addWidget(lblNeedsAdministrator, 1);
  needsAdministrator->addWidget(btnAdministrator);
  group->addLayout(needsAdministrator, 2, 0, 1, 2);
  group->addLayout(runButtons, 3, 0, 1, 2);
  group->setColumnStretch(0, 1);
  group->setRowStretch(0, 1);
  auto* bottomButtons = new QHBoxLayout;
  bottomButtons->addStretch(1);
  bottomButtons->addWidget(btnOptions);
  bottomButtons->addSpacing(4);
  bottomButtons->addWidget(bbtnClose);
  auto* content = new QVBoxLayout;
  content->setContentsMargins(8, 8, 16, 2);
  content->addWidget(gbRunCleaner, 1);
  content->addLayout(bottomButtons);
  auto* status = new QHBoxLayout;
  status->setSpacing(0);
  status->addWidget(pnlStatusLabel);
  status->addWidget(pnlStatusValue, 1);
  status->addWidget(pnlStatusProgress);
  status->addWidget(pbDelete);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(content, 1);
  layout->addLayout(status);

  // Tab goes from the drives to what runs them, then to the window's own buttons.
  setTabOrder(lvDrives, btnAdministrator);
  setTabOrder(btnAdministrator, btnRun);
  setTabOrder(btnRun, bbtnCancel);
  setTabOrder(bbtnCancel, btnOptions);
  setTabOrder(btnOptions, bbtnClose);

  connect(btnRun, &QPushButton::clicked, this, &TFrmMain::btnRunClick);
  connect(bbtnCancel, &QPushButton::clicked, this, &TFrmMain::bbtnCancelClick);
  connect(btnAdministrator, &QPushButton::clicked, this, &TFrmMain::btnAdministratorClick);
  connect(btnOptions, &QPushButton::clicked, this, &TFrmMain::btnOptionsClick);
  connect(bbtnClose, &QPushButton::clicked, this, &TFrmMain::bbtnCloseClick);
  connect(lvDrives, &QListWidget::itemChanged, this, &TFrmMain::lvDrivesChange);
}

void TFrmMain::Localize(bool again) {
  if (again) {
    RetranslateComponent(this);
  } else {
    TranslateComponent(this);
  }
}

// One item per drive entry, in the entries' order; the item keeps its entry's index.
void TFrmMain::FillDrives() {
  const std::vector<DriveRecord> drives = TQKPaths::ListDrives();
  const auto& entries = config_.Settings.Drives.Entries;
  for (size_t i = 0; i < entries.size(); ++i) {
    auto* item = new QListWidgetItem(DrivePicture(DriveKindOf(entries[i].Letter, drives)),
                                     DriveCaption(static_cast<int>(i)));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setData(Qt::UserRole, static_cast<int>(i));
    item->setCheckState(entries[i].Ticked ? Qt::Checked : Qt::Unchecked);
    lvDrives->addItem(item);
  }
}

QString TFrmMain::DriveCaption(int entry) const {
  return QString::fromStdString(
      Helper->DriveDisplayName(config_.Settings.Drives.Entries[entry].Letter));
}

// The drive names are built at run time in the interface language: a language switch builds
// them again.
void TFrmMain::RetranslateDrives() {
  for (int row = 0; row < lvDrives->count(); ++row) {
    QListWidgetItem* item = lvDrives->item(row);
    item->setText(DriveCaption(item->data(Qt::UserRole).toInt()));
  }
}

void TFrmMain::lvDrivesChange(QListWidgetItem* item) {
  if (!isVisible()) return;
  auto& entry = config_.Settings.Drives.Entries[item->data(Qt::UserRole).toInt()];
  entry.Ticked = item->checkState() == Qt::Checked ? 1 : 0;
  UpdateRunEnabled(true);
}

void TFrmMain::UpdateRunEnabled(bool allow) {
  const bool enabled = allow && AnyTicked(config_.Settings.Drives);
  miRun->setEnabled(enabled);
  btnRun->setEnabled(enabled);
  btnAdministrator->setEnabled(enabled);
}

// The window's own Close is refused while a run is in progress (closeEvent), in place of a
// greyed system-menu command, which not every desktop offers.
void TFrmMain::SetIdleControls(bool idle) {
  UpdateRunEnabled(idle);
  for (QAction* action : {miExit, miOptions}) action->setEnabled(idle);
  miLanguage->menuAction()->setEnabled(idle);
  for (QWidget* control : {static_cast<QWidget*>(btnOptions), static_cast<QWidget*>(bbtnClose),
                           static_cast<QWidget*>(lvDrives)})
    control->setEnabled(idle);
  miCancel->setEnabled(!idle);
  // Cancel takes Run's place, and the keyboard focus with it when the focus was there or on a
  // control that is now greyed out; Run takes it back at the end.
  QPushButton* shown = idle ? btnRun : bbtnCancel;
  QPushButton* hidden = idle ? bbtnCancel : btnRun;
  shown->setVisible(true);
  const QWidget* focus = focusWidget();
  if (focus == nullptr || focus == hidden || !focus->isEnabled()) shown->setFocus();
  hidden->setVisible(false);
}

void TFrmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_once_ || event->spontaneous()) return;
  shown_once_ = true;
  QMetaObject::invokeMethod(this, &TFrmMain::FormShow, Qt::QueuedConnection);
}

void TFrmMain::FormShow() {
  run_.ShowEnvironmentWarnings();
  if (!run_.Autorun()) return;
  showMinimized();
  btnRunClick();
}

void TFrmMain::closeEvent(QCloseEvent* event) {
  if (run_.Running()) {
    event->ignore();
    return;
  }
  run_.SaveSettingsAtClose();
  event->accept();
}

void TFrmMain::bbtnCloseClick() {
  close();
}

void TFrmMain::aeMainAppMessage() {
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
}
