/*
 * Encodes and decodes the helper's line protocol with nlohmann::json. Each builder dumps one
 * compact object plus a line feed. Each parser reads one line, checks that the object has exactly
 * the expected fields with values of the right type and range, and throws AdminProtocolError
 * through Refuse at the first mismatch. Commands are checked against the helper's own machine
 * settings, so a caller can only tick drives the helper knows and set the listed fields;
 * everything else keeps the machine's values. Paths travel as lowercase hex of their bytes,
 * written by Hex and read back by Unhex.
 */
#include "front/admin_protocol.h"

#include <algorithm>
#include <initializer_list>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/qk_types.h"

using Json = nlohmann::json;

namespace {

// Being [[noreturn]] lets callers such as MethodOf and Unhex's digit lambda end without a return
// after Refuse.
[[noreturn]] void Refuse(const std::string& text) { throw AdminProtocolError{text}; }

// The object `value` with exactly the fields `names`.
const Json& Fields(const Json& value, std::initializer_list<const char*> names,
                   const char* what) {
  if (!value.is_object()) Refuse(std::string(what) + " is no object");
  for (const char* name : names)
    if (!value.contains(name)) Refuse(std::string(what) + " lacks \"" + name + "\"");
  // Both directions are checked: each name in `names` must be present, and no other key may
  // appear. A field added on one side alone therefore fails here.
  for (auto field = value.begin(); field != value.end(); ++field)
    if (std::find_if(names.begin(), names.end(), [&](const char* name) {
          return field.key() == name;
        }) == names.end())
      Refuse(std::string(what) + " has an unknown field \"" + field.key() + "\"");
  return value;
}

std::string TextOf(const Json& value, const char* what) {
  if (!value.is_string()) Refuse(std::string(what) + " is no text");
  return value.get<std::string>();
}

TStringList TextsOf(const Json& value, const char* what) {
  if (!value.is_array()) Refuse(std::string(what) + " is no list");
  TStringList texts;
  // Each entry must itself be text. The first entry that is not fails the whole list, reported
  // under the list's name.
  for (const Json& entry : value) texts.push_back(TextOf(entry, what));
  return texts;
}

// A whole number from `low` to `high`.
int64_t NumberOf(const Json& value, int64_t low, int64_t high, const char* what) {
  if (!value.is_number_integer()) Refuse(std::string(what) + " is no whole number");
  const int64_t number = value.get<int64_t>();
  // get<int64_t> may turn a huge unsigned value negative, so any unsigned value above INT64_MAX is
  // refused before the range test.
  if (value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(INT64_MAX))
    Refuse(std::string(what) + " is out of range");
  if (number < low || number > high) Refuse(std::string(what) + " is out of range");
  return number;
}

bool FlagOf(const Json& value, const char* what) {
  if (!value.is_boolean()) Refuse(std::string(what) + " is neither true nor false");
  return value.get<bool>();
}

// The delete methods by their names in the protocol.
constexpr std::pair<const char*, TQKDeleteMode> kMethods[] = {
    {"remove", dmRemove}, {"trash", dmMoveToRecycleBin}, {"shred", dmShred}};

TQKDeleteMode MethodOf(const Json& value) {
  const std::string name = TextOf(value, "deleteMode");
  // An unknown name is refused rather than mapped to a default, so both sides must agree on the
  // three names in kMethods.
  for (const auto& [key, mode] : kMethods)
    if (name == key) return mode;
  Refuse("deleteMode is none of remove, trash, shred");
}

const char* MethodName(TQKDeleteMode mode) {
  for (const auto& [key, method] : kMethods)
    if (method == mode) return key;
  // A mode without a protocol name is sent as "remove".
  return "remove";
}

// Ticks the drives named in `value`; each must be a drive of the machine, named once.
void TickDrives(const Json& value, TQKRecordDrives& drives) {
  // Every drive starts unticked, so a drive that is not named stays off whatever `machine` held,
  // and an empty list ticks none.
  for (TQKDriveEntry& drive : drives.Entries) drive.Ticked = 0;
  for (const std::string& root : TextsOf(value, "drives")) {
    auto drive = std::find_if(drives.Entries.begin(), drives.Entries.end(),
                              [&](const TQKDriveEntry& d) { return d.Letter == root; });
    if (drive == drives.Entries.end()) Refuse("drives: " + root + " is no drive of this machine");
    if (drive->Ticked) Refuse("drives: " + root + " is named twice");
    drive->Ticked = 1;
  }
}

// The system sweeps the helper runs: the per-user ones (browsers, recent documents, trash)
// are the caller's own and stay off.
void ApplySweeps(const Json& value, TQKAdditionalOptions& sweeps) {
  // These are exactly the four keys that AdminSearchLine writes; a caller that sends more or fewer
  // is refused.
  Fields(value, {"FileSearchMasks", "TemporaryDirectory", "OldUpdateFiles", "SystemLog"}, "sweeps");
  sweeps.FileSearchMasks = FlagOf(value["FileSearchMasks"], "FileSearchMasks");
  sweeps.TemporaryDirectory = FlagOf(value["TemporaryDirectory"], "TemporaryDirectory");
  sweeps.OldUpdateFiles = FlagOf(value["OldUpdateFiles"], "OldUpdateFiles");
  sweeps.SystemLog = FlagOf(value["SystemLog"], "SystemLog");
  sweeps.RecentDocuments = sweeps.RecycleBin = 0;
}

TQKRecordConfig SettingsOf(const Json& value, const TQKRecordConfig& machine) {
  Fields(value, {"drives", "fileSearchMasks", "fileExceptions", "directoryExceptions",
                 "deleteMode", "sweeps", "temporaryMinimumAge"},
         "settings");
  // Starts from the machine's settings, so every field the line does not carry keeps the helper's
  // own value. Missing drives are cleared and browsers switched off below.
  TQKRecordConfig settings = machine;
  TickDrives(value["drives"], settings.Drives);
  settings.Drives.Missing.clear();
  settings.FileSearchMasks = TextsOf(value["fileSearchMasks"], "fileSearchMasks");
  settings.Exceptions.FileMasks = TextsOf(value["fileExceptions"], "fileExceptions");
  settings.Exceptions.DirectoryMasks = TextsOf(value["directoryExceptions"], "directoryExceptions");
  settings.DeleteFiles.Mode = MethodOf(value["deleteMode"]);
  settings.DeleteFiles.ConformationDialog = 1;  // nothing is ticked until the caller says so
  ApplySweeps(value["sweeps"], settings.AdditionalOptions);
  settings.AdditionalOptions.TemporaryMinimumAge = static_cast<uint32_t>(
      NumberOf(value["temporaryMinimumAge"], 0, 24 * 365 * 100, "temporaryMinimumAge"));
  settings.Browsers = TQKBrowserFlags{};
  settings.Browsers.Options = TQKBrowserOptions{0, 0, 0};
  return settings;
}

std::vector<int> RecordNumbersOf(const Json& value) {
  if (!value.is_array()) Refuse("records is no list");
  std::vector<int> numbers;
  std::set<int> seen;
  for (const Json& entry : value) {
    // The range 0 to INT32_MAX keeps the cast to int exact. The set catches a repeat such as [4,
    // 9, 4] at the second 4, while the list keeps the caller's order.
    const int number = static_cast<int>(NumberOf(entry, 0, INT32_MAX, "a record number"));
    if (!seen.insert(number).second) Refuse("record " + std::to_string(number) + " is named twice");
    numbers.push_back(number);
  }
  return numbers;
}

Json ParseLine(std::string_view line) {
  // The length is checked before parsing, against the same limit the reading sides apply.
  if (line.size() > kAdminMaxLine) Refuse("the line is too long");
  try {
    return Json::parse(line.begin(), line.end());
  } catch (const Json::exception&) {
    // Any nlohmann parse error, including text left after the object, becomes a protocol error.
    Refuse("the line is no JSON text");
  }
}

std::string Hex(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    // Two lowercase digits per byte, high half first: byte 255 gives "ff", and byte 10 gives "0a".
    hex.push_back(kDigits[c >> 4]);
    hex.push_back(kDigits[c & 15]);
  }
  return hex;
}

std::string Unhex(const Json& value, const char* what) {
  const std::string hex = TextOf(value, what);
  // An odd count can't make whole bytes, so "abc" is refused before any digit is read.
  if (hex.size() % 2) Refuse(std::string(what) + " is no even run of hexadecimal digits");
  auto digit = [&](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // Only lowercase digits are accepted, matching what Hex writes: "4A" is refused, while "4a"
    // gives byte 74.
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    Refuse(std::string(what) + " holds a character that is no hexadecimal digit");
  };
  std::string bytes;
  for (size_t i = 0; i < hex.size(); i += 2)
    bytes.push_back(static_cast<char>(digit(hex[i]) << 4 | digit(hex[i + 1])));
  return bytes;
}

// dump() without an indent writes one line and escapes any line feed inside strings, which keeps
// one object per line.
std::string Line(const Json& value) { return value.dump() + "\n"; }

}  // namespace

AdminCommand ParseAdminCommand(std::string_view line, const TQKRecordConfig& machine) {
  const Json value = ParseLine(line);
  // The command name is read before Fields, so an unknown command is reported by name rather than
  // as a field mismatch.
  if (!value.is_object() || !value.contains("command")) Refuse("the line holds no command");
  const std::string name = TextOf(value["command"], "command");
  AdminCommand command;
  if (name == "search") {
    Fields(value, {"command", "settings"}, "search");
    command.kind = AdminCommand::Search;
    command.settings = SettingsOf(value["settings"], machine);
  } else if (name == "delete") {
    Fields(value, {"command", "records"}, "delete");
    command.kind = AdminCommand::Delete;
    command.records = RecordNumbersOf(value["records"]);
  } else if (name == "cancel") {
    Fields(value, {"command"}, "cancel");
    command.kind = AdminCommand::Cancel;
  } else {
    Refuse("unknown command \"" + name + "\"");
  }
  return command;
}

std::string AdminSearchLine(const TQKRecordConfig& s) {
  Json drives = Json::array();
  for (const TQKDriveEntry& drive : s.Drives.Entries)
    if (drive.Ticked) drives.push_back(drive.Letter);
  const TQKAdditionalOptions& sweeps = s.AdditionalOptions;
  // The keys must match SettingsOf and ApplySweeps exactly, because the helper refuses missing or
  // extra fields.
  Json settings = {
      {"drives", drives},
      {"fileSearchMasks", s.FileSearchMasks},
      {"fileExceptions", s.Exceptions.FileMasks},
      {"directoryExceptions", s.Exceptions.DirectoryMasks},
      {"deleteMode", MethodName(s.DeleteFiles.Mode)},
      {"sweeps",
       {{"FileSearchMasks", sweeps.FileSearchMasks != 0},
        {"TemporaryDirectory", sweeps.TemporaryDirectory != 0},
        {"OldUpdateFiles", sweeps.OldUpdateFiles != 0},
        {"SystemLog", sweeps.SystemLog != 0}}},
      {"temporaryMinimumAge", sweeps.TemporaryMinimumAge}};
  return Line({{"command", "search"}, {"settings", settings}});
}

std::string AdminDeleteLine(const std::vector<int>& records) {
  return Line({{"command", "delete"}, {"records", records}});
}

std::string AdminCancelLine() { return Line({{"command", "cancel"}}); }

AdminEvent ParseAdminEvent(std::string_view line) {
  const Json value = ParseLine(line);
  if (!value.is_object() || !value.contains("event")) Refuse("the line holds no event");
  const std::string name = TextOf(value["event"], "event");
  AdminEvent event;
  if (name == "ready") {
    Fields(value, {"event"}, "ready");
    event.kind = AdminEvent::Ready;
  } else if (name == "folder") {
    Fields(value, {"event", "path"}, "folder");
    event.kind = AdminEvent::Folder;
    event.path = Unhex(value["path"], "path");
  } else if (name == "record") {
    // Each event kind is checked against its own exact field set. Record numbers stay within int,
    // kind is 0 or 1, and group stays below kGroupCount.
    Fields(value, {"event", "number", "path", "size", "kind", "group"}, "record");
    event.kind = AdminEvent::Record;
    event.number = static_cast<int>(NumberOf(value["number"], 0, INT32_MAX, "number"));
    event.path = Unhex(value["path"], "path");
    event.size = NumberOf(value["size"], 0, INT64_MAX, "size");
    event.recordKind = static_cast<uint8_t>(NumberOf(value["kind"], 0, 1, "kind"));
    event.group = static_cast<uint8_t>(NumberOf(value["group"], 0, kGroupCount - 1, "group"));
  } else if (name == "searched") {
    Fields(value, {"event", "cancelled", "notSearched"}, "searched");
    event.kind = AdminEvent::Searched;
    event.cancelled = FlagOf(value["cancelled"], "cancelled");
    // Checked by hand because TextsOf would not unhex; each folder is decoded one by one.
    if (!value["notSearched"].is_array()) Refuse("notSearched is no list");
    for (const Json& folder : value["notSearched"])
      event.notSearched.push_back(Unhex(folder, "notSearched"));
  } else if (name == "result") {
    Fields(value, {"event", "number", "deleted", "reason"}, "result");
    event.kind = AdminEvent::Result;
    event.number = static_cast<int>(NumberOf(value["number"], 0, INT32_MAX, "number"));
    event.deleted = FlagOf(value["deleted"], "deleted");
    // reason is only range-checked to a byte. AdminPart ignores it when deleted is true.
    event.reason = static_cast<uint8_t>(NumberOf(value["reason"], 0, 255, "reason"));
  } else if (name == "deleted") {
    Fields(value, {"event", "cancelled"}, "deleted");
    event.kind = AdminEvent::Deleted;
    event.cancelled = FlagOf(value["cancelled"], "cancelled");
  } else if (name == "error") {
    Fields(value, {"event", "message"}, "error");
    event.kind = AdminEvent::Error;
    event.message = TextOf(value["message"], "message");
  } else {
    Refuse("unknown event \"" + name + "\"");
  }
  return event;
}

std::string AdminReadyLine() { return Line({{"event", "ready"}}); }

std::string AdminFolderLine(std::string_view path) {
  return Line({{"event", "folder"}, {"path", Hex(path)}});
}

std::string AdminRecordLine(int number, std::string_view path, int64_t size, uint8_t kind,
                            uint8_t group) {
  return Line({{"event", "record"}, {"number", number}, {"path", Hex(path)}, {"size", size},
               {"kind", kind}, {"group", group}});
}

std::string AdminSearchedLine(bool cancelled, const std::vector<std::string>& notSearched) {
  Json folders = Json::array();
  for (const std::string& folder : notSearched) folders.push_back(Hex(folder));
  return Line({{"event", "searched"}, {"cancelled", cancelled}, {"notSearched", folders}});
}

std::string AdminResultLine(int number, bool deleted, uint8_t reason) {
  return Line({{"event", "result"}, {"number", number}, {"deleted", deleted}, {"reason", reason}});
}

std::string AdminDeletedLine(bool cancelled) {
  return Line({{"event", "deleted"}, {"cancelled", cancelled}});
}

std::string AdminErrorLine(std::string_view message) {
  // The message may quote what the caller sent: only valid UTF-8 reaches the JSON text.
  const Json value = {{"event", "error"}, {"message", message}};
  // An indent of -1 keeps the output on one line, and error_handler_t::replace swaps invalid UTF-8
  // bytes for U+FFFD instead of throwing from dump.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}
