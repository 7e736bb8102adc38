#include "results/output_name.h"

namespace results {
namespace {

#ifdef _WIN32
constexpr const char* kFolderSeparators = "/\\";
#else
constexpr const char* kFolderSeparators = "/";
#endif

}  // namespace

std::string withExtension(const std::string& path, std::string_view extension) {
  const std::size_t slash = path.find_last_of(kFolderSeparators);
  const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = path.find_last_of('.');
  // A leading dot starts a hidden file's name, not its extension.
  const bool hasExtension = dot != std::string::npos && dot > name;
  return (hasExtension ? path.substr(0, dot) : path) + std::string(extension);
}

std::string baseName(const std::string& path) {
  const std::size_t slash = path.find_last_of(kFolderSeparators);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace results
