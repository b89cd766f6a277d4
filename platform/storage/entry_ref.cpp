// entry_ref: the parts of an entry's path.
#include "platform/storage/entry_ref.h"

const char* entry_ref::Name() const
{
	size_t slash = fPath.rfind('/');
	return slash == std::string::npos ? fPath.c_str() : fPath.c_str() + slash + 1;
}
