#include "plot/platform.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace plot::platform {

#ifdef _WIN32

int openForReading(const std::string& path) {
  return ::_open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

int createForWriting(const std::string& path) {
  return ::_open(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                 _S_IREAD | _S_IWRITE);
}

long writeSome(int fd, const char* data, std::size_t size) {
  constexpr std::size_t kMostAtOnce = 1 << 30;
  return ::_write(fd, data, static_cast<unsigned>(size < kMostAtOnce ? size : kMostAtOnce));
}

int closeFile(int fd) { return ::_close(fd); }

void writeConsoleBytesAsGiven() {
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
}

namespace {

// The volume and the file index: what tells one file from another on
// Windows, where the inode of stat() is always 0.
bool identityOf(HANDLE handle, BY_HANDLE_FILE_INFORMATION* info) {
  return handle != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(handle, info);
}

}  // namespace

bool isFileOn(const std::string& name, int fd) {
  BY_HANDLE_FILE_INFORMATION open{}, named{};
  if (!identityOf(reinterpret_cast<HANDLE>(::_get_osfhandle(fd)), &open)) return false;
  const HANDLE handle =
      ::CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  const bool known = identityOf(handle, &named);
  if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
  return known && open.dwVolumeSerialNumber == named.dwVolumeSerialNumber &&
         open.nFileIndexHigh == named.nFileIndexHigh && open.nFileIndexLow == named.nFileIndexLow;
}

#else

int openForReading(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }

int createForWriting(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

long writeSome(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }

int closeFile(int fd) { return ::close(fd); }

void writeConsoleBytesAsGiven() {}

bool isFileOn(const std::string& name, int fd) {
  struct stat open {};
  struct stat named {};
  return ::fstat(fd, &open) == 0 && ::stat(name.c_str(), &named) == 0 &&
         open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

#endif

}  // namespace plot::platform
