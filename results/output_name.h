#pragma once
// The names of the files a program reading a results file writes beside it.

#include <string>
#include <string_view>

namespace results {

// PATH with the extension of its last component replaced by `extension` (or
// it added); on Windows \ separates folders too.
std::string withExtension(const std::string& path, std::string_view extension);

// The last component of PATH.
std::string baseName(const std::string& path);

}  // namespace results
