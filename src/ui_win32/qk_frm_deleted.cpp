// The deleted-files dialog: the report of a run, listing the entries that were ticked and
// actually removed, with their total size and a heading that says whether the run completed
// and where the entries went (red for a run cancelled during the deletion). One window made
// at start-up, reused for every run.
#include "ui_win32/qk_frm_deleted.h"

#include "platform/windows/win_api.h"

#include "front/run_texts.h"
#include "i18n/gnugettext.h"
#include "i18n/win32/gnugettext_win32.h"
#include "ui_win32/accessible_names.h"
#include "ui_win32/anchors.h"
#include "ui_win32/dialog_ids.h"
#include "ui_win32/file_list_dialog.h"
#include "ui_win32/file_list_view.h"
#include "ui_win32/main_window_dialogs.h"
#include "ui_win32/modal.h"

namespace {

// The one dialog's state, shared by the dialog procedure and the exported functions. `cancelled`
// decides whether the heading is painted red. `red` is the brush for that, created in FormCreate
// and deleted on WM_DESTROY.
struct TFrmDeletedState {
  HWND handle = nullptr;
  TQKFileListView files;
  TQKAnchors anchors;
  bool cancelled = false;
  HBRUSH red = nullptr;
};

// A function-local static: the state exists on first use, whichever function runs first.
TFrmDeletedState& Deleted() {
  static TFrmDeletedState deleted;
  return deleted;
}

void Layout() {
  HWND dialog = Deleted().handle;
  // The anchors move the controls first, so the size labels and the list's columns are fitted to
  // the controls' new places.
  Deleted().anchors.Arrange(dialog);
  PlaceSizeLabel(dialog, lblDeletedFilesSize, lblSize);
  Deleted().files.FitColumns();
}

void FormCreate(HWND dialog) {
  TFrmDeletedState& deleted = Deleted();
  // A fresh state clears `cancelled`, the list and the anchors left by any earlier window.
  deleted = TFrmDeletedState{};  // a dialog made again starts afresh
  deleted.handle = dialog;
  deleted.red = CreateSolidBrush(RGB(255, 0, 0));
  // The column names are catalog keys, marked here but not translated here.
  deleted.files.Attach(GetDlgItem(dialog, lvDeletedFiles),
                       {{TQKColumn::Kind, GG_TEXT_NOOP("Type"), 80},
                        {TQKColumn::Path, GG_TEXT_NOOP("Name"), 315},
                        {TQKColumn::Group, GG_TEXT_NOOP("Group"), 100},
                        {TQKColumn::Size, GG_TEXT_NOOP("Size (KB)"), 55}});
  // The sides each control keeps its distance to as the dialog is resized. The list is anchored on
  // all sides, the heading to the left, top and right, the size labels to the bottom left, and
  // Close to the bottom right.
  const std::pair<int, unsigned> anchors[] = {
      {lblDeletedFiles, akLeft | akTop | akRight}, {lvDeletedFiles, akAll},
      {lblDeletedFilesSize, akLeft | akBottom},    {lblSize, akLeft | akBottom},
      {bbtnClose, akRight | akBottom}};
  for (const auto& [id, sides] : anchors) deleted.anchors.Add(dialog, id, sides);
  // Set at every showing from the run's delete method.
  TP_Ignore(dialog, lblDeletedFiles);
  TP_Ignore(dialog, lblDeletedFilesSize);
  // This must come after TP_Ignore, or it would also translate the two labels that
  // ShowDeletedFiles fills in.
  TranslateComponent(dialog);
  NameAccessibleControls(dialog);
  Layout();
}

INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: FormCreate(window); return TRUE;
    case WM_SIZE: Layout(); return TRUE;
    case WM_GETMINMAXINFO: LimitTrackSize(reinterpret_cast<MINMAXINFO*>(lParam)); return TRUE;
    case WM_COMMAND:
      // Close, Escape (IDCANCEL) and the caption's close box all end the modal loop with IDOK. The
      // report has nothing to confirm.
      if (LOWORD(wParam) == bbtnClose || LOWORD(wParam) == IDCANCEL) EndModal(window, IDOK);
      return TRUE;
    case WM_CLOSE: EndModal(window, IDOK); return TRUE;
    case WM_NOTIFY:
      return AnswerNotify(window, lParam, [](const NMHDR* header, LRESULT& result) {
        return Deleted().files.Notify(header, result);
      });
    case WM_CTLCOLORSTATIC:
      // Only the heading is painted red, and only after a cancelled run. FALSE leaves every other
      // static control in its default colours.
      if (!Deleted().cancelled ||
          reinterpret_cast<HWND>(lParam) != GetDlgItem(window, lblDeletedFiles))
        return FALSE;
      // The text's background is set to red too, or the text cells would show the default colour
      // over the red brush.
      SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 0, 0));
      return reinterpret_cast<INT_PTR>(Deleted().red);
    case WM_DESTROY:
      if (Deleted().red != nullptr) DeleteObject(Deleted().red);
      Deleted().red = nullptr;
      // Cleared, so FrmDeletedHandle returns null once the window is gone.
      Deleted().handle = nullptr;
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace

void CreateFrmDeleted(HWND owner) {
  // The parameter is 0: DialogProc keeps its state in the static, not in the window.
  CreateDialogParamW(GetModuleHandleW(nullptr), L"FrmDeleted", owner, DialogProc, 0);
}

void ShowDeletedFiles(TQKFileList& list, bool cancelled, TQKDeleteMode mode) {
  TFrmDeletedState& deleted = Deleted();
  HWND dialog = deleted.handle;
  // Set before the window is shown, so WM_CTLCOLORSTATIC already sees it when the heading is first
  // painted.
  deleted.cancelled = cancelled;
  const std::string stayed = StayedText(list);
  const std::string heading = ReportHeadingText(mode, cancelled);
  // The text from StayedText is added as a second line only when it is not empty.
  SetControlText(dialog, lblDeletedFiles, stayed.empty() ? heading : heading + "\n" + stayed);
  SetControlText(dialog, lblDeletedFilesSize, ReportSizeCaption(mode));
  deleted.files.ResetSortDirection();
  int64_t deletedSize = 0;
  // Only records that are both ticked and deleted are listed and counted. If three ticked records
  // of 10, 20 and 30 bytes are found and the 20-byte one failed, the list has two rows and the
  // total is 40.
  deleted.files.Fill(list, [&](const TQKRecordFile& record) {
    const bool listed = record.Ticked && record.Deleted;
    if (listed) deletedSize += record.Size;
    return listed;
  });
  // The direction is reset first, so each showing sorts by the Name column in the same way.
  deleted.files.SortByColumn(1);
  ShowSize(dialog, lblSize, deletedSize);
  Layout();
  ShowModal(dialog, "FrmDeleted");
  // The rows are cleared once the modal loop returns, so the list holds none of this run's records
  // between showings.
  deleted.files.Clear();
}

void LocalizeFrmDeleted() {
  RetranslateComponent(Deleted().handle);
  Layout();
}

HWND FrmDeletedHandle() { return Deleted().handle; }
