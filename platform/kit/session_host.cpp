/*
 * Unless a host overrides it, a stop halts every thread of the process.
 */
#include "platform/kit/session_host.h"

#include "platform/kit/signal_watch.h"

void SessionHost::Suspend() { StopProcess(); }
