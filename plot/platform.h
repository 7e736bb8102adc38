#pragma once
// What korvant-plot needs of the operating system, in one place: opening the
// results file and the picture (the same-file rule is system/'s). Linux and
// Windows differ only here. Files are opened in binary mode, so
// that the picture holds the same bytes on both systems.

#include <string>

namespace plot::platform {

// A descriptor, or -1 with errno set.
int openForReading(const std::string& path);
// Created or emptied. A descriptor, or -1 with errno set.
int createForWriting(const std::string& path);
// Writes some of the bytes: returns how many, or -1 with errno set.
long writeSome(int fd, const char* data, std::size_t size);
// 0, or -1 with errno set.
int closeFile(int fd);

// Standard output and error pass their bytes as written, as on Linux
// (Windows would write "\n" as CR LF).
void writeConsoleBytesAsGiven();

}  // namespace plot::platform
