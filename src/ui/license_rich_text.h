// The licence text of the about box as Qt text (see front/license_text.h).
#pragma once

#include <QString>

QString LicenseText();
