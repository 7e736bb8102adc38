#pragma once
// Whether two disk file names designate one file: the same device and inode
// for files that exist; for names of files still to be created, the same
// absolute path once ".", ".." and links are resolved, the links of the name
// itself included (a dangling link, or a chain of them, creates the file at
// the end of the chain).

#include <filesystem>
#include <string>

namespace sys {

bool sameDiskFile(const std::string& a, const std::string& b);

// A text that two names share exactly when they designate one disk file, so
// that many names are compared through a map rather than each with each.
std::string diskFileKey(const std::string& name);

// The key of the regular file open on the descriptor `fd` ("" when it is a
// terminal, a pipe or a device): the file that the console goes to.
std::string diskFileKeyOn(int fd);

// Whether `name` designates the regular file open on `fd`.
bool isRegularFileOn(const std::string& name, int fd);

// Where opening `name` for writing writes: the absolute path at the end of
// the name's links, "." and ".." resolved.
std::filesystem::path writtenPath(const std::filesystem::path& name);

}  // namespace sys
