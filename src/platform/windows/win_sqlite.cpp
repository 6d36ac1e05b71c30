// The system's SQLite (winsqlite3.dll), loaded at run time from the system folder only, so that
// no copy beside the program or in the working folder is ever taken instead.
#include <windows.h>

#include "platform/sqlite.h"

namespace {

// The library's functions (the standard calling convention of Windows; the one variadic
// function is C's).
struct SqliteFunctions {
  // Each member starts null and is set only by ResolveAll. Calls go through a cast pointer, so
  // each member's type must match the library's export exactly.
  int(WINAPI* open_v2)(const char*, sqlite3**, int, const char*) = nullptr;
  int(WINAPI* close_v2)(sqlite3*) = nullptr;
  int(WINAPI* exec)(sqlite3*, const char*, sqlite3_callback, void*, char**) = nullptr;
  int(WINAPI* prepare_v2)(sqlite3*, const char*, int, sqlite3_stmt**, const char**) = nullptr;
  int(WINAPI* step)(sqlite3_stmt*) = nullptr;
  int(WINAPI* finalize)(sqlite3_stmt*) = nullptr;
  int(WINAPI* reset)(sqlite3_stmt*) = nullptr;
  int(WINAPI* bind_int64)(sqlite3_stmt*, int, sqlite3_int64) = nullptr;
  int(WINAPI* bind_text)(sqlite3_stmt*, int, const char*, int, sqlite3_destructor_type) = nullptr;
  sqlite3_int64(WINAPI* column_int64)(sqlite3_stmt*, int) = nullptr;
  const unsigned char*(WINAPI* column_text)(sqlite3_stmt*, int) = nullptr;
  int(WINAPI* column_bytes)(sqlite3_stmt*, int) = nullptr;
  int(WINAPI* changes)(sqlite3*) = nullptr;
  const char*(WINAPI* errmsg)(sqlite3*) = nullptr;
  int(WINAPI* extended_errcode)(sqlite3*) = nullptr;
  int(WINAPI* busy_timeout)(sqlite3*, int) = nullptr;
  void(WINAPI* free)(void*) = nullptr;
  // Declared __cdecl because a variadic function cannot use the standard calling convention.
  int(__cdecl* db_config)(sqlite3*, int, ...) = nullptr;
};

template <typename Function>
bool Resolve(HMODULE library, const char* name, Function& function) {
  // GetProcAddress gives a generic function pointer, or null when the name is missing. Passing it
  // through void* lets it be cast to the member's exact type.
  function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
  return function != nullptr;
}

bool ResolveAll(HMODULE library, SqliteFunctions& f) {
  // Stops at the first missing name, which can leave `f` partly filled; Loaded then discards the
  // whole set.
  return Resolve(library, "sqlite3_open_v2", f.open_v2) &&
         Resolve(library, "sqlite3_close_v2", f.close_v2) &&
         Resolve(library, "sqlite3_exec", f.exec) &&
         Resolve(library, "sqlite3_prepare_v2", f.prepare_v2) &&
         Resolve(library, "sqlite3_step", f.step) &&
         Resolve(library, "sqlite3_finalize", f.finalize) &&
         Resolve(library, "sqlite3_reset", f.reset) &&
         Resolve(library, "sqlite3_bind_int64", f.bind_int64) &&
         Resolve(library, "sqlite3_bind_text", f.bind_text) &&
         Resolve(library, "sqlite3_column_int64", f.column_int64) &&
         Resolve(library, "sqlite3_column_text", f.column_text) &&
         Resolve(library, "sqlite3_column_bytes", f.column_bytes) &&
         Resolve(library, "sqlite3_changes", f.changes) &&
         Resolve(library, "sqlite3_errmsg", f.errmsg) &&
         Resolve(library, "sqlite3_extended_errcode", f.extended_errcode) &&
         Resolve(library, "sqlite3_busy_timeout", f.busy_timeout) &&
         Resolve(library, "sqlite3_free", f.free) &&
         Resolve(library, "sqlite3_db_config", f.db_config);
}

// Loaded once, at the first use, and kept until the process ends; null when the library or
// one of its functions is missing.
const SqliteFunctions* Loaded() {
  static const SqliteFunctions* const loaded = []() -> const SqliteFunctions* {
    // A function-local static is initialized once even when several threads call at the same
    // moment, so the library is loaded a single time.
    const HMODULE library =
        LoadLibraryExW(L"winsqlite3.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (library == nullptr) return nullptr;
    // Static, so that the returned pointer outlives the lambda.
    static SqliteFunctions functions;
    if (ResolveAll(library, functions)) return &functions;
    // When any function is missing, the library is released and every wrapper below answers with
    // its fallback value.
    FreeLibrary(library);
    return nullptr;
  }();
  return loaded;
}

// Calls the library's `function` with `arguments`, or answers `missing` without it.
template <typename Function, typename Result, typename... Arguments>
Result Call(Function SqliteFunctions::*function, Result missing, Arguments... arguments) {
  const SqliteFunctions* f = Loaded();
  return f ? (f->*function)(arguments...) : missing;
}

}  // namespace

// True only when winsqlite3.dll loaded and every function resolved; callers can check this before
// opening a database.
bool SqliteAvailable() { return Loaded() != nullptr; }

int sqlite3_open_v2(const char* filename, sqlite3** db, int flags, const char* vfs) {
  // The output handle is cleared first, so without the library the caller gets a null database
  // together with SQLITE_MISUSE.
  if (db) *db = nullptr;
  return Call(&SqliteFunctions::open_v2, SQLITE_MISUSE, filename, db, flags, vfs);
}

// Without the library there is nothing to close, so the fallback is SQLITE_OK; sqlite3_finalize
// answers the same way.
int sqlite3_close_v2(sqlite3* db) { return Call(&SqliteFunctions::close_v2, SQLITE_OK, db); }

int sqlite3_exec(sqlite3* db, const char* sql, sqlite3_callback callback, void* argument,
                 char** error) {
  // The message pointer is cleared first, so a caller never reads an unset pointer when the
  // library is missing.
  if (error) *error = nullptr;
  return Call(&SqliteFunctions::exec, SQLITE_MISUSE, db, sql, callback, argument, error);
}

int sqlite3_prepare_v2(sqlite3* db, const char* sql, int bytes, sqlite3_stmt** statement,
                       const char** tail) {
  // Cleared first, as in sqlite3_open_v2, so a failed prepare leaves no unset statement.
  if (statement) *statement = nullptr;
  return Call(&SqliteFunctions::prepare_v2, SQLITE_MISUSE, db, sql, bytes, statement, tail);
}

int sqlite3_step(sqlite3_stmt* statement) {
  return Call(&SqliteFunctions::step, SQLITE_MISUSE, statement);
}

int sqlite3_finalize(sqlite3_stmt* statement) {
  return Call(&SqliteFunctions::finalize, SQLITE_OK, statement);
}

int sqlite3_reset(sqlite3_stmt* statement) {
  return Call(&SqliteFunctions::reset, SQLITE_MISUSE, statement);
}

int sqlite3_bind_int64(sqlite3_stmt* statement, int index, sqlite3_int64 value) {
  return Call(&SqliteFunctions::bind_int64, SQLITE_MISUSE, statement, index, value);
}

int sqlite3_bind_text(sqlite3_stmt* statement, int index, const char* text, int bytes,
                      sqlite3_destructor_type destructor) {
  return Call(&SqliteFunctions::bind_text, SQLITE_MISUSE, statement, index, text, bytes,
              destructor);
}

sqlite3_int64 sqlite3_column_int64(sqlite3_stmt* statement, int column) {
  // Without the library, the column readers answer 0, a null pointer or 0 bytes.
  return Call(&SqliteFunctions::column_int64, sqlite3_int64{0}, statement, column);
}

const unsigned char* sqlite3_column_text(sqlite3_stmt* statement, int column) {
  return Call(&SqliteFunctions::column_text, static_cast<const unsigned char*>(nullptr),
              statement, column);
}

int sqlite3_column_bytes(sqlite3_stmt* statement, int column) {
  return Call(&SqliteFunctions::column_bytes, 0, statement, column);
}

int sqlite3_changes(sqlite3* db) { return Call(&SqliteFunctions::changes, 0, db); }

const char* sqlite3_errmsg(sqlite3* db) {
  // Gives fixed text instead of a fallback code, so error reports still name the cause.
  return Call(&SqliteFunctions::errmsg, "winsqlite3.dll is not loaded", db);
}

int sqlite3_extended_errcode(sqlite3* db) {
  return Call(&SqliteFunctions::extended_errcode, SQLITE_MISUSE, db);
}

int sqlite3_busy_timeout(sqlite3* db, int milliseconds) {
  return Call(&SqliteFunctions::busy_timeout, SQLITE_MISUSE, db, milliseconds);
}

void sqlite3_free(void* memory) {
  // Does nothing without the library; memory from the library can only exist once it has loaded.
  if (const SqliteFunctions* f = Loaded()) f->free(memory);
}

// Takes the usual int value and int pointer and forwards them to the variadic db_config.
int sqlite3_db_config(sqlite3* db, int option, int value, int* state) {
  return Call(&SqliteFunctions::db_config, SQLITE_MISUSE, db, option, value, state);
}
