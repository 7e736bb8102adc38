#include "analysis/run/platform.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <string>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace korvant::platform {
namespace {

std::FILE* streamOn(int fd) {
  if (fd < 0) return nullptr;
#ifdef _WIN32
  std::FILE* file = ::_fdopen(fd, "wb");
#else
  std::FILE* file = ::fdopen(fd, "w");
#endif
  if (file == nullptr) {
    const int saved = errno;
#ifdef _WIN32
    ::_close(fd);
#else
    ::close(fd);
#endif
    errno = saved;
  }
  return file;
}

}  // namespace

#ifdef _WIN32

std::vector<std::string> printerDevices() { return {"PRN"}; }

std::string deviceSpelling(std::string_view name) {
  if (!name.empty() && name.back() == ':') name.remove_suffix(1);
  const std::size_t separator = name.find_last_of("\\/:");
  if (separator != std::string_view::npos) name.remove_prefix(separator + 1);
  name = name.substr(0, name.find('.'));
  const std::size_t last = name.find_last_not_of(' ');
  name = last == std::string_view::npos ? std::string_view() : name.substr(0, last + 1);
  std::string spelling(name);
  for (char& c : spelling) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return spelling;
}

std::FILE* openDevice(const std::string& device) {
  return streamOn(::_open(device.c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT));
}

std::FILE* openDiskOutput(const std::string& name) {
  return streamOn(
      ::_open(name.c_str(), _O_WRONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE));
}

bool emptyRegularFile(std::FILE* file) {
  const int fd = ::_fileno(file);
  struct _stat64 status {};
  if (::_fstat64(fd, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) return true;
  const errno_t error = ::_chsize_s(fd, 0);
  if (error != 0) errno = error;
  return error == 0;
}

int consoleOutputFd() { return ::_fileno(stdout); }

void writeConsoleBytesAsGiven() {
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
}

// Windows has no SIGPIPE: a write to a closed pipe fails with EPIPE.
void ignoreBrokenPipes() {}

void reserveStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::_get_osfhandle(fd) != -1) continue;
    const int opened = ::_open("NUL", _O_RDONLY | _O_BINARY);
    if (opened >= 0 && opened != fd) {
      ::_dup2(opened, fd);
      ::_close(opened);
    }
  }
}

#else

std::vector<std::string> printerDevices() { return {"/dev/usb/lp0", "/dev/lp0"}; }

std::string deviceSpelling(std::string_view name) {
  return std::string(name.substr(0, name.rfind('.')));
}

// A printer is a device that already exists: opening one never creates a
// file (as root, fopen("w") would leave a plain file in /dev).
std::FILE* openDevice(const std::string& device) {
  return streamOn(::open(device.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
}

std::FILE* openDiskOutput(const std::string& name) {
  return streamOn(::open(name.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666));
}

bool emptyRegularFile(std::FILE* file) {
  const int fd = ::fileno(file);
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return true;
  return ::ftruncate(fd, 0) == 0;
}

int consoleOutputFd() { return STDOUT_FILENO; }

void writeConsoleBytesAsGiven() {}

void ignoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

void reserveStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", O_RDONLY);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

#endif

}  // namespace korvant::platform
