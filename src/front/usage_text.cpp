/*
 * Recognises a request for the usage and builds the usage text. The synopsis and each argument's
 * meaning are translated when UsageText is called.
 */
#include "front/usage_text.h"

#include <algorithm>

#include "i18n/fill_format.h"
#include "i18n/gnugettext.h"

bool AsksForUsage(const std::vector<std::string>& arguments) {
  return std::any_of(arguments.begin(), arguments.end(), [](const std::string& argument) {
    return argument == "--help" || argument == "-h" || argument == "/?";
  });
}

std::string UsageText() {
  std::string text =
      FillFormat(TranslateText("Usage: %s [/f FILE] [/autorun]"), {"sweepline"}) + "\n";
  const struct {
    std::string argument;
    const char* meaning;
  } arguments[] = {
      {"/f FILE", GG_TEXT_NOOP("read the settings from FILE and save them there")},
      {"/autorun", GG_TEXT_NOOP("run one cleaning unattended, then exit")},
      {"--help", GG_TEXT_NOOP("show this text and exit")}};
  // Each argument is padded to 11 columns, so "/f FILE" (7 characters) gets 4 spaces and the
  // meanings line up. The meanings are only marked with GG_TEXT_NOOP above and are translated
  // here.
  for (const auto& argument : arguments)
    text += "  " + argument.argument + std::string(11 - argument.argument.size(), ' ') +
            TranslateText(argument.meaning) + "\n";
  return text;
}
