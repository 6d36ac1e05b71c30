// Starting desktop helpers without waiting for them.
#pragma once

#include <string>
#include <vector>

// Runs `commands` (each a program name, looked up in PATH, and its arguments) one after the
// other in a detached process, until one exits with status 0; commands whose program isn't
// found are skipped. Returns at once, having waited only for a short-lived intermediate
// process; the helpers' outcome is never reported. Safe in a program with many threads: the
// child processes only fork, exec, wait and exit.
void SpawnDetachedChain(const std::vector<std::vector<std::string>>& commands);
