#pragma once
// What the run needs of the operating system, in one place: how an output
// name spells a device, opening outputs and devices, emptying a file, the
// console's byte stream. Linux and Windows differ only here and in system/.
//
// Every file is opened in binary mode: a disk output holds exactly the bytes
// of its records, one "\n" after each, on both systems.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace korvant::platform {

// The printer devices behind PRN, tried in turn: the parallel ports on
// Linux; on Windows the system's own PRN.
std::vector<std::string> printerDevices();

// The part of an output name that is compared with the device names PRN, CON
// and NUL. Linux: the name before its last dot, as written. Windows, where
// every spelling of a device name is the device: the last part of the path
// before its first dot, without trailing blanks or a final colon, in capitals.
std::string deviceSpelling(std::string_view name);

// Opens an existing device for writing; never creates a file. nullptr with
// errno set when it cannot.
std::FILE* openDevice(const std::string& device);

// Opens a disk output for writing, created when missing but not emptied.
// nullptr with errno set when it cannot.
std::FILE* openDiskOutput(const std::string& name);

// Empties a regular file open for writing; a FIFO or a device has nothing to
// drop. false with errno set when it cannot.
bool emptyRegularFile(std::FILE* file);

// The descriptor of the standard output, which carries the console text.
int consoleOutputFd();

// Standard output and error pass their bytes as written, so that the console
// text of a run is the same on both systems (Windows would write "\n" as
// CR LF).
void writeConsoleBytesAsGiven();

// A write to a closed pipe (korvant | head) fails as a write error, reported
// like any other, instead of ending the program with nothing delivered.
void ignoreBrokenPipes();

// Standard descriptors that are closed when the program starts are taken by
// the null device, read-only: else the first file opened would take the
// place of the console output or of the error output, and the reports would
// be written into it. Writes to them fail, as they would on a closed one.
void reserveStandardDescriptors();

}  // namespace korvant::platform
