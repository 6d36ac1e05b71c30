// The window program's usage, for "--help" on the command line: both window programs answer
// it with the same text instead of refusing the argument.
#pragma once

#include <string>
#include <vector>

// Whether `arguments` (the program's own path not among them) ask for the usage: "--help",
// "-h" or "/?" anywhere among them.
bool AsksForUsage(const std::vector<std::string>& arguments);

// The usage in the current language: a line with the synopsis, then a line for each
// argument, each line ended by a line feed.
std::string UsageText();
