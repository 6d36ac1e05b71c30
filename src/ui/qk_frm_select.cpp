#include "ui/qk_frm_select.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

#include "front/group_summary.h"
#include "front/qk_helper.h"
#include "front/record_columns.h"
#include "front/run_texts.h"
#include "i18n/fill_format.h"
#include "i18n/gnugettext.h"
#include "i18n/qt/gnugettext_qt.h"
#include "ui/row_view.h"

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

Qt::CheckState CheckStateOf(TQKGroupTick tick) {
  switch (tick) {
    case TQKGroupTick::None: return Qt::Unchecked;
    case TQKGroupTick::All: return Qt::Checked;
    case TQKGroupTick::Some: break;
  }
  return Qt::PartiallyChecked;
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
  btnEnableAll = MakeButton(this, "btnEnableAll", GG_TEXT_NOOP("&Enable all"));
  btnDisableAll = MakeButton(this, "btnDisableAll", GG_TEXT_NOOP("&Disable all"));
  btnNext = MakeButton(this, "btnNext", GG_TEXT_NOOP("&Next"));
  btnCancel = MakeButton(this, "btnCancel", GG_TEXT_NOOP("&Cancel"));
  for (QPushButton* button : {btnEnableAll, btnDisableAll, btnNext, btnCancel})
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
  bottom->addWidget(btnCancel);
  BuildGroups();
  auto* filters = new QHBoxLayout;
  filters->addWidget(lblGroupFilter);
  filters->addWidget(cbGroupFilter);
  filters->addSpacing(8);
  filters->addWidget(lblNameFilter);
  filters->addWidget(edNameFilter, 1);
  // The summary and the list share the height the window gives them.
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblTickedFiles);
  layout->addWidget(lvGroups, 1);
  layout->addLayout(filters);
  layout->addWidget(List(), 3);
  layout->addLayout(bottom);

  Rows()->onBeforeTicks = [this] { TakeGroups(); };
  connect(Rows(), &TQKFileListModel::TickChanged, this,
          [this](int row, int64_t delta) { RowsTicked({row}, delta); });
  connect(Rows(), &TQKFileListModel::Sorted, this, &TFrmSelect::lvSelectFilesSorted);
  // A selection change reports the row it moved to. (The current row alone is not a
  // change: the list sets one itself when it gets the focus.)
  connect(List()->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    const QModelIndex current = List()->currentIndex();
    if (current.isValid()) lvSelectFilesChange(current.row());
  });
  connect(List()->header(), &QHeaderView::sectionClicked, this,
          &TFrmSelect::lvSelectFilesColumnClick);
  connect(List(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmFiles->popup(List()->viewport()->mapToGlobal(at)); });
  connect(btnEnableAll, &QPushButton::clicked, this, &TFrmSelect::btnEnableAllClick);
  connect(btnDisableAll, &QPushButton::clicked, this, &TFrmSelect::btnDisableAllClick);
  connect(btnNext, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(piProperties, &QAction::triggered, this, &TFrmSelect::piPropertiesClick);
  Localize(false);
}

// Above the list: one line per group with its count, its size and a tick for all its entries;
// then a choice of group and a text that the list's paths must contain.
void TFrmSelect::BuildGroups() {
  lvGroups = new QTreeWidget(this);
  lvGroups->setObjectName(QStringLiteral("lvGroups"));
  lvGroups->setAccessibleName(QStringLiteral(GG_TEXT_NOOP("Groups")));
  lvGroups->setRootIsDecorated(false);
  lvGroups->setHeaderLabels({QStringLiteral(GG_TEXT_NOOP("Group")),
                             QStringLiteral(GG_TEXT_NOOP("Entries")),
                             QStringLiteral(GG_TEXT_NOOP("MB"))});
  // The group names take the width the counts leave.
  QHeaderView* header = lvGroups->header();
  header->setStretchLastSection(false);
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  header->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  lvGroups->setMinimumHeight(4 * lvGroups->fontMetrics().height() + 8);
  cbGroupFilter = new QComboBox(this);
  cbGroupFilter->setObjectName(QStringLiteral("cbGroupFilter"));
  cbGroupFilter->setAccessibleName(QStringLiteral(GG_TEXT_NOOP("Show group")));
  cbGroupFilter->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  edNameFilter = new QLineEdit(this);
  edNameFilter->setObjectName(QStringLiteral("edNameFilter"));
  edNameFilter->setPlaceholderText(QStringLiteral(GG_TEXT_NOOP("Filter by name")));
  edNameFilter->setAccessibleName(QStringLiteral(GG_TEXT_NOOP("Filter by name")));
  edNameFilter->setClearButtonEnabled(true);
  lblGroupFilter = new QLabel(QStringLiteral(GG_TEXT_NOOP("Show &group:")), this);
  lblGroupFilter->setObjectName(QStringLiteral("lblGroupFilter"));
  lblGroupFilter->setBuddy(cbGroupFilter);
  lblNameFilter = new QLabel(QStringLiteral(GG_TEXT_NOOP("&Filter by name:")), this);
  lblNameFilter->setObjectName(QStringLiteral("lblNameFilter"));
  lblNameFilter->setBuddy(edNameFilter);
  connect(lvGroups, &QTreeWidget::itemChanged, this,
          [this](QTreeWidgetItem* item) { lvGroupsChange(item); });
  connect(cbGroupFilter, &QComboBox::activated, this, [this] { ApplyFilters(); });
  connect(edNameFilter, &QLineEdit::textChanged, this, [this] { ApplyFilters(); });
}

// Fills the summary with `lines`, the records' summary, and shows it again after every tick
// change: the lines of the same groups are updated where they are, so the current line and
// the selection stay.
void TFrmSelect::ShowGroups(const std::vector<TQKGroupSummary>& lines) {
  showing_groups_ = true;
  bool same = lvGroups->topLevelItemCount() == static_cast<int>(lines.size());
  for (int i = 0; same && i < lvGroups->topLevelItemCount(); ++i)
    same = lvGroups->topLevelItem(i)->data(0, Qt::UserRole).toInt() == lines[i].Key();
  if (!same) lvGroups->clear();
  for (size_t i = 0; i < lines.size(); ++i) {
    const TQKGroupSummary& line = lines[i];
    QTreeWidgetItem* item = same ? lvGroups->topLevelItem(static_cast<int>(i))
                                 : new QTreeWidgetItem(lvGroups);
    item->setText(0, QString::fromStdString(GroupCellText(line.Group, line.Admin)));
    item->setText(1, QString::number(line.Count));
    item->setText(2, QString::fromStdString(Helper->SizeInMB(line.Bytes)));
    item->setData(0, Qt::UserRole, line.Key());
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(0, CheckStateOf(GroupTickOf(line)));
  }
  showing_groups_ = false;
}

void TFrmSelect::lvGroupsChange(QTreeWidgetItem* item) {
  if (showing_groups_ || list_ == nullptr) return;
  const int key = item->data(0, Qt::UserRole).toInt();
  const bool ticked = item->checkState(0) == Qt::Checked;
  const int64_t delta = TickGroup(*list_, key, ticked);
  for (TQKGroupSummary& line : groups_)
    if (line.Key() == key) CountGroupTick(line, ticked);
  Rows()->RefreshTicks();
  ShowTickedSize(ticked_size_ + delta);
  // Not now: the summary's item is still handling its click.
  QMetaObject::invokeMethod(
      this, [this] { if (list_ != nullptr) ShowGroups(groups_); }, Qt::QueuedConnection);
}

// The list shows the rows of the chosen group whose paths contain the filter text, sorted as
// before (with many records, once the worker thread has them).
void TFrmSelect::ApplyFilters() {
  if (list_ == nullptr) return;
  const TQKRecordFilter filter{cbGroupFilter->currentData().toInt(),
                               edNameFilter->text().toStdString()};
  Rows()->FillSorted(*list_, filter, SortColumn(), !SortDescending());
}

// A list of millions of records is summed up on a thread of its own, so that the dialog opens
// at once: until the summary comes, the size and the summary stay empty, and a tick waits for
// it (the thread reads the ticks, which only the window thread writes).
bool TFrmSelect::ShowFoundFiles(TQKFileList& list, TQKDeleteMode mode) {
  lblTickedFiles->setText(QString::fromStdString(ReviewHeadingText(mode)));
  btnNext->setToolTip(QString::fromStdString(ConsequenceText(mode)));
  ResetSortDirection();
  Rows()->Fill(list);
  first_order_pending_ = true;
  SortByColumn(2);
  list_ = &list;
  edNameFilter->blockSignals(true);
  edNameFilter->clear();
  edNameFilter->blockSignals(false);
  cbGroupFilter->clear();
  cbGroupFilter->addItem(TranslateQString("All groups"), -1);
  if (list.Count() >= background_summary_rows_) {
    lblSize->clear();
    pending_groups_ = std::async(std::launch::async, [this, &list] {
      std::vector<TQKGroupSummary> lines = SummarizeGroups(list);
      if (summary_gate_) summary_gate_();
      QMetaObject::invokeMethod(this, [this] { TakeGroups(); }, Qt::QueuedConnection);
      return lines;
    });
  } else {
    groups_ = SummarizeGroups(list);
    ShowSummary();
  }
  List()->setFocus();
  const bool next = ShowCentred() == QDialog::Accepted;
  TakeGroups();
  Rows()->Clear();
  list_ = nullptr;
  lvGroups->clear();
  groups_.clear();
  return next;
}

void TFrmSelect::TakeGroups() {
  if (!pending_groups_.valid()) return;
  groups_ = pending_groups_.get();
  ShowSummary();
}

void TFrmSelect::ShowSummary() {
  ShowTickedSize(TickedBytesOf(groups_));
  ShowGroups(groups_);
  for (const TQKGroupSummary& line : groups_)
    cbGroupFilter->addItem(QString::fromStdString(GroupCellText(line.Group, line.Admin)),
                           line.Key());
}

// The rows show in the search's order until the sort by name is done; then the first row is
// current and selected, so Space ticks it at once, unless the user chose rows meanwhile.
void TFrmSelect::lvSelectFilesSorted() {
  if (!first_order_pending_) return;
  first_order_pending_ = false;
  if (Rows()->rowCount() == 0 || List()->selectionModel()->hasSelection()) return;
  List()->selectionModel()->setCurrentIndex(
      Rows()->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  List()->scrollToTop();
}

void TFrmSelect::ShowTickedSize(int64_t bytes) {
  ticked_size_ = bytes;
  ShowSize(lblSize, bytes);
}

void TFrmSelect::lvSelectFilesChange(int row) {
  if (isVisible()) current_path_ = Rows()->Record(row).Path();
}

// The ticks of `rows` were just inverted: the size and the summary count them.
void TFrmSelect::RowsTicked(const std::vector<int>& rows, int64_t delta) {
  if (!isVisible()) return;
  CountRowTicks(groups_, *list_, rows,
                [this](int row) -> const TQKRecordFile& { return Rows()->Record(row); });
  lvSelectFilesChange(rows.back());
  ShowTickedSize(ticked_size_ + delta);
  ShowGroups(groups_);
}

void TFrmSelect::lvSelectFilesColumnClick(int column) {
  SortByColumn(column);
}

void TFrmSelect::SetTicks(const std::vector<int>& rows, bool (*tick)(bool)) {
  int64_t delta = 0;
  const std::vector<int> changed = Rows()->SetTicks(rows, tick, delta);
  if (!changed.empty()) RowsTicked(changed, delta);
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

// The file manager shows the entry; without one that can, a message says so (opening the
// folder as a document could start any program, a web browser as root).
void TFrmSelect::piPropertiesClick() {
  if (current_path_.empty()) return;
  if (Helper->ShowProperties(current_path_)) return;
  QMessageBox::information(
      this, windowTitle(),
      QString::fromStdString(FillFormat(
          TranslateText("No file manager is available to show \"%s\"."), {current_path_})));
}
