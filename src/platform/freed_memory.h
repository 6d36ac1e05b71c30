// When the memory of small freed blocks is merged with its neighbours. The C library may keep
// small freed blocks aside and merge them all at once later, in whichever thread next frees or
// asks for a large block of the same heap. After a sort of ten million rows on a worker thread,
// that merge fell to the window thread, which freed the sort's earlier result: a frozen window
// for up to 3.5 s.
#pragma once

// Merges every small block when it is freed, in the thread that frees it. Called once at the
// start of the window program (Linux only), before any thread starts.
void MergeFreedBlocksAtOnce();
