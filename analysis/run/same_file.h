#pragma once
// Whether two disk file names designate one file: the same device and inode
// for files that exist; for names of files still to be created, the same
// absolute path once ".", ".." and links are resolved, the links of the name
// itself included (a dangling link, or a chain of them, creates the file at
// the end of the chain).

#include <string>

namespace korvant {

bool sameDiskFile(const std::string& a, const std::string& b);

// A text that two names share exactly when they designate one disk file, so
// that many names are compared through a map rather than each with each.
std::string diskFileKey(const std::string& name);

}  // namespace korvant
