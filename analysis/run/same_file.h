#pragma once
// Whether two disk file names designate one file: the same device and inode
// for files that exist; for names of files still to be created, the same
// absolute path once ".", ".." and links are resolved, the links of the name
// itself included (a dangling link, or a chain of them, creates the file at
// the end of the chain).

#include <string>

namespace korvant {

bool sameDiskFile(const std::string& a, const std::string& b);

// Whether `name` designates the regular file open on the descriptor `fd`
// (the file that the console output goes to, when it is redirected to one).
bool isRegularFileOn(const std::string& name, int fd);

}  // namespace korvant
