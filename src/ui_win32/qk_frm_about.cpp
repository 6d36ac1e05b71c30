/*
 * Builds and runs the about box from one static TFrmAboutState, which DialogProc fills on
 * WM_INITDIALOG and clears on WM_DESTROY. FormCreate sets the logo, fonts, tabs and licence, then
 * fills the branding captions. It marks those captions so translation skips them, translates, and
 * finally fills the rights notice and bolds the licence title. Tabs switch pages by showing and
 * hiding control groups from kPages. Link clicks and the picture open the branding links.
 */
#include "ui_win32/qk_frm_about.h"

#include "platform/windows/win_api.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "front/license_text.h"
#include "front/rights_notice.h"
#include "i18n/fill_format.h"
#include "i18n/gnugettext.h"
#include "i18n/win32/gnugettext_win32.h"
#include "platform/resources.h"
#include "platform/windows/win_text.h"
#include "system/UtilFuncs.h"
#include "system/globals.h"
#include "ui_win32/accessible_names.h"
#include "ui_win32/modal.h"
#include "ui_win32/picture.h"
#include "ui_win32/screen.h"
#include "ui_win32/resource_ids.h"

namespace {

// The controls of each page, in the order of the tabs.
const std::vector<int> kPages[] = {
    {LabalTitle, LabelCopyright, LabelWebTitle, LabelWeb, LabelSupport, LabelSupportEmail},
    {reComment},
    {LabelPInfo, GroupBoxPInfo, LabelVersion, LabelCheckTitle, LabelCheck, ButtonUpdates}};
// The update section, shown only when there is an update link.
const int kUpdateControls[] = {LabelCheckTitle, LabelCheck, ButtonUpdates};

// handle is null before WM_INITDIALOG and after WM_DESTROY; bold is a font owned here and deleted
// on WM_DESTROY.
struct TFrmAboutState {
  HWND handle = nullptr;
  int year = 0;
  std::string title;
  TQKPicture logo;
  HFONT bold = nullptr;
};

TFrmAboutState& About() {
  static TFrmAboutState about;
  return about;
}

HWND Item(int id) {
  return GetDlgItem(About().handle, id);
}

std::string ItemText(int id) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(Item(id))) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(Item(id), &text[0], static_cast<int>(text.size()))));
  return Utf8(text);
}

void SetItemText(int id, const std::string& text) {
  SetWindowTextW(Item(id), Wide(text).c_str());
}

// A link control shows its whole caption as one link.
void SetLink(int id, const std::string& link) {
  SetWindowTextW(Item(id), (L"<a>" + Wide(link) + L"</a>").c_str());
}

void ShowPage(int page) {
  for (int other = 0; other < 3; ++other)
    for (int id : kPages[other]) ShowWindow(Item(id), other == page ? SW_SHOW : SW_HIDE);
  // Runs after the loop above has shown page 2, so with no update link the update section stays
  // hidden.
  if (page == 2 && GlobalVars.HelpCheckForUpdatesLink.empty())
    for (int id : kUpdateControls) ShowWindow(Item(id), SW_HIDE);
}

void SetBoldTitles() {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(About().handle, WM_GETFONT, 0, 0)),
             sizeof font, &font);
  font.lfWeight = FW_BOLD;
  // One bold copy of the dialog's own font, shared by the three titles.
  About().bold = CreateFontIndirectW(&font);
  for (int id : {LabalTitle, LabelPInfo, LabelCheckTitle})
    SendMessageW(Item(id), WM_SETFONT, reinterpret_cast<WPARAM>(About().bold), FALSE);
}

void AddTabs() {
  const wchar_t* captions[] = {L"About", L"License", L"Update"};
  for (int tab = 0; tab < 3; ++tab) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(captions[tab]);
    SendMessageW(Item(PageControlMain), TCM_INSERTITEMW, static_cast<WPARAM>(tab),
                 reinterpret_cast<LPARAM>(&item));
  }
}

// The captions of the branding values: the links, the version and the title (application
// name and version). Localize fills the rights notice.
void FillCaptions() {
  SetLink(LabelWeb, GlobalVars.HelpHomePageLink);
  SetLink(LabelSupportEmail, GlobalVars.HelpSupportLink);
  // The version label's caption is used as the format; once filled it no longer holds the format,
  // so this runs once, from FormCreate.
  SetItemText(LabelVersion, FillFormat(ItemText(LabelVersion), {GlobalVars.Version}));
  // Uses the version label after it was filled, so the version must be filled first.
  SetItemText(LabalTitle, FillFormat("%s %s", {About().title, ItemText(LabelVersion)}));
}

void FillRightsNotice() {
  SetItemText(LabelCopyright, RightsNoticeText(About().year, GlobalVars.Copyright));
}

// The logo for the system's colours: its dark variant where windows are dark, on the window
// colour.
bool DarkWindows() {
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  const int channels[] = {GetRValue(window), GetGValue(window), GetBValue(window)};
  const auto [least, most] = std::minmax_element(std::begin(channels), std::end(channels));
  // Lightness is (min+max)/2 of the channels: white gives 255 (light), RGB(32,32,32) gives 32
  // (dark), and RGB(200,40,40) gives 120 (dark).
  return (*least + *most) / 2 < 128;
}

void LoadLogo() {
  // When the dark variant is needed but cannot be read, the normal logo is used.
  if (DarkWindows() && About().logo.LoadFromFile(ResourcePath("logo-dark.png"))) return;
  About().logo.LoadFromFile(ResourcePath("logo.png"));
}

// The licence's title line in bold.
void FormatLicense() {
  HWND box = Item(reComment);
  CHARFORMAT2W format{};
  format.cbSize = sizeof format;
  format.dwMask = CFM_BOLD;
  format.dwEffects = CFE_BOLD;
  const LRESULT end = SendMessageW(box, EM_LINEINDEX, 1, 0);
  SendMessageW(box, EM_SETSEL, 0, end);
  SendMessageW(box, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  // Clears the selection so no text appears selected.
  SendMessageW(box, EM_SETSEL, 0, 0);
}

void FormCreate() {
  LoadLogo();
  SetBoldTitles();
  AddTabs();
  const std::wstring license = Wide(LicenseLines());
  SetWindowTextW(Item(reComment), license.c_str());
  FillCaptions();
  // Marked before TranslateComponent so the filled captions are not replaced by catalog texts.
  for (int id : {LabalTitle, LabelVersion, LabelWeb, LabelSupportEmail, LabelCopyright})
    TP_Ignore(About().handle, id);
  TranslateComponent(About().handle);
  NameAccessibleControls(About().handle);
  // Filled after translation, as LocalizeFrmAbout does after retranslation.
  FillRightsNotice();
  FormatLicense();
  ShowPage(0);
}

void LinkClick(int id) {
  if (id == LabelWeb || id == ImageLeft) OpenDocument(GlobalVars.HelpHomePageLink);
  if (id == LabelSupportEmail) OpenDocument(GlobalVars.HelpSupportLink);
}

INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      About().handle = window;
      FormCreate();
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case ButtonOK:
        case IDOK:
        // Every way of closing ends with IDOK.
        case IDCANCEL: EndModal(window, IDOK); return TRUE;
        case ImageLeft:
          if (HIWORD(wParam) == STN_CLICKED) LinkClick(ImageLeft);
          return TRUE;
        case ButtonUpdates: OpenDocument(GlobalVars.HelpCheckForUpdatesLink); return TRUE;
        default: return FALSE;
      }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->code == NM_CLICK || header->code == NM_RETURN) {
        // Both a mouse click and Enter on a link arrive here; LinkClick ignores identifiers that
        // are not links.
        LinkClick(static_cast<int>(header->idFrom));
      } else if (header->idFrom == PageControlMain && header->code == TCN_SELCHANGE) {
        ShowPage(static_cast<int>(SendMessageW(header->hwndFrom, TCM_GETCURSEL, 0, 0)));
      }
      return TRUE;
    }
    case WM_CTLCOLORSTATIC:
      // The labels lie on the tab control's page, whose colour shows through them.
      if (reinterpret_cast<HWND>(lParam) == Item(ImageLeft)) return FALSE;
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(wParam) != Item(ImageLeft)) return FALSE;
      SetCursor(LoadCursorW(nullptr, IDC_HAND));
      // The TRUE result tells the system the cursor is set, so it does not reset it.
      SetWindowLongPtrW(window, DWLP_MSGRESULT, TRUE);
      return TRUE;
    case WM_DRAWITEM: {
      const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      FillRect(draw->hDC, &draw->rcItem, GetSysColorBrush(COLOR_WINDOW));
      // The area is first filled with the window colour that DarkWindows tests; the DPI percent
      // becomes the scale, e.g. 150 gives 1.5.
      About().logo.Draw(draw->hDC, draw->rcItem, DpiScalePercent(window) / 100.0);
      return TRUE;
    }
    case WM_SYSCOLORCHANGE:
      // A colour change may switch between the dark and the normal logo.
      LoadLogo();
      InvalidateRect(Item(ImageLeft), nullptr, TRUE);
      return FALSE;
    case WM_DESTROY:
      if (About().bold != nullptr) DeleteObject(About().bold);
      About().bold = nullptr;
      About().handle = nullptr;
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

void CreateFrmAbout(HWND owner, const std::string& title, int year) {
  About().title = title;
  About().year = year;
  // A modeless dialog: WM_INITDIALOG runs during this call, so the handle is set when it returns,
  // and the box stays hidden until ShowModal.
  CreateDialogParamW(GetModuleHandleW(nullptr), L"FrmAbout", owner, DialogProc, 0);
}

HWND FrmAboutHandle() {
  return About().handle;
}

void ShowFrmAbout() {
  // No name is passed, so the box's size is not remembered.
  ShowModal(About().handle);
}

void LocalizeFrmAbout() {
  RetranslateComponent(About().handle);
  // The same order as in FormCreate: the notice and the licence's bold title are applied after the
  // retranslation.
  FillRightsNotice();
  FormatLicense();
}

int CurrentYear() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return now.wYear;
}
