#include <io.h>
#include <windows.h>

#include "system/file_identity.h"

namespace sys {
namespace {

std::string identityText(const BY_HANDLE_FILE_INFORMATION& info) {
  const unsigned long long index =
      (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return std::to_string(info.dwVolumeSerialNumber) + " " + std::to_string(index);
}

}  // namespace

// The file is opened for its identity alone: asking no access and sharing
// everything, so that a file another program holds open is seen.
std::string fileIdentity(const std::string& name) {
  const HANDLE handle =
      ::CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {};
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = ::GetFileInformationByHandle(handle, &info) != 0;
  ::CloseHandle(handle);
  return known ? identityText(info) : std::string();
}

std::string regularFileIdentityOn(int fd) {
  if (fd < 0) return {};
  const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  BY_HANDLE_FILE_INFORMATION info{};
  if (handle == INVALID_HANDLE_VALUE || ::GetFileType(handle) != FILE_TYPE_DISK ||
      !::GetFileInformationByHandle(handle, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return {};
  }
  return identityText(info);
}

}  // namespace sys
