// The main window as the view of the cleaning run: the controller drives the stages, the
// window shows them.
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

#include "front/run_texts.h"
#include "platform/system_info.h"
#include "ui/desktop_bus.h"
#include "ui/qk_frm_deleted.h"
#include "ui/qk_frm_main.h"
#include "ui/qk_frm_select.h"

void TFrmMain::HandleMessage(int message, const std::string& path) {
  run_.HandleMessage(message, path);
}

void TFrmMain::btnRunClick() {
  run_.Run();
}

void TFrmMain::btnAdministratorClick() {
#if SWEEPLINE_ADMIN_HELPER
  run_.RunWithAdministrator();
#endif
}

void TFrmMain::bbtnCancelClick() {
  run_.Cancel();
}

void TFrmMain::SetStatusLabel(const std::string& text) {
  pnlStatusLabel->setText(QLatin1Char(' ') + QString::fromStdString(text));
}

void TFrmMain::SetStatusValue(const std::string& text) {
  pnlStatusValue->setText(QLatin1Char(' ') + QString::fromStdString(text));
}

void TFrmMain::ShowProgress(const std::string& text, int permille) {
  pnlStatusProgress->setText(QString::fromStdString(text));
  pnlStatusProgress->setVisible(!text.empty());
  pbDelete->setVisible(permille >= 0);
  if (permille >= 0) pbDelete->setValue(permille);
  // The launcher hears only of changes (the search's figures change many times a second,
  // its bar never).
  const int launcher = text.empty() ? -1 : permille;
  if (launcher != launcher_permille_) ShowLauncherProgress(launcher);
  launcher_permille_ = launcher;
}

void TFrmMain::WatchWorkers(bool on) {
  SetPathRequests(on);
}

bool TFrmMain::ShowReview(TQKFileList& list) {
  const bool next = FrmSelect->ShowFoundFiles(list, config_.Settings.DeleteFiles.Mode);
  repaint();
  return next;
}

void TFrmMain::ShowReport(TQKFileList& list, bool cancelled) {
  FrmDeleted->ShowDeletedFiles(list, cancelled, config_.Settings.DeleteFiles.Mode);
  repaint();
}

// Root's own run cleans the system folders itself: the button is for ordinary users, in a
// program that has the helper.
void TFrmMain::ShowNeedsAdministrator(const TQKRecordTotals& totals) {
  needs_administrator_ = totals;
#if SWEEPLINE_ADMIN_HELPER
  const bool shown = totals.count > 0 && SystemInfo::Default().UserId() != 0;
#else
  const bool shown = false;
#endif
  if (shown)
    lblNeedsAdministrator->setText(
        QString::fromStdString(NeedsAdministratorText(totals.count, totals.size)));
  lblNeedsAdministrator->setVisible(shown);
  btnAdministrator->setVisible(shown);
}

void TFrmMain::ShowMessage(const std::string& text) {
  QMessageBox::critical(this, windowTitle(), QString::fromStdString(text));
}

// Nobody watched the unattended run: the desktop tells what it did.
void TFrmMain::EndUnattended(const std::string& text, int /*exitStatus*/) {
  NotifyDesktop(windowTitle(), QString::fromStdString(text));
  bbtnCloseClick();
}
