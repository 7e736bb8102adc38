#pragma once
// What the calculator needs of the operating system, in one place: the
// printer port, the console's byte stream and its screen clearing. Linux and
// Windows differ only here.

#include <cstddef>
#include <string>
#include <vector>

namespace dalmeno::platform {

// The printer devices tried in turn when a sheet is printed: the parallel
// ports on Linux, PRN on Windows.
std::vector<std::string> printerDevices();

// Opens an existing device for writing; never creates a file. Returns -1 with
// errno set when it cannot.
int openPort(const std::string& device);
// Writes some of the bytes to a port or the console: returns how many, or -1
// with errno set.
long writeSome(int port, const char* data, std::size_t size);
// Writes all the bytes, again after an interrupted write: returns 0, or the
// errno of the write that failed (EIO for one that wrote nothing).
int writeAll(int port, const char* data, std::size_t size);
void closePort(int port);

// The descriptor of the standard output, which carries the dialogue.
int consoleOutputFd();
// Whether it is open; false with errno set when it is closed.
bool consoleOutputOpen();

// Standard output and error pass their bytes as written, so that the console
// text of a run is the same on both systems (Windows would write "\n" as
// CR LF).
void writeConsoleBytesAsGiven();

// True when standard output is a console that clears on the escape sequence
// of Console::clearScreen. On Windows it enables the console's processing of
// those sequences, and is false where the console lacks it.
bool consoleClearsScreen();

}  // namespace dalmeno::platform
