/*
 * Shows the end-of-run report of deleted files, built on the shared file-list dialog with four
 * columns: kind, name, group and size. ShowDeletedFiles resets the sort and the size total, sets
 * the heading, then fills the rows through a filter that also adds up the sizes. It then sorts by
 * name, shows the total, shows the dialog and clears the rows once the dialog is closed.
 */
#include "ui/qk_frm_deleted.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

#include "front/run_texts.h"
#include "i18n/gnugettext.h"
#include "i18n/qt/gnugettext_qt.h"
#include "ui/row_view.h"

TFrmDeleted* FrmDeleted = nullptr;

TFrmDeleted::TFrmDeleted(QWidget* parent)
    : TQKFileListDialog(parent, "lvDeletedFiles",
                        {{TQKColumn::Kind, GG_TEXT_NOOP("Type"), 80},
                         {TQKColumn::Path, GG_TEXT_NOOP("Name"), 315},
                         {TQKColumn::Group, GG_TEXT_NOOP("Group"), 100},
                         {TQKColumn::Size, GG_TEXT_NOOP("Size (KB)"), 55}}) {
  FormCreate();
}

void TFrmDeleted::FormCreate() {
  setObjectName(QStringLiteral("FrmDeleted"));
  setWindowTitle(QStringLiteral(GG_TEXT_NOOP("Deleted files")));
  resize(612, 462);

  lblDeletedFiles = new QLabel(this);
  lblDeletedFiles->setObjectName(QStringLiteral("lblDeletedFiles"));
  lblDeletedFiles->setWordWrap(true);
  lblDeletedFiles->setTextFormat(Qt::PlainText);  // it names paths, never markup
  // Without an auto-filled background, the Window colour that ShowHeading sets would not be
  // painted behind the text.
  lblDeletedFiles->setAutoFillBackground(true);
  List()->setAccessibleName(QStringLiteral(GG_TEXT_NOOP("Deleted files")));
  List()->setSelectionMode(QAbstractItemView::SingleSelection);
  lblDeletedFilesSize = new QLabel(QStringLiteral(GG_TEXT_NOOP("Size of deleted files:")), this);
  lblDeletedFilesSize->setObjectName(QStringLiteral("lblDeletedFilesSize"));
  lblSize = new QLabel(this);
  lblSize->setObjectName(QStringLiteral("lblSize"));
  bbtnClose = new QPushButton(QStringLiteral(GG_TEXT_NOOP("&Close")), this);
  bbtnClose->setObjectName(QStringLiteral("bbtnClose"));

  auto* bottom = new QHBoxLayout;
  bottom->setSpacing(8);  // keeps lblSize 8 pixels right of its label in every language
  bottom->addWidget(lblDeletedFilesSize);
  bottom->addWidget(lblSize);
  bottom->addStretch(1);
  bottom->addWidget(bbtnClose);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblDeletedFiles);
  // The stretch factor of 1 gives the list all spare height when the dialog is resized.
  layout->addWidget(List(), 1);
  layout->addLayout(bottom);

  connect(List()->header(), &QHeaderView::sectionClicked, this,
          &TFrmDeleted::lvDeletedFilesColumnClick);
  connect(bbtnClose, &QPushButton::clicked, this, &TFrmDeleted::bbtnCloseClick);
  // Runs after every caption above exists, so each one is translated.
  Localize(false);
}

void TFrmDeleted::ShowDeletedFiles(TQKFileList& list, bool cancelled, TQKDeleteMode mode) {
  ResetSortDirection();
  // The dialog is reused, so the total starts again at zero; otherwise sizes from earlier runs
  // would add up.
  deleted_size_ = 0;
  ShowHeading(cancelled, mode, StayedText(list));
  lblDeletedFilesSize->setText(QString::fromStdString(ReportSizeCaption(mode)));
  // The filter both selects rows and sums their sizes, e.g. a ticked and deleted record of 10 is
  // listed and counted, while a ticked record that was not deleted, of 20, is neither, leaving a
  // total of 10.
  Rows()->Fill(list, [this](const TQKRecordFile& record) {
    const bool listed = record.Ticked && record.Deleted;
    if (listed) deleted_size_ += record.Size;
    return listed;
  });
  // Index 1 is the Name column, the second of the four passed to the base.
  SortByColumn(1);
  ShowSize(lblSize, deleted_size_);
  ShowCentred();
  // Runs only after the modal dialog returns; DeletedSize keeps the total.
  Rows()->Clear();
}

// The heading tells whether the run completed and where the entries went; a run cancelled
// during the deletion gets a red one.
void TFrmDeleted::ShowHeading(bool cancelled, TQKDeleteMode mode, const std::string& stayed) {
  QPalette palette = lblDeletedFiles->palette();
  const std::string heading = ReportHeadingText(mode, cancelled);
  lblDeletedFiles->setText(QString::fromStdString(stayed.empty() ? heading
                                                                 : heading + "\n" + stayed));
  if (cancelled) {
    palette.setColor(QPalette::Window, QColor(255, 0, 0));
  } else {
    // Resets the colour, because a red background from a cancelled run would otherwise stay on the
    // reused label.
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  }
  lblDeletedFiles->setPalette(palette);
}

void TFrmDeleted::lvDeletedFilesColumnClick(int column) {
  SortByColumn(column);
}

void TFrmDeleted::bbtnCloseClick() {
  close();
}
