// The cleaning run of the main window: Idle -> Searching -> (Reviewing) -> Deleting ->
// (Reporting) -> Idle, driven by the workers' done messages.
#include <QMessageBox>

#include "engine/Masks.h"
#include "i18n/qt/gnugettext_qt.h"
#include "system/qk_assert.h"
#include "system/qk_helper.h"
#include "ui/qk_frm_deleted.h"
#include "ui/qk_frm_main.h"
#include "ui/qk_frm_select.h"

namespace {

// The line of each browser the search left alone because it was running.
QString RunningBrowsersText(const TQKFileList& list) {
  QStringList lines;
  for (const std::string& browser : list.RunningBrowsers())
    lines << QString::fromStdString(Helper->RunningBrowserText(browser));
  return lines.join(QStringLiteral("  "));
}

}  // namespace

void TFrmMain::HandleMessage(int message, const std::string& path) {
  switch (message) {
    case WM_SEARCH_DONE: SearchDone(); break;
    case WM_DELETE_DONE: DeleteDone(); break;
    case WM_CURRENT_PATH:
      // A path handed over just before a cancel or the end of the run is stale.
      if ((FThreadFind || FThreadDelete) && !FCanceled)
        SetStatusValue(QString::fromStdString(path));
      break;
    default: break;
  }
}

void TFrmMain::btnRunClick() {
  SetIdleControls(false);
  StartSearch();
}

void TFrmMain::bbtnCancelClick() {
  CancelRun();
}

void TFrmMain::StartSearch() {
  FCanceled = false;
  QK_ASSERT(!FFileList);
  QK_ASSERT(!FThreadFind);
  if (!CreateSearch()) return;
  SetStatusLabel(TranslateQString("Find Files:"));
  SetPathRequests(true);
  FThreadFind->Resume();
}

// Makes the list and the search thread. A configured mask that does not compile stops the
// run before it starts: its error is shown and the window returns to Idle.
bool TFrmMain::CreateSearch() {
  try {
    FFileList = std::make_unique<TQKFileList>(config_);
    FThreadFind = std::make_unique<TQKThreadFind>(*this, config_, *FFileList);
    return true;
  } catch (const EMaskException& error) {
    FFileList.reset();
    QMessageBox::critical(this, windowTitle(), QString::fromStdString(error.what()));
    SetStatusLabel(QString());
    SetIdleControls(true);
    if (FAutorun) bbtnCloseClick();
    return false;
  }
}

void TFrmMain::SearchDone() {
  bool proceed = !FCanceled;
  if (!FCanceled && config_.Settings.DeleteFiles.ConformationDialog) {
    if (!FrmSelect->ShowFoundFiles(*FFileList)) {
      CancelRun();
      proceed = false;
    }
    repaint();
  }
  if (proceed) {
    StartDelete();
  } else {
    EndRun();
    SetIdleControls(true);
  }
}

void TFrmMain::StartDelete() {
  SetStatusLabel(TranslateQString("Delete Files:"));
  QK_ASSERT(!FThreadDelete);
  FThreadDelete = std::make_unique<TQKThreadDelete>(*this, config_, *FFileList);
  RequestPath();  // the first entry's path is shown at once
  FThreadDelete->Resume();
}

void TFrmMain::DeleteDone() {
  const QString running = RunningBrowsersText(*FFileList);
  if (!FAutorun) {
    FrmDeleted->ShowDeletedFiles(*FFileList, FCanceled);
    repaint();
  }
  EndRun();
  SetIdleControls(true);
  SetStatusLabel(TranslateQString("Finished"));
  SetStatusValue(running);
}

void TFrmMain::CancelRun() {
  if (FThreadFind) FThreadFind->Terminate();
  if (FThreadDelete) FThreadDelete->Terminate();
  FCanceled = true;
  SetStatusLabel(TranslateQString("Canceled"));
  SetStatusValue(QString());
}

void TFrmMain::EndRun() {
  SetPathRequests(false);
  FThreadFind.reset();
  FThreadDelete.reset();
  FFileList.reset();
  if (FAutorun) bbtnCloseClick();
}
