#include "analysis/run/same_file.h"

#include <filesystem>
#include <system_error>

namespace korvant {
namespace {

namespace fs = std::filesystem;

fs::path resolvedPath(const fs::path& name) {
  std::error_code error;
  fs::path absolute = fs::absolute(name, error);
  if (error) return name.lexically_normal();
  fs::path resolved = fs::weakly_canonical(absolute, error);
  return error ? absolute.lexically_normal() : resolved;
}

}  // namespace

bool sameDiskFile(const std::string& a, const std::string& b) {
  std::error_code error;
  const bool aExists = fs::exists(a, error);
  const bool bExists = fs::exists(b, error);
  if (aExists && bExists) return fs::equivalent(a, b, error);
  if (aExists || bExists) return false;
  return resolvedPath(a) == resolvedPath(b);
}

}  // namespace korvant
