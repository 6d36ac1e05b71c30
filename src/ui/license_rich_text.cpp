/*
 * Converts the licence lines into a QString for the about box.
 */
#include "ui/license_rich_text.h"

#include "front/license_text.h"

QString LicenseText() {
  return QString::fromStdString(LicenseLines());
}
