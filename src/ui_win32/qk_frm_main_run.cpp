// The main window as the view of the cleaning run: the controller drives the stages, the
// window shows them.
#include "platform/windows/win_api.h"

#include "platform/windows/win_text.h"
#include "ui_win32/main_window_dialogs.h"
#include "ui_win32/qk_frm_main.h"
#include "ui_win32/resource_ids.h"

void TFrmMain::HandleMessage(int message, const std::string& path) {
  run_.HandleMessage(message, path);
}

void TFrmMain::btnRunClick() {
  if (!run_.Running()) run_.Run();
}

void TFrmMain::bbtnCancelClick() {
  if (run_.Running()) run_.Cancel();
}

void TFrmMain::SetStatusLabel(const std::string& text) {
  status_texts_[pnlStatusLabel] = L" " + Wide(text);
  LayoutStatus();
}

void TFrmMain::SetStatusValue(const std::string& text) {
  status_texts_[pnlStatusValue] = L" " + Wide(text);
  SendDlgItemMessageW(handle_, sbStatus, SB_SETTEXTW, pnlStatusValue,
                      reinterpret_cast<LPARAM>(status_texts_[pnlStatusValue].c_str()));
}

void TFrmMain::ShowProgress(const std::string& text, int permille) {
  const std::wstring figures = Wide(text);
  const bool relayout = figures.size() != status_texts_[pnlStatusProgress].size() ||
                        (permille >= 0) != (permille_ >= 0);
  status_texts_[pnlStatusProgress] = figures;
  permille_ = permille;
  taskbar_.Show(!figures.empty(), permille);
  if (permille >= 0)
    SendMessageW(GetDlgItem(GetDlgItem(handle_, sbStatus), pbDelete), PBM_SETPOS,
                 static_cast<WPARAM>(permille), 0);
  if (relayout) {
    LayoutStatus();
  } else {
    SendDlgItemMessageW(handle_, sbStatus, SB_SETTEXTW, pnlStatusProgress,
                        reinterpret_cast<LPARAM>(figures.c_str()));
  }
}

void TFrmMain::WatchWorkers(bool on) {
  SetPathRequests(on);
}

bool TFrmMain::ShowReview(TQKFileList& list) {
  const bool next = ShowFoundFiles(list, config_.Settings.DeleteFiles.Mode);
  RedrawWindow(handle_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  return next;
}

void TFrmMain::ShowReport(TQKFileList& list, bool cancelled) {
  ShowDeletedFiles(list, cancelled, config_.Settings.DeleteFiles.Mode);
  RedrawWindow(handle_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void TFrmMain::ShowMessage(const std::string& text) {
  MessageBoxW(handle_, Wide(text).c_str(), Wide(title_).c_str(), MB_OK | MB_ICONERROR);
}

// Nobody watched the unattended run: a notice from the notification area tells what it did,
// and the program closes once the notice is over (at once where there is no notification
// area).
void TFrmMain::EndUnattended(const std::string& text, int /*exitStatus*/) {
  const auto icon = reinterpret_cast<HICON>(SendMessageW(handle_, WM_GETICON, ICON_SMALL, 0));
  if (!notice_.Show(handle_, icon, title_, text, [this] { bbtnCloseClick(); }))
    bbtnCloseClick();
}
