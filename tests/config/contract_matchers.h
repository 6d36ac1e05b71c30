// Runs a statement and returns the text of the contract error it raised ("" when none).
#pragma once

#include <functional>
#include <regex>
#include <string>

#include "platform/contract_checks.h"

namespace sweepline::test {

inline std::string ContractErrorOf(const std::function<void()>& statement) {
  try {
    statement();
  } catch (const EAssertionFailed& e) {
    return e.what();
  }
  return "";
}

// Whether `text` is `message` raised in `unit`, as "message (unit, line N)".
inline bool IsContractError(const std::string& text, const std::string& message,
                            const std::string& unit) {
  const std::string prefix = message + " (" + unit + ", line ";
  return text.compare(0, prefix.size(), prefix) == 0 &&
         std::regex_match(text.substr(prefix.size()), std::regex("[0-9]+\\)"));
}

}  // namespace sweepline::test
