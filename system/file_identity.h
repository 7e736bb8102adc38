#pragma once
// What tells one existing file from another on the system, as a text: the
// device and inode on Linux, the volume and file index on Windows (where the
// inode of stat() is always 0).

#include <string>

namespace sys {

// The identity of the existing file `name` ("" when there is none).
std::string fileIdentity(const std::string& name);

// The identity of the regular file open on the descriptor `fd` ("" when it is
// a terminal, a pipe, a device or closed): the file that the console goes to
// when it is redirected to one.
std::string regularFileIdentityOn(int fd);

}  // namespace sys
