// Stand-ins for the administrator helper: shell scripts that speak its protocol
// (front/admin_protocol.h), for the tests of the programs that start it. Header only, as only
// the test areas that link the front layer use it.
#pragma once

#include <string>
#include <vector>

#include "engine/qk_types.h"
#include "front/admin_protocol.h"
#include "support/config_cli_run.h"
#include "support/sandbox.h"

namespace sweepline::test {

// A stand-in helper: the shell script `body`, which finds the folder for its own files in
// $FOLDER (writes "$FOLDER/received" to show what it was sent).
class StandIn {
 public:
  explicit StandIn(const std::string& body) : folder_(MakeFixtureDir("stand-in")) {
    WriteFile(folder_ + "/helper", "FOLDER=" + folder_ + "\n" + body);
  }
  std::vector<std::string> Command() const { return {"/bin/sh", folder_ + "/helper"}; }
  std::string Received() const { return ReadWholeText(folder_ + "/received"); }
  const std::string& Folder() const { return folder_; }

 private:
  std::string folder_;
};

// One record a stand-in finds.
struct StandInRecord {
  std::string path;
  uint8_t group = grSearchMasks;
};

// The script line that prints `line` (an event line, with its line feed).
inline std::string EchoLine(std::string line) {
  line.pop_back();
  return "echo '" + line + "'\n";
}

// The script lines that print the helper's answers to a search: `records` as records 0, 1, ...
inline std::string SearchAnswersInGroups(const std::vector<StandInRecord>& records) {
  std::string script = "read search\n" + EchoLine(AdminReadyLine());
  for (size_t i = 0; i < records.size(); ++i)
    script += EchoLine(
        AdminRecordLine(static_cast<int>(i), records[i].path, 4, kKindFile, records[i].group));
  return script + EchoLine(AdminSearchedLine(false, {}));
}
// The same, each path a record of the file-mask sweep.
inline std::string SearchAnswers(const std::vector<std::string>& paths) {
  std::vector<StandInRecord> records;
  for (const std::string& path : paths) records.push_back({path});
  return SearchAnswersInGroups(records);
}

}  // namespace sweepline::test
