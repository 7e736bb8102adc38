#pragma once
// Whether two disk file names designate one file: the same device and inode
// for files that exist; for names of files still to be created, the same
// absolute path once ".", ".." and links are resolved.

#include <string>

namespace korvant {

bool sameDiskFile(const std::string& a, const std::string& b);

}  // namespace korvant
