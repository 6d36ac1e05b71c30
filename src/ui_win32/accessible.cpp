/*
 * Gives a control extra accessible texts by subclassing it. The first Set call stores a shared
 * TQKAccessibleTexts in a window property and installs ControlProc, which answers the client-area
 * WM_GETOBJECT with a TQKAccessible wrapping the control's own or the standard accessible object.
 * The wrapper answers the control's name and description itself. When rows are set, it also
 * answers each list-view row's name, description, role, state and default action, and it passes
 * every other call to the wrapped object. The texts are held by shared_ptr, so a wrapper a screen
 * reader still holds keeps them after WM_NCDESTROY removes the subclass and the property.
 */
#include "ui_win32/accessible.h"

#include <memory>
#include <string>
#include <utility>

#include "i18n/gnugettext.h"
#include "i18n/win32/gnugettext_win32.h"
#include "platform/windows/win_text.h"
#include "ui_win32/com_ref.h"

namespace {

constexpr UINT_PTR kSubclassId = 1;  // with ControlProc, the subclass this file installs
// The property under which TextsOf finds the heap-held TQKTextsRef. Its presence also marks the
// controls AnnounceAccessibleTexts notifies.
constexpr wchar_t kTextsProperty[] = L"SweeplineAccessibleTexts";

// name and description are stored as pointers, not copied, so the strings they point to must stay
// alive while the control can be asked.
struct TQKAccessibleTexts {
  const char* name = nullptr;
  const char* description = nullptr;
  bool rows = false;  // a list view whose rows are told one by one, as `row` says
  TQKAccessibleRows row;
};
// Shared with the objects handed to screen readers, which may outlive the control.
using TQKTextsRef = std::shared_ptr<TQKAccessibleTexts>;

// `text` as a screen reader takes it: S_FALSE and no text when it is empty.
HRESULT Answer(const std::wstring& text, BSTR* answer) {
  *answer = nullptr;
  if (text.empty()) return S_FALSE;
  *answer = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  // A null from SysAllocStringLen is reported as E_OUTOFMEMORY.
  return *answer != nullptr ? S_OK : E_OUTOFMEMORY;
}

// Only a VT_I4 holding CHILDID_SELF means the control itself; any other variant type counts as not
// the control.
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The control's accessible object: the texts of TQKAccessibleTexts where they are set, the
// control's base object (whose reference it takes) for everything else.
class TQKAccessible final : public IAccessible {
 public:
  // Takes over the reference `base` already carries, so the caller must not release it; TComRef
  // releases it when the wrapper is deleted.
  TQKAccessible(HWND control, IAccessible* base, TQKTextsRef texts)
      : control_(control), texts_(std::move(texts)) {
    base_.p = base;
  }

  STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    // Only the three interfaces IAccessible derives through are offered, all from the same
    // pointer.
    if (iid != __uuidof(IUnknown) && iid != __uuidof(IDispatch) && iid != __uuidof(IAccessible))
      return E_NOINTERFACE;
    *object = static_cast<IAccessible*>(this);
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&references_); }
  STDMETHODIMP_(ULONG) Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    return base_->GetTypeInfoCount(count);
  }
  STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return base_->GetTypeInfo(index, locale, info);
  }
  STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                             DISPID* ids) override {
    return base_->GetIDsOfNames(iid, names, count, locale, ids);
  }
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                      VARIANT* result, EXCEPINFO* exception, UINT* wrong) override {
    return base_->Invoke(id, iid, locale, flags, parameters, result, exception, wrong);
  }

  STDMETHODIMP get_accChildCount(LONG* count) override {
    // With rows set, the child count is the list view's item count, so children 1 to n are the
    // rows; otherwise the wrapped object decides.
    if (!texts_->rows) return base_->get_accChildCount(count);
    *count = ListView_GetItemCount(control_);
    return S_OK;
  }
  STDMETHODIMP get_accChild(VARIANT child, IDispatch** object) override {
    if (Row(child) < 0) return base_->get_accChild(child, object);
    *object = nullptr;
    // Rows are simple elements addressed by their id, so S_FALSE with a null object tells the
    // caller to ask this object with that id.
    return S_FALSE;  // a row is no object of its own
  }
  STDMETHODIMP get_accName(VARIANT child, BSTR* name) override {
    // The control's name is translated on each call, so it follows a language switch; a null name
    // falls through to the wrapped object.
    if (IsSelf(child) && texts_->name != nullptr) return Answer(TranslateWide(texts_->name), name);
    const int row = Row(child);
    if (row < 0) return base_->get_accName(child, name);
    if (texts_->row.name) return Answer(Wide(texts_->row.name(row)), name);
    // Without a name function, the row reads as its first cell's text, limited to 255 characters
    // by the buffer.
    wchar_t text[256] = L"";
    ListView_GetItemText(control_, row, 0, text, 256);
    return Answer(text, name);
  }
  STDMETHODIMP get_accDescription(VARIANT child, BSTR* description) override {
    if (IsSelf(child) && texts_->description != nullptr)
      return Answer(TranslateWide(texts_->description), description);
    const int row = Row(child);
    if (row < 0) return base_->get_accDescription(child, description);
    // Only a greyed row gets a description, which is the reason it is greyed; other rows get
    // S_FALSE and no text.
    const char* why = WhyGreyed(row);
    return Answer(why != nullptr ? TranslateWide(why) : std::wstring(), description);
  }
  STDMETHODIMP get_accRole(VARIANT child, VARIANT* role) override {
    if (Row(child) < 0) return base_->get_accRole(child, role);
    role->vt = VT_I4;
    role->lVal = ROLE_SYSTEM_LISTITEM;
    return S_OK;
  }
  STDMETHODIMP get_accState(VARIANT child, VARIANT* state) override {
    const int row = Row(child);
    if (row < 0) return base_->get_accState(child, state);
    state->vt = VT_I4;
    state->lVal = RowState(row);
    return S_OK;
  }

  STDMETHODIMP get_accParent(IDispatch** parent) override {
    return base_->get_accParent(parent);
  }
  STDMETHODIMP get_accValue(VARIANT child, BSTR* value) override {
    return base_->get_accValue(child, value);
  }
  STDMETHODIMP get_accHelp(VARIANT child, BSTR* help) override {
    return base_->get_accHelp(child, help);
  }
  STDMETHODIMP get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return base_->get_accHelpTopic(file, child, topic);
  }
  STDMETHODIMP get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return base_->get_accKeyboardShortcut(child, shortcut);
  }
  STDMETHODIMP get_accFocus(VARIANT* child) override { return base_->get_accFocus(child); }
  STDMETHODIMP get_accSelection(VARIANT* children) override {
    return base_->get_accSelection(children);
  }
  STDMETHODIMP get_accDefaultAction(VARIANT child, BSTR* action) override {
    const int row = Row(child);
    if (row < 0) return base_->get_accDefaultAction(child, action);
    // A greyed row has no action, answered as S_FALSE with no text. Otherwise the action names the
    // change: a ticked row offers Untick.
    if (WhyGreyed(row) != nullptr) return Answer(std::wstring(), action);
    return Answer(TranslateWide(Ticked(row) ? GG_TEXT_NOOP("Untick") : GG_TEXT_NOOP("Tick")),
                  action);
  }
  STDMETHODIMP accSelect(LONG how, VARIANT child) override {
    return base_->accSelect(how, child);
  }
  STDMETHODIMP accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                           VARIANT child) override {
    return base_->accLocation(left, top, width, height, child);
  }
  STDMETHODIMP accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return base_->accNavigate(direction, start, end);
  }
  STDMETHODIMP accHitTest(LONG x, LONG y, VARIANT* child) override {
    return base_->accHitTest(x, y, child);
  }
  STDMETHODIMP accDoDefaultAction(VARIANT child) override {
    const int row = Row(child);
    if (row < 0) return base_->accDoDefaultAction(child);
    // A greyed row refuses the action. Otherwise the tick flips through the owner's tick function
    // when one is set, else through the list view's own check box.
    if (WhyGreyed(row) != nullptr) return DISP_E_MEMBERNOTFOUND;
    if (texts_->row.tick) {
      texts_->row.tick(row, !Ticked(row));
    } else {
      ListView_SetCheckState(control_, row, !Ticked(row));
    }
    return S_OK;
  }
  STDMETHODIMP put_accName(VARIANT child, BSTR name) override {
    return base_->put_accName(child, name);
  }
  STDMETHODIMP put_accValue(VARIANT child, BSTR value) override {
    return base_->put_accValue(child, value);
  }

 private:
  ~TQKAccessible() = default;

  // The list view row that `child` names (child ids count rows from 1), or -1.
  int Row(const VARIANT& child) const {
    // Rows apply only when rows were set and the control still exists. Ids are 1-based, so id 3 is
    // row 2; an id above the item count gives -1, and the wrapped object answers it.
    if (!texts_->rows || child.vt != VT_I4 || child.lVal <= 0 || !IsWindow(control_))
      return -1;
    return child.lVal <= ListView_GetItemCount(control_) ? child.lVal - 1 : -1;
  }

  const char* WhyGreyed(int row) const {
    return texts_->row.whyGreyed ? texts_->row.whyGreyed(row) : nullptr;
  }

  bool Ticked(int row) const {
    if (texts_->row.ticked) return texts_->row.ticked(row);
    return ListView_GetCheckState(control_, row) != 0;
  }

  LONG RowState(int row) const {
    // Every row is selectable and focusable. A row counts as focused only while the list view
    // itself has the keyboard focus, because the focused-item flag stays set after the focus
    // leaves the list.
    const UINT shown = ListView_GetItemState(control_, row, LVIS_SELECTED | LVIS_FOCUSED);
    LONG state = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
    if (shown & LVIS_SELECTED) state |= STATE_SYSTEM_SELECTED;
    if ((shown & LVIS_FOCUSED) && GetFocus() == control_) state |= STATE_SYSTEM_FOCUSED;
    if (Ticked(row)) state |= STATE_SYSTEM_CHECKED;
    if (WhyGreyed(row) != nullptr) state |= STATE_SYSTEM_UNAVAILABLE;
    return state;
  }

  // Starts at 1 for the creator's reference, which AnswerGetObject drops once LresultFromObject
  // has taken its own.
  LONG references_ = 1;
  HWND control_;
  TComRef<IAccessible> base_;  // the base object
  TQKTextsRef texts_;
};

// The control's own accessible object where it has one (a link or rich edit control on
// Windows), else the standard one; null when neither can be made.
IAccessible* BaseObject(HWND control, WPARAM wParam, LPARAM lParam) {
  IAccessible* object = nullptr;
  // Asks the control's own window procedure, below this subclass, first; a positive result is an
  // object it made, which ObjectFromLresult turns into a pointer.
  const LRESULT own = DefSubclassProc(control, WM_GETOBJECT, wParam, lParam);
  if (own > 0 && SUCCEEDED(ObjectFromLresult(own, __uuidof(IAccessible), wParam,
                                             reinterpret_cast<void**>(&object))))
    return object;
  if (SUCCEEDED(CreateStdAccessibleObject(control, OBJID_CLIENT, __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object))))
    return object;
  return nullptr;
}

// Returns 0 when no base object can be made, which makes ControlProc pass the message on
// unchanged.
LRESULT AnswerGetObject(HWND control, WPARAM wParam, LPARAM lParam, const TQKTextsRef& texts) {
  IAccessible* base = BaseObject(control, wParam, lParam);
  if (base == nullptr) return 0;
  auto* accessible = new TQKAccessible(control, base, texts);
  const LRESULT result = LresultFromObject(__uuidof(IAccessible), wParam, accessible);
  // LresultFromObject holds its own reference, so dropping the creator's reference here leaves the
  // wrapper alive only as long as the client uses it.
  accessible->Release();
  return result;
}

LRESULT CALLBACK ControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                             UINT_PTR, DWORD_PTR data) {
  auto* texts = reinterpret_cast<TQKTextsRef*>(data);
  // Only the client-area request is answered. The object id sits in the low 32 bits of lParam and
  // is sign-extended to compare with OBJID_CLIENT, which is negative.
  if (message == WM_GETOBJECT && static_cast<LONG>(static_cast<DWORD>(lParam)) == OBJID_CLIENT) {
    const LRESULT result = AnswerGetObject(control, wParam, lParam, *texts);
    if (result != 0) return result;
  }
  // WM_NCDESTROY is the last message a window gets, so the subclass, the property and the heap
  // shared_ptr go here. Wrappers already handed out keep their own copy of the shared_ptr.
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(control, ControlProc, kSubclassId);
    RemovePropW(control, kTextsProperty);
    delete texts;
  }
  return DefSubclassProc(control, message, wParam, lParam);
}

// A control's texts lie in a window property as long as it is subclassed.
TQKAccessibleTexts& TextsOf(HWND control) {
  auto* texts = static_cast<TQKTextsRef*>(GetPropW(control, kTextsProperty));
  if (texts == nullptr) {
    // The shared_ptr lives on the heap because a window property and the subclass data each hold
    // only a pointer; ControlProc frees it at WM_NCDESTROY.
    texts = new TQKTextsRef(std::make_shared<TQKAccessibleTexts>());
    SetPropW(control, kTextsProperty, texts);
    // The subclass is installed once, together with the property, so later Set calls only change
    // the shared texts.
    SetWindowSubclass(control, ControlProc, kSubclassId, reinterpret_cast<DWORD_PTR>(texts));
  }
  return **texts;
}

}  // namespace

void SetAccessibleName(HWND control, const char* name) { TextsOf(control).name = name; }

void SetAccessibleDescription(HWND control, const char* description) {
  TextsOf(control).description = description;
}

void SetAccessibleRows(HWND list, TQKAccessibleRows rows) {
  TQKAccessibleTexts& texts = TextsOf(list);
  // Turns on the per-row answers; the moved-in functions are called again on each request, so they
  // always read the list's current data.
  texts.rows = true;
  texts.row = std::move(rows);
}

// Walks every top-level window of the calling thread and all of their descendants. Each control
// carrying the property gets name and description change events, so screen readers ask again and
// hear the new translation.
void AnnounceAccessibleTexts() {
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM) {
        EnumChildWindows(
            window,
            [](HWND control, LPARAM) {
              if (GetPropW(control, kTextsProperty) == nullptr) return TRUE;
              NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, control, OBJID_CLIENT, CHILDID_SELF);
              NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, control, OBJID_CLIENT, CHILDID_SELF);
              return TRUE;
            },
            0);
        return TRUE;
      },
      0);
}
