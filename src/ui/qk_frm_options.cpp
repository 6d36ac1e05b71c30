// The options dialog's design: its tabs, group boxes and controls with their English texts
// and hints, and its translation.
#include "ui/qk_frm_options.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QShowEvent>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>

#include <cstring>
#include <string>

#include "front/desktop_junk_options.h"
#include "front/mask_list_names.h"
#include "front/option_browsers.h"
#include "i18n/gnugettext.h"
#include "i18n/qt/gnugettext_qt.h"
#include "platform/place_names.h"
#include "ui/check_list_box.h"
#include "ui/mask_list_box.h"
#include "ui/modal.h"

// Set when start-up creates the dialog; until then, callers must check it for null.
TFrmOptions* FrmOptions = nullptr;

namespace {

// The dialog's client area at 96 dpi; it grows when a translation needs more room.
constexpr QSize kClientSize(631, 317);

// A control of class T with an English caption and, when given, an English hint.
template <typename T>
T* Make(QWidget* parent, const char* name, const char* caption, const char* hint = nullptr) {
  // T must have a (QString, QWidget*) constructor, as the QGroupBox, QRadioButton, QCheckBox,
  // QLabel and QPushButton used with this template have.
  auto* control = new T(QString::fromUtf8(caption), parent);
  control->setObjectName(QString::fromLatin1(name));
  if (hint != nullptr) {
    // The hint goes to the status tip and to the accessible description. event() turns the status
    // tip into the status-bar text; a null hint leaves both unset.
    control->setStatusTip(QString::fromUtf8(hint));
    control->setAccessibleDescription(QString::fromUtf8(hint));
  }
  return control;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption,
                        const char* hint = nullptr) {
  QPushButton* button = Make<QPushButton>(parent, name, caption, hint);
  button->setAutoDefault(false);  // Enter means OK wherever the focus is
  return button;
}

TQKMaskListBox* MakeMaskList(const char* name, const char* hint) {
  // It is created without a parent; the layout that BuildMaskGroup puts it in takes it over.
  auto* listBox = new TQKMaskListBox;
  listBox->setObjectName(QString::fromLatin1(name));
  listBox->setMinimumHeight(8 * listBox->fontMetrics().height());  // a few entries at a time
  listBox->setStatusTip(QString::fromUtf8(hint));
  listBox->setAccessibleDescription(QString::fromUtf8(hint));
  return listBox;
}

// Lays `controls` out in `box` from the top down.
void Column(QGroupBox* box, std::initializer_list<QWidget*> controls,
            const std::vector<QCheckBox*>& more = {}) {
  // Controls from `more` come after the fixed ones. The final stretch keeps the whole column at
  // the top of the box.
  auto* column = new QVBoxLayout(box);
  for (QWidget* control : controls) column->addWidget(control);
  for (QWidget* control : more) column->addWidget(control);
  column->addStretch(1);
}

}  // namespace

// config_ is a reference, so the config must outlive the dialog.
TFrmOptions::TFrmOptions(QWidget* parent, TQKConfig& config) : QDialog(parent), config_(config) {
  FormCreate();
}

// The tabs must be built before ConnectHandlers, because it reads their control pointers.
// Localize(false) comes last, so the first translation finds every control.
void TFrmOptions::FormCreate() {
  setObjectName(QStringLiteral("FrmOptions"));
  setWindowTitle(QString::fromUtf8(GG_TEXT_NOOP("Options")));

  pgcOptions = new QTabWidget(this);
  pgcOptions->setObjectName(QStringLiteral("pgcOptions"));
  pgcOptions->setAccessibleName(QStringLiteral(GG_TEXT_NOOP("Options")));
  pgcOptions->addTab(BuildGeneralTab(), QString::fromUtf8(GG_TEXT_NOOP("General")));
  pgcOptions->addTab(BuildAdvancedTab(), QString::fromUtf8(GG_TEXT_NOOP("Advanced")));
  bbtnOK = MakeButton(this, "bbtnOK", GG_TEXT_NOOP("&OK"));
  // Together with autoDefault off on every button (MakeButton), Enter always means OK.
  bbtnOK->setDefault(true);
  bbtnCancel = MakeButton(this, "bbtnCancel", GG_TEXT_NOOP("&Cancel"));
  btnDefault = MakeButton(this, "btnDefault", GG_TEXT_NOOP("&Default"),
                          GG_TEXT_NOOP("Resets settings to default values."));
  sbOptions = new QStatusBar(this);
  sbOptions->setObjectName(QStringLiteral("sbOptions"));
  sbOptions->setSizeGripEnabled(false);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* button : {bbtnOK, bbtnCancel, btnDefault}) buttons->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  // The outer layout has no side margins, so the status bar spans the full width. Only the tabs
  // and buttons get 8 pixels on each side.
  layout->setContentsMargins(0, 8, 0, 0);
  auto* content = new QVBoxLayout;
  content->setContentsMargins(8, 0, 8, 0);
  content->addWidget(pgcOptions, 1);
  content->addLayout(buttons);
  layout->addLayout(content, 1);
  layout->addWidget(sbOptions);
  // Keyboard focus moves from the tabs through OK, Cancel and Default, in the order they appear.
  setTabOrder(pgcOptions, bbtnOK);
  setTabOrder(bbtnOK, bbtnCancel);
  setTabOrder(bbtnCancel, btnDefault);

  ConnectHandlers();
  Localize(false);
}

QWidget* TFrmOptions::BuildGeneralTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tbsGeneral"));

  auto* gbDeleteFiles = Make<QGroupBox>(page, "gbDeleteFiles", GG_TEXT_NOOP("Delete files"));
  rbtnRemove = Make<QRadioButton>(
      gbDeleteFiles, "rbtnRemove", GG_TEXT_NOOP("Normally remove"),
      GG_TEXT_NOOP("Removes files (recovery tool might be able to recover deleted files)."));
  // The move-to-trash texts come from PlaceTextsOfOptions, so the caption and hint follow this
  // platform's name for the trash.
  rbtnMoveToRecycleBin =
      Make<QRadioButton>(gbDeleteFiles, "rbtnMoveToRecycleBin", PlaceTextsOfOptions().moveToTrash,
                         PlaceTextsOfOptions().moveToTrashHint);
  rbtnShred = Make<QRadioButton>(gbDeleteFiles, "rbtnShred", GG_TEXT_NOOP("Shred"),
                                 GG_TEXT_NOOP("Overwrites files with random data and erases "
                                              "them to make sure that the files are "
                                              "permanently gone."));
  cbConformationDialog = Make<QCheckBox>(gbDeleteFiles, "cbConformationDialog",
                                         GG_TEXT_NOOP("Display confirmation dialog"),
                                         GG_TEXT_NOOP("Displays a delete conformation dialog."));
  Column(gbDeleteFiles, {rbtnRemove, rbtnMoveToRecycleBin, rbtnShred, cbConformationDialog});

  auto* gbBrowsers = Make<QGroupBox>(page, "gbBrowsers", GG_TEXT_NOOP("Browsers"));
  clbBrowsers = new TQKCheckListBox(gbBrowsers);
  clbBrowsers->setObjectName(QStringLiteral("clbBrowsers"));
  clbBrowsers->setAccessibleName(QStringLiteral(GG_TEXT_NOOP("Browsers")));
  clbBrowsers->setStatusTip(QString::fromUtf8(
      GG_TEXT_NOOP("Choose browser which you would like to inlcude into the cleaning process.")));
  // One unchecked item per kBrowserItems entry, in table order.
  for (const TQKBrowserItem& browser : kBrowserItems) {
    auto* item = new QListWidgetItem(QString::fromUtf8(browser.caption), clbBrowsers);
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setCheckState(Qt::Unchecked);
  }
  // The list is made exactly as tall as all its rows, so it never scrolls. Every row is assumed to
  // be as tall as row 0: 4 browsers at 20 pixels with a 1-pixel frame give 4 × 20 + 2 × 1 = 82
  // pixels.
  clbBrowsers->setFixedHeight(clbBrowsers->sizeHintForRow(0) * clbBrowsers->count() +
                              2 * clbBrowsers->frameWidth());
  cbCookies = Make<QCheckBox>(gbBrowsers, "cbCookies", GG_TEXT_NOOP("Cookies"),
                              GG_TEXT_NOOP("Removes the browser cookies."));
  cbCache = Make<QCheckBox>(gbBrowsers, "cbCache", GG_TEXT_NOOP("Cache"),
                            GG_TEXT_NOOP("Removes the browser cache."));
  cbHistory = Make<QCheckBox>(gbBrowsers, "cbHistory", GG_TEXT_NOOP("History"),
                              GG_TEXT_NOOP("Removes the browser history."));
  Column(gbBrowsers, {clbBrowsers, cbCookies, cbCache, cbHistory});

  auto* gbAdditionalOptions =
      Make<QGroupBox>(page, "gbAdditionalOptions", GG_TEXT_NOOP("Additional options"));
  cbFileSearchMasks =
      Make<QCheckBox>(gbAdditionalOptions, "cbFileSearchMasks", GG_TEXT_NOOP("File search masks"),
                      GG_TEXT_NOOP("Deletes all files which fit to one of the file search masks."));
  cbTemporaryDirectory = Make<QCheckBox>(gbAdditionalOptions, "cbTemporaryDirectory",
                                         GG_TEXT_NOOP("Temporary directory"),
                                         GG_TEXT_NOOP("Empties the temporary directory."));
  cbRecentDocuments = Make<QCheckBox>(
      gbAdditionalOptions, "cbRecentDocuments", GG_TEXT_NOOP("Recently used documents"),
      GG_TEXT_NOOP("Removes the list from recently used documents."));
  cbRecycleBin = Make<QCheckBox>(gbAdditionalOptions, "cbRecycleBin", TrashPlaceName(),
                                 PlaceTextsOfOptions().emptyTrashHint);
  cbOldUpdates =
      Make<QCheckBox>(gbAdditionalOptions, "cbOldUpdates", GG_TEXT_NOOP("Old Update files"),
                      GG_TEXT_NOOP("Removes unused old system update files."));
  cbSystemLog = Make<QCheckBox>(gbAdditionalOptions, "cbSystemLog", SystemLogPlaceName(),
                                PlaceTextsOfOptions().systemLogHint);
  // The desktop's own junk: only the options whose places this system has.
  for (const TQKDesktopJunkOption& option : kDesktopJunkOptions) {
    // Options whose places this system lacks get no check box at all, and so no entry in
    // cbDesktopJunk.
    if (!Applies(option)) continue;
    // The object name is "cb" plus the part of the setting after its first dot, e.g. "Junk.Thumbs"
    // gives "cbThumbs". Every setting must contain a dot.
    const std::string name = std::string("cb") + (std::strchr(option.setting, '.') + 1);
    cbDesktopJunk.emplace_back(
        Make<QCheckBox>(gbAdditionalOptions, name.c_str(), option.caption, option.hint),
        option.setting);
  }
  // Column wants plain check boxes, so the settings are dropped from the pairs.
  std::vector<QCheckBox*> junkBoxes;
  for (const auto& [box, setting] : cbDesktopJunk) junkBoxes.push_back(box);
  Column(gbAdditionalOptions,
         {cbFileSearchMasks, cbTemporaryDirectory, cbRecentDocuments, cbRecycleBin, cbOldUpdates,
          cbSystemLog},
         junkBoxes);

  auto* row = new QHBoxLayout(page);
  // Stretch 1 each gives the three group boxes equal shares of the page's width.
  for (QGroupBox* box : {gbDeleteFiles, gbBrowsers, gbAdditionalOptions}) row->addWidget(box, 1);
  return page;
}

QWidget* TFrmOptions::BuildAdvancedTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tbsAdvanced"));

  // The group box has no title; it only frames the two warning lines.
  auto* warning = new QGroupBox(page);
  warning->setObjectName(QStringLiteral("gbAdvancedUsers"));
  auto* lblAdvancedUsers1 =
      Make<QLabel>(warning, "lblAdvancedUsers1",
                   GG_TEXT_NOOP("These settings are only for advanced users who have "
                                "sufficient knowledge about the dangers of changing them."));
  auto* lbAdvancedUsers2 =
      Make<QLabel>(warning, "lbAdvancedUsers2",
                   GG_TEXT_NOOP("You should not change these settings unless you know what "
                                "effect the changes will have on your system."));
  // Word wrap lets the long warnings, and longer translations of them, break over several lines
  // instead of widening the dialog.
  lblAdvancedUsers1->setWordWrap(true);
  lbAdvancedUsers2->setWordWrap(true);
  auto* lines = new QVBoxLayout(warning);
  lines->addWidget(lblAdvancedUsers1);
  lines->addWidget(lbAdvancedUsers2);

  lbFileSearchMasks =
      MakeMaskList("lbFileSearchMasks",
                   GG_TEXT_NOOP("Every file which fits one off this mask will be deleted."));
  lbFileExceptions = MakeMaskList(
      "lbFileExceptions",
      GG_TEXT_NOOP("Every file which fits one off this exception masks won't be deleted."));
  lbDirectoryExceptions =
      MakeMaskList("lbDirectoryExceptions",
                   GG_TEXT_NOOP("Every directory with its content which fits one off this "
                                "exception masks won't be deleted."));
  btnAddFileSearchMask = MakeButton(page, "btnAddFileSearchMask", GG_TEXT_NOOP("Add"));
  btnRemoveFileSearchMask = MakeButton(page, "btnRemoveFileSearchMask", GG_TEXT_NOOP("Remove"));
  btnAddFileExceptions = MakeButton(page, "btnAddFileExceptions", GG_TEXT_NOOP("Add"));
  btnRemoveFileExceptions = MakeButton(page, "btnRemoveFileExceptions", GG_TEXT_NOOP("Remove"));
  btnAddDirectoryExceptions = MakeButton(page, "btnAddDirectoryExceptions", GG_TEXT_NOOP("Add"));
  btnRemoveDirectoryExceptions =
      MakeButton(page, "btnRemoveDirectoryExceptions", GG_TEXT_NOOP("Remove"));
  // A screen reader names each list, and each Add and Remove by the list it works on.
  QWidget* const maskControls[3][3] = {
      {lbFileSearchMasks, btnAddFileSearchMask, btnRemoveFileSearchMask},
      {lbFileExceptions, btnAddFileExceptions, btnRemoveFileExceptions},
      {lbDirectoryExceptions, btnAddDirectoryExceptions, btnRemoveDirectoryExceptions}};
  // kMaskListNames[list][control] must follow maskControls' layout: list 0, 1, 2 as search masks,
  // file exceptions, directory exceptions, and control 0, 1, 2 as list, Add, Remove.
  for (int list = 0; list < 3; ++list)
    for (int control = 0; control < 3; ++control)
      maskControls[list][control]->setAccessibleName(
          QString::fromUtf8(kMaskListNames[list][control]));

  // The three mask groups sit side by side with equal stretch. The groups take the page's spare
  // height, and the age row stays at its natural height below.
  auto* groups = new QHBoxLayout;
  groups->addWidget(
      BuildMaskGroup("gbFileSearchMasks", GG_TEXT_NOOP("File search masks (wildcards)"),
                     lbFileSearchMasks, btnAddFileSearchMask, btnRemoveFileSearchMask),
      1);
  groups->addWidget(BuildMaskGroup("gbFileExceptions", GG_TEXT_NOOP("File exceptions (wildcards)"),
                                   lbFileExceptions, btnAddFileExceptions, btnRemoveFileExceptions),
                    1);
  groups->addWidget(
      BuildMaskGroup("gbDirectoryExceptions", GG_TEXT_NOOP("Directory exceptions (wildcards)"),
                     lbDirectoryExceptions, btnAddDirectoryExceptions,
                     btnRemoveDirectoryExceptions),
      1);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(warning);
  layout->addLayout(groups, 1);
  layout->addLayout(BuildTemporaryAgeRow(page));
  return page;
}

// How old an entry of the temporary folders must be before it is taken, in hours.
QLayout* TFrmOptions::BuildTemporaryAgeRow(QWidget* page) {
  // 24 × 365 = 8760 hours, one year, as the spin box's upper bound.
  constexpr int kMaxHours = 24 * 365;
  const char* hint = GG_TEXT_NOOP(
      "Entries of the temporary folders that changed more recently are kept; 0 takes them all.");
  auto* label = Make<QLabel>(page, "lblTemporaryMinimumAge",
                             GG_TEXT_NOOP("Minimum age of temporary files (hours):"), hint);
  seTemporaryMinimumAge = new QSpinBox(page);
  seTemporaryMinimumAge->setObjectName(QStringLiteral("seTemporaryMinimumAge"));
  seTemporaryMinimumAge->setRange(0, kMaxHours);
  seTemporaryMinimumAge->setStatusTip(QString::fromUtf8(hint));
  // The label is tied to the spin box, which receives the focus on the label's behalf.
  label->setBuddy(seTemporaryMinimumAge);
  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(seTemporaryMinimumAge);
  row->addStretch(1);
  return row;
}

QGroupBox* TFrmOptions::BuildMaskGroup(const char* name, const char* caption,
                                       TQKMaskListBox* listBox, QPushButton* add,
                                       QPushButton* remove) {
  // The box is created without a parent; BuildAdvancedTab's row layout reparents it onto the page.
  auto* box = Make<QGroupBox>(nullptr, name, caption);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(add);
  buttons->addWidget(remove);
  auto* column = new QVBoxLayout(box);
  // The list takes all extra height, and the Add and Remove buttons stay in a row below it.
  column->addWidget(listBox, 1);
  column->addLayout(buttons);
  return box;
}

void TFrmOptions::ConnectHandlers() {
  connect(bbtnOK, &QPushButton::clicked, this, &TFrmOptions::bbtnOKClick);
  // Cancel rejects straight away, so the controls' edits are never stored.
  connect(bbtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnDefault, &QPushButton::clicked, this, &TFrmOptions::btnDefaultClick);
  // toggled fires both on selection and on deselection, and for programmatic changes as well as
  // clicks. Acting only on true makes each switch run just the newly selected button's handler.
  const auto whenSelected = [this](QRadioButton* radio, void (TFrmOptions::*handler)()) {
    connect(radio, &QRadioButton::toggled, this, [this, handler](bool selected) {
      if (selected) (this->*handler)();
    });
  };
  whenSelected(rbtnRemove, &TFrmOptions::rbtnRemoveClick);
  whenSelected(rbtnMoveToRecycleBin, &TFrmOptions::rbtnMoveToRecycleBinClick);
  whenSelected(rbtnShred, &TFrmOptions::rbtnShredClick);
  const std::pair<QPushButton*, void (TFrmOptions::*)()> clicks[] = {
      {btnAddFileSearchMask, &TFrmOptions::btnAddFileSearchMaskClick},
      {btnRemoveFileSearchMask, &TFrmOptions::btnRemoveFileSearchMaskClick},
      {btnAddFileExceptions, &TFrmOptions::btnAddFileExceptionsClick},
      {btnRemoveFileExceptions, &TFrmOptions::btnRemoveFileExceptionsClick},
      {btnAddDirectoryExceptions, &TFrmOptions::btnAddDirectoryExceptionsClick},
      {btnRemoveDirectoryExceptions, &TFrmOptions::btnRemoveDirectoryExceptionsClick}};
  // Each Add or Remove button calls the handler for its own list.
  for (const auto& [button, handler] : clicks)
    connect(button, &QPushButton::clicked, this, handler);
}

// again picks RetranslateComponent after a language switch; the first call, from FormCreate, uses
// TranslateComponent.
void TFrmOptions::Localize(bool again) {
  if (again) {
    RetranslateComponent(this);
  } else {
    TranslateComponent(this);
  }
  // The browser items and the invalid-mask marks are redone after every translation.
  EnableInstalledBrowsers();
  for (TQKMaskListBox* listBox : {lbFileSearchMasks, lbFileExceptions, lbDirectoryExceptions})
    listBox->MarkInvalidMasks();
  // kClientSize is the base size at 96 dpi, and FitDesignSize grows the dialog when a translation
  // needs more room.
  FitDesignSize(this, kClientSize);
}

int TFrmOptions::ShowModal() { return ShowModalCentred(this, TQKDialogSize::Remembered); }

void TFrmOptions::showEvent(QShowEvent* event) {
  // Only shows the program asks for reload the settings. Spontaneous show events, which come from
  // the window system, leave the user's unsaved edits alone.
  if (!event->spontaneous()) FormShow();
  QDialog::showEvent(event);
}

void TFrmOptions::FormShow() { LoadSettings(config_.Settings); }

// Hints travel up from the control under the mouse as status-tip events.
bool TFrmOptions::event(QEvent* event) {
  // Every event other than a status tip goes on to QDialog unchanged.
  if (event->type() != QEvent::StatusTip) return QDialog::event(event);
  ShowHintInStatusBar(static_cast<QStatusTipEvent*>(event)->tip());
  // Returning true consumes the tip here, so it goes no further.
  return true;
}

void TFrmOptions::ShowHintInStatusBar(const QString& hint) {
  // An empty tip, sent when the mouse leaves a control, leaves just the two blanks.
  sbOptions->showMessage(QStringLiteral("  ") + hint);
}

QString TFrmOptions::StatusText() const { return sbOptions->currentMessage(); }
