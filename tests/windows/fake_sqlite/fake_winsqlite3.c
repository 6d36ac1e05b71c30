/* A stand-in for the system's winsqlite3.dll, for the tests under wine (which has none): it
   exports the functions the program loads and answers every open with "busy", so a test sees
   that a call went through it. Built without sqlite3_db_config (LEAVE_ONE_OUT) it lacks one of
   them, which must make the program do without SQLite. */
#include <stdarg.h>

#define EXPORT __declspec(dllexport)
#define SQLITE_OK 0
#define SQLITE_BUSY 5
#define SQLITE_MISUSE 21

typedef long long sqlite3_int64;

EXPORT int sqlite3_open_v2(const char* name, void** db, int flags, const char* vfs) {
  (void)name, (void)flags, (void)vfs;
  *db = 0;
  return SQLITE_BUSY;
}
EXPORT int sqlite3_close_v2(void* db) { (void)db; return SQLITE_OK; }
EXPORT int sqlite3_exec(void* db, const char* sql, void* callback, void* argument, char** error) {
  (void)db, (void)sql, (void)callback, (void)argument, (void)error;
  return SQLITE_MISUSE;
}
EXPORT int sqlite3_prepare_v2(void* db, const char* sql, int bytes, void** statement,
                              const char** tail) {
  (void)db, (void)sql, (void)bytes, (void)tail;
  *statement = 0;
  return SQLITE_MISUSE;
}
EXPORT int sqlite3_step(void* statement) { (void)statement; return SQLITE_MISUSE; }
EXPORT int sqlite3_finalize(void* statement) { (void)statement; return SQLITE_OK; }
EXPORT int sqlite3_reset(void* statement) { (void)statement; return SQLITE_MISUSE; }
EXPORT int sqlite3_bind_int64(void* statement, int index, sqlite3_int64 value) {
  (void)statement, (void)index, (void)value;
  return SQLITE_MISUSE;
}
EXPORT int sqlite3_bind_text(void* statement, int index, const char* text, int bytes,
                             void* destructor) {
  (void)statement, (void)index, (void)text, (void)bytes, (void)destructor;
  return SQLITE_MISUSE;
}
EXPORT sqlite3_int64 sqlite3_column_int64(void* statement, int column) {
  (void)statement, (void)column;
  return 0;
}
EXPORT const unsigned char* sqlite3_column_text(void* statement, int column) {
  (void)statement, (void)column;
  return 0;
}
EXPORT int sqlite3_column_bytes(void* statement, int column) {
  (void)statement, (void)column;
  return 0;
}
EXPORT int sqlite3_changes(void* db) { (void)db; return 0; }
EXPORT const char* sqlite3_errmsg(void* db) { (void)db; return "busy"; }
EXPORT int sqlite3_extended_errcode(void* db) { (void)db; return SQLITE_BUSY; }
EXPORT int sqlite3_busy_timeout(void* db, int milliseconds) {
  (void)db, (void)milliseconds;
  return SQLITE_OK;
}
EXPORT void sqlite3_free(void* memory) { (void)memory; }
#ifndef LEAVE_ONE_OUT
EXPORT int sqlite3_db_config(void* db, int option, ...) {
  (void)db, (void)option;
  return SQLITE_OK;
}
#endif
