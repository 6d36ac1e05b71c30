// Windows lists no listening local sockets by their entries: none are known.
#include "platform/listening_sockets.h"

ListeningSockets ListeningSockets::Now() { return ListeningSockets(); }
