// A list of texts, such as the masks of a setting. At the bottom, so that every layer may use it.
#pragma once

#include <string>
#include <vector>

using TStringList = std::vector<std::string>;
