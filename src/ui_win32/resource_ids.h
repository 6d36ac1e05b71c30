// The identifiers of the windows' resources: the pictures, and the controls and menu items,
// each named like the component it is (the dialog templates and menus are named resources,
// "FrmMain", "mmMain", ...). Shared by the .rc files
// (windres reads only #define) and the code. Window ranges: the main window 1000-1199, the
// about box 1200-1299, the found-files dialog 1300-1399, the deleted-files dialog 1400-1499,
// the options dialog 1500-1699.
#pragma once

// Pictures (icon.ico is also read from the executable's folder at start-up).
#define IDI_APPLICATION_ICON 1
#define IDI_RUN 10
#define IDI_CANCEL 11
#define IDI_OPTIONS 12
#define IDI_CLOSE 13
#define IDI_DRIVE_FIXED 20
#define IDI_DRIVE_REMOTE 21
#define IDI_DRIVE_REMOVABLE 22

// Main window (TFrmMain; its template "FrmMain", menu "mmMain", keys "acMain").
#define gbRunCleaner 1010
#define lvDrives 1011
#define ImageRight 1012
#define btnRun 1013
#define bbtnCancel 1014
#define btnOptions 1015
#define bbtnClose 1016
// The status line: one status bar, its parts in this order.
#define sbStatus 1020
#define pnlStatusLabel 0
#define pnlStatusValue 1
#define pnlStatusProgress 2
#define pbDelete 1021
// Its menu. The language items and the help links are numbered one after the other in the
// order of their shared tables (kLanguageItems, kHelpLinks).
#define miFiles 1100
#define miRun 1101
#define miCancel 1102
#define miExit 1103
#define miEdit 1110
#define miLanguage 1111
#define miDutch 1112
#define miEnglish 1113
#define miFrench 1114
#define miGerman 1115
#define miJapanese 1116
#define miTurkish 1117
#define miOptions 1118
#define miHelp 1120
#define miHomepage 1121
#define HowTosTutorialVideos1 1122
#define HomePage1 1123
#define MoreFreeTools1 1124
#define CheckforUpdates1 1125
#define ContactTechnicalSupport1 1126
#define miAbout 1127

// About box (TFrmAbout; its template "FrmAbout").
#define ImageLeft 1201
#define PageControlMain 1202
#define ButtonOK 1203
#define TabSheetAbout 1210
#define LabalTitle 1211
#define LabelCopyright 1212
#define LabelWebTitle 1213
#define LabelWeb 1214
#define LabelSupport 1215
#define LabelSupportEmail 1216
#define TabSheetRegister 1220
#define reComment 1221
#define TabSheetUpdate 1230
#define LabelPInfo 1231
#define GroupBoxPInfo 1232
#define LabelVersion 1233
#define LabelCheckTitle 1234
#define LabelCheck 1235
#define ButtonUpdates 1236
