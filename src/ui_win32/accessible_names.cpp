/*
 * Gives controls their accessible names by dialog identifier. For each window, every identifier of
 * the fixed table and of the three mask lists is looked up, and each control found is named
 * through SetAccessibleName. Identifiers the window lacks are skipped, so one call serves every
 * window.
 */
#include "ui_win32/accessible_names.h"

#include <utility>

#include "front/mask_list_names.h"
#include "i18n/gnugettext.h"
#include "ui_win32/accessible.h"
#include "ui_win32/dialog_ids.h"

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
    {clbBrowsers, GG_TEXT_NOOP("Browsers")}};

// The controls of each mask list, in the order of kMaskListNames.
const int kMaskControls[3][3] = {
    {lbFileSearchMasks, btnAddFileSearchMask, btnRemoveFileSearchMask},
    {lbFileExceptions, btnAddFileExceptions, btnRemoveFileExceptions},
    {lbDirectoryExceptions, btnAddDirectoryExceptions, btnRemoveDirectoryExceptions}};

void Name(HWND window, int id, const char* name) {
  HWND control = GetDlgItem(window, id);
  if (control != nullptr) SetAccessibleName(control, name);
}

}  // namespace

void NameAccessibleControls(HWND window) {
  for (const auto& [id, name] : kNames) Name(window, id, name);
  // Each mask list's list box and its Add and Remove buttons take the matching entry of
  // kMaskListNames, which is read as three rows of three.
  for (int list = 0; list < 3; ++list)
    for (int control = 0; control < 3; ++control)
      Name(window, kMaskControls[list][control], kMaskListNames[list][control]);
}
