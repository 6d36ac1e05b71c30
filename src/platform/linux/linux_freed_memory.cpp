/*
 * Sets glibc's fast-bin limit to zero, so freed small blocks merge at once.
 */
#include "platform/freed_memory.h"

#include <malloc.h>

void MergeFreedBlocksAtOnce() { mallopt(M_MXFAST, 0); }
