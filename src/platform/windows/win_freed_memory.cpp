/*
 * Merging freed blocks needs no work here: the call does nothing.
 */
#include "platform/freed_memory.h"

void MergeFreedBlocksAtOnce() {}
