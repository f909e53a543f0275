// The profile write batch on Windows: the platform's profile functions write
// each key to the file as it is called, so a batch has nothing to gather and
// its begin and end just succeed.
#include "platform/win32/win32.h"

BOOL BeginProfileWriteBatch(LPCSTR fileName) { return fileName != nullptr ? TRUE : FALSE; }

BOOL EndProfileWriteBatch(LPCSTR fileName) { return fileName != nullptr ? TRUE : FALSE; }
