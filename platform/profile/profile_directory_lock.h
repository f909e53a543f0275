// The lock that writers of profile files in one directory take in turn, so
// that two processes that write keys at the same time never lose each
// other's keys. A writer waits for it about a second at most: a lock that
// another process holds for longer (one stopped in the middle of a write)
// must not keep this one from ending. The write then goes ahead without it;
// the rename still replaces the file whole.
#pragma once

#include <string>

enum class DirectoryLock { Taken, WentWithout, Failed };

// Takes the writer lock of the directory open as `fd`. When the wait runs out,
// one line on standard error names the directory and `fileName` and the
// result is WentWithout; later calls then take the lock only when it is free
// at once, until they have it again. Failed when the lock cannot be used.
DirectoryLock LockProfileDirectory(int fd, const std::string& directory, const char* fileName);
