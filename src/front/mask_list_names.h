// What a screen reader hears for the options' three mask lists and their buttons: each list
// by its caption, each Add and Remove by the list it works on (English catalog keys). The
// lists in the order search masks, file exceptions, directory exceptions; for each, the
// list, its Add and its Remove. Shared by both window programs.
#pragma once

extern const char* const kMaskListNames[3][3];
