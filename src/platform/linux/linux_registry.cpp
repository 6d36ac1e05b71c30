/*
 * Reports every machine key as absent, whatever the arguments.
 */
#include "platform/registry.h"

bool MachineKeyPresent(const std::string&, bool) { return false; }
