/*
 * Appends to the recording vector, which Add has already found non-null.
 */
#include "platform/pc/access_log.h"

void AccessLog::Append(const Access& access) { log_->push_back(access); }
