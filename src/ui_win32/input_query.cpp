/*
 * Runs a modal dialog from the "InputQuery" template that asks for one line of text. InputQuery
 * puts the title and prompt into one function-local static state, DialogProc reads them on
 * WM_INITDIALOG and stores the edited text there on OK, and the caller gets that text or an empty
 * string.
 */
#include "ui_win32/input_query.h"

#include "i18n/win32/gnugettext_win32.h"
#include "platform/windows/win_text.h"
#include "ui_win32/dialog_ids.h"

namespace {

// Only the title and prompt pointers are kept, so their strings must live until the dialog ends,
// which they do because DialogBoxParamW returns only then.
struct TInputQueryState {
  HWND handle = nullptr;
  const char* title = "";
  const char* prompt = "";
  std::string text;
};

TInputQueryState& Query() {
  static TInputQueryState query;
  return query;
}

INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      Query().handle = window;
      SetWindowTextW(window, TranslateWide(Query().title).c_str());
      SetDlgItemTextW(window, lblPrompt, TranslateWide(Query().prompt).c_str());
      // The prompt is already translated, so it is excluded before TranslateComponent translates
      // the dialog's other texts.
      TP_Ignore(window, lblPrompt);
      TranslateComponent(window);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        HWND edit = GetDlgItem(window, edValue);
        std::wstring text(static_cast<size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
        text.resize(static_cast<size_t>(GetWindowTextW(edit, &text[0], static_cast<int>(text.size()))));
        Query().text = Utf8(text);
        EndDialog(window, IDOK);
      } else if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(window, IDCANCEL);
      }
      return TRUE;
    // Reset here so that InputQueryHandle returns null once the dialog is gone.
    case WM_DESTROY: Query().handle = nullptr; return FALSE;
    default: return FALSE;
  }
}

}  // namespace

std::string InputQuery(HWND owner, const char* title, const char* prompt) {
  TInputQueryState& query = Query();
  query.title = title;
  query.prompt = prompt;
  query.text.clear();
  const INT_PTR result =
      DialogBoxParamW(GetModuleHandleW(nullptr), L"InputQuery", owner, DialogProc, 0);
  // Cancel, closing the dialog or a failing DialogBoxParamW all give an empty string, the same as
  // an empty entry confirmed with OK.
  return result == IDOK ? query.text : std::string();
}

HWND InputQueryHandle() { return Query().handle; }
