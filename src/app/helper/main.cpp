// sweepline-helper: the administrator's part of a cleaning run, started through pkexec by the
// window program or sweepline-cli (docs/admin-helper.md). It judges its caller before it
// reads anything, then serves one session over its standard input and output.
#include <cstdlib>
#include <iostream>

#include "config/qk_config.h"
#include "front/admin_protocol.h"
#include "front/admin_session.h"
#include "platform/helper_caller.h"
#include "platform/open_file_limit.h"

int main() {
  const HelperCaller caller = CheckHelperCaller();
  if (!caller.refusal.empty()) {
    std::cout << AdminErrorLine(caller.refusal) << std::flush;
    std::cerr << "sweepline-helper: " << caller.refusal << "\n";
    return 1;
  }
  UseRootEnvironment();
  RaiseOpenFileLimit();
  IgnoreBrokenPipes();
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  // The factory settings and the machine's drives; no configuration file is read.
  const TQKConfig machine("");
  AdminSession session(std::cin, std::cout, machine);
  const int status = session.Run();
  std::cout.flush();
  // The thread reading the input may still wait for a line nobody will send.
  std::_Exit(status);
}
