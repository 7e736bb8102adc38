#include "plot/platform.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>

#ifdef _WIN32
#include <io.h>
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

#else

int openForReading(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }

int createForWriting(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

long writeSome(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }

int closeFile(int fd) { return ::close(fd); }

void writeConsoleBytesAsGiven() {}

#endif

}  // namespace plot::platform
