// The identifiers of the found-files, deleted-files and options dialogs' controls and menu
// items, each named like the component it is (the templates and menus are named resources,
// "FrmSelect", "pmFiles", ...). Shared by their .rc files (windres reads only #define) and
// the code. The names both dialogs of a kind share ("lblSize") have one identifier; the
// buttons named like the main window's ("bbtnClose", "bbtnCancel") take its identifiers.
#pragma once

#include "resource_ids.h"

// Found-files dialog (TFrmSelect; its Cancel button is bbtnCancel).
#define lblTickedFiles 1301
#define lvGroups 1302
#define cbGroupFilter 1303
#define edNameFilter 1304
#define lvSelectFiles 1305
#define lblTickedFilesSize 1306
#define lblSize 1307
#define btnEnableAll 1308
#define btnDisableAll 1309
#define btnNext 1310
#define piProperties 1311
#define lblGroupFilter 1312
#define lblNameFilter 1313

// Deleted-files dialog (TFrmDeleted; its Close button is bbtnClose).
#define lblDeletedFiles 1401
#define lvDeletedFiles 1402
#define lblDeletedFilesSize 1403

// Options dialog (TFrmOptions; its Cancel button is bbtnCancel).
#define pgcOptions 1501
#define bbtnOK 1502
#define btnDefault 1503
#define sbOptions 1504
#define gbDeleteFiles 1510
#define rbtnRemove 1511
#define rbtnMoveToRecycleBin 1512
#define rbtnShred 1513
#define cbConformationDialog 1514
#define gbBrowsers 1520
#define clbBrowsers 1521
#define cbCookies 1522
#define cbCache 1523
#define cbHistory 1524
#define gbAdditionalOptions 1530
#define cbFileSearchMasks 1531
#define cbTemporaryDirectory 1532
#define cbRecentDocuments 1533
#define cbRecycleBin 1534
#define cbOldUpdates 1535
#define cbSystemLog 1536
#define cbJournalArchives 1537
#define cbThumbnails 1538
#define cbCrashReports 1539
#define cbApplicationCaches 1543
#define gbAdvancedUsers 1540
#define lblAdvancedUsers1 1541
#define lbAdvancedUsers2 1542
#define gbFileSearchMasks 1550
#define lbFileSearchMasks 1551
#define btnAddFileSearchMask 1552
#define btnRemoveFileSearchMask 1553
#define gbFileExceptions 1554
#define lbFileExceptions 1555
#define btnAddFileExceptions 1556
#define btnRemoveFileExceptions 1557
#define gbDirectoryExceptions 1558
#define lbDirectoryExceptions 1559
#define btnAddDirectoryExceptions 1560
#define btnRemoveDirectoryExceptions 1561
#define lblTemporaryMinimumAge 1570
#define seTemporaryMinimumAge 1571
#define udTemporaryMinimumAge 1572

// The input box of the options dialog (InputQuery): its prompt and its edit field.
#define lblPrompt 1590
#define edValue 1591
