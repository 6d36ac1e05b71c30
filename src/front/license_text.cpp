/*
 * Assembles the about box's licence page from a table of short lines, each a catalog key of its
 * own so that translators can work line by line. The entries without text are the blank lines
 * between a heading and its paragraph.
 */
#include "front/license_text.h"

#include "i18n/gnugettext.h"

namespace {

// TRANSLATORS: the lines of the licence page of the about box. Each line is translated on
// its own; spread your translation of a paragraph over its lines in their order.
const char* const kLicenseLines[] = {
    GG_TEXT_NOOP("License Agreement"),
    "",
    GG_TEXT_NOOP("Sweepline is free software under the"),
    GG_TEXT_NOOP("MIT License that follows. Only its"),
    GG_TEXT_NOOP("English original is legally binding."),
    GG_TEXT_NOOP("Copyright (c) 2026 The Sweepline authors"),
    "",
    GG_TEXT_NOOP(". Disclaimer of Warranty"),
    "",
    GG_TEXT_NOOP("THE SOFTWARE IS PROVIDED \"AS IS\","),
    GG_TEXT_NOOP("WITHOUT WARRANTY OF ANY KIND, EXPRESS OR"),
    GG_TEXT_NOOP("IMPLIED, INCLUDING BUT NOT LIMITED TO"),
    GG_TEXT_NOOP("THE WARRANTIES OF MERCHANTABILITY,"),
    GG_TEXT_NOOP("FITNESS FOR A PARTICULAR PURPOSE AND"),
    GG_TEXT_NOOP("NONINFRINGEMENT. IN NO EVENT SHALL THE"),
    GG_TEXT_NOOP("AUTHORS OR COPYRIGHT HOLDERS BE LIABLE"),
    GG_TEXT_NOOP("FOR ANY CLAIM, DAMAGES OR OTHER"),
    GG_TEXT_NOOP("LIABILITY, WHETHER IN AN ACTION OF"),
    GG_TEXT_NOOP("CONTRACT, TORT OR OTHERWISE, ARISING"),
    GG_TEXT_NOOP("FROM, OUT OF OR IN CONNECTION WITH THE"),
    GG_TEXT_NOOP("SOFTWARE OR THE USE OR OTHER DEALINGS IN"),
    GG_TEXT_NOOP("THE SOFTWARE."),
    "",
    GG_TEXT_NOOP(". License"),
    "",
    GG_TEXT_NOOP("Permission is hereby granted, free of"),
    GG_TEXT_NOOP("charge, to any person obtaining a copy"),
    GG_TEXT_NOOP("of this software and associated"),
    GG_TEXT_NOOP("documentation files (the \"Software\"), to"),
    GG_TEXT_NOOP("deal in the Software without"),
    GG_TEXT_NOOP("restriction, including without"),
    GG_TEXT_NOOP("limitation the rights to use, copy,"),
    GG_TEXT_NOOP("modify, merge, publish, distribute,"),
    GG_TEXT_NOOP("sublicense, and/or sell copies of the"),
    GG_TEXT_NOOP("Software, and to permit persons to whom"),
    GG_TEXT_NOOP("the Software is furnished to do so,"),
    GG_TEXT_NOOP("subject to the following conditions:"),
    "",
    GG_TEXT_NOOP(". Restrictions on Use"),
    "",
    GG_TEXT_NOOP("The above copyright notice and this"),
    GG_TEXT_NOOP("permission notice shall be included in"),
    GG_TEXT_NOOP("all copies or substantial portions of"),
    GG_TEXT_NOOP("the Software."),
};

}  // namespace

std::string LicenseLines() {
  // Starting from the first line and putting a line feed before each later one places feeds only
  // between lines, with none leading or trailing.
  std::string text = kLicenseLines[0];
  // The count comes from the array's own size, so adding or removing a line in the table needs no
  // other change.
  for (size_t i = 1; i < sizeof kLicenseLines / sizeof kLicenseLines[0]; ++i)
    text += std::string("\n") + kLicenseLines[i];
  // With the table's 44 entries, the result holds 43 line feeds.
  return text;
}
