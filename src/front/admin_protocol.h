// The administrator helper's protocol: one JSON object per line in each direction, over the
// helper's standard input and output (docs/admin-helper.md). Linux only.
//
// The caller sends commands: "search" with settings, "delete" with record numbers, "cancel".
// The helper sends events: "ready", "folder", "record", "searched", "result", "deleted" and
// "error". Paths travel as the hexadecimal digits of their bytes: file names need not be
// UTF-8, and JSON text must be.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/qk_config.h"

// The longest line either side accepts, its line feed not counted.
constexpr size_t kAdminMaxLine = 1 << 20;

// A line that breaks the protocol; `text` says how.
struct AdminProtocolError {
  std::string text;
};

// A command of the caller, as the helper reads it.
struct AdminCommand {
  enum Kind { Search, Delete, Cancel } kind = Cancel;
  // Search: the settings the caller may choose, over the helper's own factory settings.
  TQKRecordConfig settings;
  // Delete: the numbers of the records, each once.
  std::vector<int> records;
};

// Reads one command. `machine` gives the helper's own settings: the drives of the mount table
// and the factory values. Throws AdminProtocolError for anything but a well-formed command:
// unknown or missing fields, a drive that is not one of `machine`'s, a value of the wrong
// type or out of range, a record number given twice. Masks are only checked by compiling
// them (the search does).
AdminCommand ParseAdminCommand(std::string_view line, const TQKRecordConfig& machine);

// The command lines of the caller.
std::string AdminSearchLine(const TQKRecordConfig& settings);
std::string AdminDeleteLine(const std::vector<int>& records);
std::string AdminCancelLine();

// An event of the helper, as the caller reads it.
struct AdminEvent {
  enum Kind { Ready, Folder, Record, Searched, Result, Deleted, Error } kind = Error;
  std::string path;       // Folder, Record
  std::string message;    // Error
  int number = -1;        // Record, Result
  int64_t size = 0;       // Record
  uint8_t recordKind = 0; // Record
  uint8_t group = 0;      // Record
  bool deleted = false;   // Result
  uint8_t reason = 0;     // Result: a TQKNotDeletedReason when not deleted
  bool cancelled = false; // Searched, Deleted
  std::vector<std::string> notSearched;  // Searched
};

// Reads one event; throws AdminProtocolError for a line that is none.
AdminEvent ParseAdminEvent(std::string_view line);

// The event lines of the helper.
std::string AdminReadyLine();
std::string AdminFolderLine(std::string_view path);
std::string AdminRecordLine(int number, std::string_view path, int64_t size, uint8_t kind,
                            uint8_t group);
std::string AdminSearchedLine(bool cancelled, const std::vector<std::string>& notSearched);
std::string AdminResultLine(int number, bool deleted, uint8_t reason);
std::string AdminDeletedLine(bool cancelled);
std::string AdminErrorLine(std::string_view message);
