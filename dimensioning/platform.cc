#include "dimensioning/platform.h"

#include <cerrno>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace dalmeno::platform {

#ifdef _WIN32

std::vector<std::string> printerDevices() { return {"PRN"}; }

int openPort(const std::string& device) { return ::_open(device.c_str(), _O_WRONLY | _O_BINARY); }

long writeSome(int port, const char* data, std::size_t size) {
  constexpr std::size_t kMostAtOnce = 1 << 30;
  return ::_write(port, data, static_cast<unsigned>(size < kMostAtOnce ? size : kMostAtOnce));
}

void closePort(int port) { ::_close(port); }

int consoleOutputFd() { return ::_fileno(stdout); }

bool consoleOutputOpen() {
  if (::_get_osfhandle(consoleOutputFd()) != -1) return true;
  errno = EBADF;
  return false;
}

void writeConsoleBytesAsGiven() {
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
}

bool consoleClearsScreen() {
#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
  constexpr DWORD ENABLE_VIRTUAL_TERMINAL_PROCESSING = 0x0004;
#endif
  const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (out == INVALID_HANDLE_VALUE || !::GetConsoleMode(out, &mode)) return false;
  if (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) return true;
  return ::SetConsoleMode(out, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

#else

std::vector<std::string> printerDevices() { return {"/dev/usb/lp0", "/dev/lp0"}; }

int openPort(const std::string& device) {
  return ::open(device.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
}

long writeSome(int port, const char* data, std::size_t size) { return ::write(port, data, size); }

void closePort(int port) { ::close(port); }

int consoleOutputFd() { return STDOUT_FILENO; }

bool consoleOutputOpen() { return ::fcntl(STDOUT_FILENO, F_GETFD) != -1; }

void writeConsoleBytesAsGiven() {}

bool consoleClearsScreen() { return ::isatty(STDOUT_FILENO) != 0; }

#endif

int writeAll(int port, const char* data, std::size_t size) {
  for (std::size_t sent = 0; sent < size;) {
    const long n = writeSome(port, data + sent, size - sent);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    sent += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace dalmeno::platform
