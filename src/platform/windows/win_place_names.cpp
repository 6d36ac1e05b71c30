#include "i18n/gnugettext.h"
#include "platform/place_names.h"

const char* TrashPlaceName() { return GG_TEXT_NOOP("Recycle Bin"); }

const char* SystemLogPlaceName() { return GG_TEXT_NOOP("System log"); }
