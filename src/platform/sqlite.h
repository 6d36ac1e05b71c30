// SQLite, for the browser databases that are cleaned in place. Every user includes this header,
// never <sqlite3.h>, and uses only the functions and constants declared below for Windows.
//
// Linux: the system's library, linked. Windows: the system's own copy, winsqlite3.dll (part of
// Windows 10 and later), loaded from the system folder at the first call of SqliteAvailable();
// the functions below call into it. Where it is missing they fail with SQLITE_MISUSE, so a
// caller asks SqliteAvailable() first and leaves the database as it is when it answers false.
#pragma once

#ifndef _WIN32

#include <sqlite3.h>

// Whether the functions below can be used: always on Linux.
inline bool SqliteAvailable() { return true; }

#else

#include <cstdint>

// Whether winsqlite3.dll was loaded with every function below. Any thread may call it.
bool SqliteAvailable();

struct sqlite3;
struct sqlite3_stmt;
using sqlite3_int64 = int64_t;
using sqlite3_callback = int (*)(void*, int, char**, char**);
using sqlite3_destructor_type = void (*)(void*);

#define SQLITE_STATIC ((sqlite3_destructor_type)0)
#define SQLITE_TRANSIENT ((sqlite3_destructor_type)-1)

// Result codes (the primary ones; an extended code keeps its primary one in the low byte).
#define SQLITE_OK 0
#define SQLITE_ERROR 1
#define SQLITE_INTERNAL 2
#define SQLITE_PERM 3
#define SQLITE_ABORT 4
#define SQLITE_BUSY 5
#define SQLITE_LOCKED 6
#define SQLITE_NOMEM 7
#define SQLITE_READONLY 8
#define SQLITE_INTERRUPT 9
#define SQLITE_IOERR 10
#define SQLITE_CORRUPT 11
#define SQLITE_NOTFOUND 12
#define SQLITE_FULL 13
#define SQLITE_CANTOPEN 14
#define SQLITE_PROTOCOL 15
#define SQLITE_EMPTY 16
#define SQLITE_SCHEMA 17
#define SQLITE_TOOBIG 18
#define SQLITE_CONSTRAINT 19
#define SQLITE_MISMATCH 20
#define SQLITE_MISUSE 21
#define SQLITE_NOLFS 22
#define SQLITE_AUTH 23
#define SQLITE_FORMAT 24
#define SQLITE_RANGE 25
#define SQLITE_NOTADB 26
#define SQLITE_ROW 100
#define SQLITE_DONE 101

// Flags of sqlite3_open_v2.
#define SQLITE_OPEN_READONLY 0x00000001
#define SQLITE_OPEN_READWRITE 0x00000002
#define SQLITE_OPEN_CREATE 0x00000004
#define SQLITE_OPEN_URI 0x00000040
#define SQLITE_OPEN_NOMUTEX 0x00008000
#define SQLITE_OPEN_FULLMUTEX 0x00010000
#define SQLITE_OPEN_PRIVATECACHE 0x00040000
#define SQLITE_OPEN_NOFOLLOW 0x01000000  // honoured by the Unix file layer only

// The on/off options of sqlite3_db_config.
#define SQLITE_DBCONFIG_ENABLE_FKEY 1002
#define SQLITE_DBCONFIG_ENABLE_TRIGGER 1003
#define SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION 1005
#define SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE 1006
#define SQLITE_DBCONFIG_DEFENSIVE 1010
#define SQLITE_DBCONFIG_WRITABLE_SCHEMA 1011
#define SQLITE_DBCONFIG_TRUSTED_SCHEMA 1017

int sqlite3_open_v2(const char* filename, sqlite3** db, int flags, const char* vfs);
int sqlite3_close_v2(sqlite3* db);
int sqlite3_exec(sqlite3* db, const char* sql, sqlite3_callback callback, void* argument,
                 char** error);
int sqlite3_prepare_v2(sqlite3* db, const char* sql, int bytes, sqlite3_stmt** statement,
                       const char** tail);
int sqlite3_step(sqlite3_stmt* statement);
int sqlite3_finalize(sqlite3_stmt* statement);
int sqlite3_reset(sqlite3_stmt* statement);
int sqlite3_bind_int64(sqlite3_stmt* statement, int index, sqlite3_int64 value);
int sqlite3_bind_text(sqlite3_stmt* statement, int index, const char* text, int bytes,
                      sqlite3_destructor_type destructor);
sqlite3_int64 sqlite3_column_int64(sqlite3_stmt* statement, int column);
const unsigned char* sqlite3_column_text(sqlite3_stmt* statement, int column);
int sqlite3_column_bytes(sqlite3_stmt* statement, int column);
int sqlite3_changes(sqlite3* db);
const char* sqlite3_errmsg(sqlite3* db);
int sqlite3_extended_errcode(sqlite3* db);
int sqlite3_busy_timeout(sqlite3* db, int milliseconds);
void sqlite3_free(void* memory);
// Only the on/off options (SQLITE_DBCONFIG_* above): the value, and where to write the state
// now in force (may be null).
int sqlite3_db_config(sqlite3* db, int option, int value, int* state);

#endif
