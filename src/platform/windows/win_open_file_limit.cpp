/*
 * Raising the open file limit does nothing on Windows.
 */
#include "platform/open_file_limit.h"

void RaiseOpenFileLimit() {}
