// Maps POSIX error numbers onto the platform's status codes.
#include "platform/support/ErrnoStatus.h"

#include <cerrno>

// Folds POSIX error numbers into fewer status codes through one switch, so the original number
// cannot be recovered from the result.
status_t status_from_errno(int error)
{
	switch (error) {
	case ENOENT:
		return B_ENTRY_NOT_FOUND;
	case EEXIST:
		return B_FILE_EXISTS;
	case EACCES:
	case EPERM:
		return B_PERMISSION_DENIED;
	case ENOTDIR:
		return B_NOT_A_DIRECTORY;
	case EISDIR:
		return B_IS_A_DIRECTORY;
	case ENAMETOOLONG:
		return B_NAME_TOO_LONG;
	// Full disk, exhausted quota and exceeded file size limit share one code: the data does not
	// fit.
	case ENOSPC:
	case EDQUOT:
	case EFBIG:
		return B_DEVICE_FULL;
	case EROFS:
		return B_READ_ONLY_DEVICE;
	case ELOOP:
		return B_LINK_LIMIT;
	case ENOMEM:
		return B_NO_MEMORY;
	case EINVAL:
		return B_BAD_VALUE;
	case EBADF:
		return B_FILE_ERROR;
	case EINTR:
		return B_INTERRUPTED;
	case EBUSY:
		return B_BUSY;
	default:
		return B_IO_ERROR;
	}
}
