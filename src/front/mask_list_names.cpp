/*
 * Holds a fixed table of the accessible names for the options' three mask lists and their buttons.
 */
#include "front/mask_list_names.h"

#include "i18n/gnugettext.h"

// Indexed as [list][control]: [1][2] is the Remove button of the file exceptions list.
const char* const kMaskListNames[3][3] = {
    {GG_TEXT_NOOP("File search masks (wildcards)"), GG_TEXT_NOOP("Add file search mask"),
     GG_TEXT_NOOP("Remove file search mask")},
    {GG_TEXT_NOOP("File exceptions (wildcards)"), GG_TEXT_NOOP("Add file exception"),
     GG_TEXT_NOOP("Remove file exception")},
    {GG_TEXT_NOOP("Directory exceptions (wildcards)"), GG_TEXT_NOOP("Add directory exception"),
     GG_TEXT_NOOP("Remove directory exception")}};
