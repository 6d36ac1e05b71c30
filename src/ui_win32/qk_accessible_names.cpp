/*
 * Gives screen-reader names to the controls listed by identifier in kNames. Each name is an
 * untranslated catalog key; GG_TEXT_NOOP marks it for extraction without translating it, and it is
 * translated when a reader asks. NameAccessibleControls can run over any window: identifiers the
 * window lacks are skipped, so one table serves every dialog.
 */
#include "ui_win32/qk_accessible_names.h"

#include <utility>

#include "i18n/gnugettext.h"
#include "ui_win32/qk_accessible.h"
#include "ui_win32/qk_dialog_ids.h"

namespace {

// Control identifiers are unique across the windows (resource_ids.h).
const std::pair<int, const char*> kNames[] = {
    {lvDrives, GG_TEXT_NOOP("Drives to clean")},
    {PageControlMain, GG_TEXT_NOOP("About")},
    {LabelWeb, GG_TEXT_NOOP("Web site:")},
    {LabelSupportEmail, GG_TEXT_NOOP("Support:")},
    {reComment, GG_TEXT_NOOP("License")},
    {lvGroups, GG_TEXT_NOOP("Groups")},
    {cbGroupFilter, GG_TEXT_NOOP("Show group")},
    {edNameFilter, GG_TEXT_NOOP("Filter by name")},
    {lvSelectFiles, GG_TEXT_NOOP("Found files")},
    {lvDeletedFiles, GG_TEXT_NOOP("Deleted files")},
    {pgcOptions, GG_TEXT_NOOP("Options")},
    {clbBrowsers, GG_TEXT_NOOP("Browsers")},
    {lbFileSearchMasks, GG_TEXT_NOOP("File search masks (wildcards)")},
    {lbFileExceptions, GG_TEXT_NOOP("File exceptions (wildcards)")},
    {lbDirectoryExceptions, GG_TEXT_NOOP("Directory exceptions (wildcards)")},
    {btnAddFileSearchMask, GG_TEXT_NOOP("Add file search mask")},
    {btnRemoveFileSearchMask, GG_TEXT_NOOP("Remove file search mask")},
    {btnAddFileExceptions, GG_TEXT_NOOP("Add file exception")},
    {btnRemoveFileExceptions, GG_TEXT_NOOP("Remove file exception")},
    {btnAddDirectoryExceptions, GG_TEXT_NOOP("Add directory exception")},
    {btnRemoveDirectoryExceptions, GG_TEXT_NOOP("Remove directory exception")}};

}  // namespace

void NameAccessibleControls(HWND window) {
  for (const auto& [id, name] : kNames) {
    HWND control = GetDlgItem(window, id);
    // GetDlgItem returns null for an identifier this window does not have.
    if (control != nullptr) SetAccessibleName(control, name);
  }
}
