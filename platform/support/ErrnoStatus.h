// status_from_errno: the platform status code for a POSIX error number.
#pragma once

#include "platform/support/SupportDefs.h"

// Never B_OK: an unknown or zero error number gives B_IO_ERROR.
status_t status_from_errno(int error);
