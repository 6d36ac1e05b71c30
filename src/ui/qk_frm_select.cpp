#include "ui/qk_frm_select.h"

#include <QAction>
#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>
#include <algorithm>

#include "front/run_texts.h"
#include "i18n/fill_format.h"
#include "i18n/gnugettext.h"
#include "system/qk_helper.h"
#include "ui/qk_desktop_bus.h"

TFrmSelect* FrmSelect = nullptr;

namespace {

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(QString::fromLatin1(name));
  // No default button: Enter in the list must never start the deletion (the dialog's
  // eventFilter lets Enter press the focused button itself).
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TFrmSelect::TFrmSelect(QWidget* parent)
    : TQKFileListDialog(parent, "lvSelectFiles",
                        {{TQKColumn::Tick, GG_TEXT_NOOP("Delete"), 60},
                         {TQKColumn::Kind, GG_TEXT_NOOP("Type"), 60},
                         {TQKColumn::Path, GG_TEXT_NOOP("Name"), 305},
                         {TQKColumn::Group, GG_TEXT_NOOP("Group"), 100},
                         {TQKColumn::Size, GG_TEXT_NOOP("Size (KB)"), 55}}) {
  FormCreate();
}

void TFrmSelect::FormCreate() {
  setObjectName(QStringLiteral("FrmSelect"));
  setWindowTitle(QStringLiteral(GG_TEXT_NOOP("Found files")));
  resize(645, 462);

  lblTickedFiles = new QLabel(
      QStringLiteral(GG_TEXT_NOOP("Ticked files will be deleted. Ticked directories will be "
                                  "only deleted, if there are empty.")),
      this);
  lblTickedFiles->setObjectName(QStringLiteral("lblTickedFiles"));
  lblTickedFiles->setWordWrap(true);
  List()->setAccessibleName(QStringLiteral(GG_TEXT_NOOP("Found files")));
  List()->setSelectionMode(QAbstractItemView::ExtendedSelection);
  List()->setContextMenuPolicy(Qt::CustomContextMenu);
  List()->installEventFilter(this);
  lblTickedFilesSize = new QLabel(QStringLiteral(GG_TEXT_NOOP("Size of ticked files:")), this);
  lblTickedFilesSize->setObjectName(QStringLiteral("lblTickedFilesSize"));
  lblSize = new QLabel(this);
  lblSize->setObjectName(QStringLiteral("lblSize"));
  btnEnableAll = MakeButton(this, "btnEnableAll", GG_TEXT_NOOP("Enable all"));
  btnDisableAll = MakeButton(this, "btnDisableAll", GG_TEXT_NOOP("Disable all"));
  btnNext = MakeButton(this, "btnNext", GG_TEXT_NOOP("Next"));
  for (QPushButton* button : {btnEnableAll, btnDisableAll, btnNext})
    button->installEventFilter(this);
  pmFiles = new QMenu(this);
  pmFiles->setObjectName(QStringLiteral("pmFiles"));
  piProperties = pmFiles->addAction(QStringLiteral(GG_TEXT_NOOP("Properties")));
  piProperties->setObjectName(QStringLiteral("piProperties"));

  auto* bottom = new QHBoxLayout;
  bottom->setSpacing(8);  // keeps lblSize 8 pixels right of its label in every language
  bottom->addWidget(lblTickedFilesSize);
  bottom->addWidget(lblSize);
  bottom->addStretch(1);
  bottom->addWidget(btnEnableAll);
  bottom->addWidget(btnDisableAll);
  bottom->addWidget(btnNext);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblTickedFiles);
  layout->addWidget(List(), 1);
  layout->addLayout(bottom);

  connect(Rows(), &TQKFileListModel::TickChanged, this, &TFrmSelect::lvSelectFilesChange);
  // A selection change reports the row it moved to. (The current row alone is not a
  // change: the list sets one itself when it gets the focus.)
  connect(List()->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    const QModelIndex current = List()->currentIndex();
    if (current.isValid()) lvSelectFilesChange(current.row(), 0);
  });
  connect(List()->header(), &QHeaderView::sectionClicked, this,
          &TFrmSelect::lvSelectFilesColumnClick);
  connect(List(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmFiles->popup(List()->viewport()->mapToGlobal(at)); });
  connect(btnEnableAll, &QPushButton::clicked, this, &TFrmSelect::btnEnableAllClick);
  connect(btnDisableAll, &QPushButton::clicked, this, &TFrmSelect::btnDisableAllClick);
  connect(btnNext, &QPushButton::clicked, this, &QDialog::accept);
  connect(piProperties, &QAction::triggered, this, &TFrmSelect::piPropertiesClick);
  Localize(false);
}

bool TFrmSelect::ShowFoundFiles(TQKFileList& list, TQKDeleteMode mode) {
  lblTickedFiles->setText(QString::fromStdString(ReviewHeadingText(mode)));
  btnNext->setToolTip(QString::fromStdString(ConsequenceText(mode)));
  ResetSortDirection();
  ticked_size_ = 0;
  Rows()->Fill(list, [this](const TQKRecordFile& record) {
    if (record.Ticked) ticked_size_ += record.Size;
    return true;
  });
  SortByColumn(2);
  ShowTickedSize(ticked_size_);
  // The first row is current and selected, so Space ticks it at once.
  if (Rows()->rowCount() > 0) {
    List()->selectionModel()->setCurrentIndex(
        Rows()->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  List()->setFocus();
  const bool next = ShowCentred() == QDialog::Accepted;
  Rows()->Clear();
  return next;
}

void TFrmSelect::ShowTickedSize(int64_t bytes) {
  ticked_size_ = bytes;
  ShowSize(lblSize, bytes);
}

void TFrmSelect::lvSelectFilesChange(int row, int64_t delta) {
  if (!isVisible()) return;
  current_path_ = Rows()->Record(row).Path;
  if (delta != 0) ShowTickedSize(ticked_size_ + delta);
}

void TFrmSelect::lvSelectFilesColumnClick(int column) {
  SortByColumn(column);
}

void TFrmSelect::SetTicks(const std::vector<int>& rows, bool (*tick)(bool)) {
  int64_t delta = 0;
  const int last = Rows()->SetTicks(rows, tick, delta);
  if (last >= 0) lvSelectFilesChange(last, delta);
}

std::vector<int> TFrmSelect::AllRows() const {
  std::vector<int> rows(Rows()->rowCount());
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<int>(i);
  return rows;
}

void TFrmSelect::btnEnableAllClick() {
  SetTicks(AllRows(), [](bool) { return true; });
}

void TFrmSelect::btnDisableAllClick() {
  SetTicks(AllRows(), [](bool) { return false; });
}

// Space inverts the tick of every selected row, each on its own, and is consumed so that
// the list does not toggle the current row a second time.
bool TFrmSelect::lvSelectFilesKeyDown(QKeyEvent* event) {
  if (event->key() != Qt::Key_Space) return false;
  std::vector<int> rows;
  for (const QModelIndex& index : List()->selectionModel()->selectedRows())
    rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  SetTicks(rows, [](bool ticked) { return !ticked; });
  return true;
}

bool TFrmSelect::eventFilter(QObject* watched, QEvent* event) {
  if (watched == List() && event->type() == QEvent::KeyPress)
    return lvSelectFilesKeyDown(static_cast<QKeyEvent*>(event));
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    auto* button = qobject_cast<QPushButton*>(watched);
    if (button != nullptr && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
      button->click();
      return true;
    }
  }
  return TQKFileListDialog::eventFilter(watched, event);
}

// There is no Cancel button, and Escape does not close the review: only the close box does.
void TFrmSelect::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  TQKFileListDialog::keyPressEvent(event);
}

// The file manager shows the entry; without one that can, a message says so (opening the
// folder as a document could start any program, a web browser as root).
void TFrmSelect::piPropertiesClick() {
  if (current_path_.empty()) return;
  const QString path = QString::fromStdString(current_path_);
  if (ShowItemsInFileManager(path)) return;
  QMessageBox::information(
      this, windowTitle(),
      QString::fromStdString(FillFormat(
          TranslateText("No file manager is available to show \"%s\"."), {current_path_})));
}
