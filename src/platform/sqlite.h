/*
 * Includes the SQLite C interface and reports SQLite as available.
 */
#pragma once
#include <sqlite3.h>
inline bool SqliteAvailable() { return true; }
