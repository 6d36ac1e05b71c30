#include "i18n/gnugettext.h"
#include "platform/place_names.h"

const char* TrashPlaceName() {
  return GG_TEXT_NOOP("Trash");
}

const char* SystemLogPlaceName() {
  return GG_TEXT_NOOP("System logs");
}
