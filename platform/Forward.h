// Forward declarations of the platform layer's types, for headers that only name them.
#pragma once

class BArchivable;
class BAtomicFile;
class BDataIO;
class BDirectory;
class BEntry;
class BFile;
class BMessage;
class BPath;
class BPoint;
class BRect;
class BString;
struct entry_ref;
struct pattern;
struct rgb_color;
