#pragma once
// Where the sheet file lives. The calculator only ever writes a whole sheet
// and reads it back by the name the user typed; a run in a test or a fuzzer
// keeps its sheets in memory so that no typed name is ever opened.
// Failures throw Fault with the name the engineers know from the console
// ("Path not found", "Path/File access error", "Disk full", ...).

#include <map>
#include <string>
#include <string_view>

namespace dalmeno {

class SheetStore {
 public:
  virtual ~SheetStore() = default;
  // Creates the file, or empties an existing one, and writes `content`.
  virtual void write(const std::string& name, std::string_view content) = 0;
  // Reads back at most `maxLines` lines and `maxBytes` bytes: what a sheet
  // written holds, also from a name that designates an endless device.
  virtual std::string read(const std::string& name, std::size_t maxLines, std::size_t maxBytes) = 0;
};

// Names relative to the current directory unless they hold a path; no
// extension is added.
class FileSheetStore : public SheetStore {
 public:
  void write(const std::string& name, std::string_view content) override;
  std::string read(const std::string& name, std::size_t maxLines, std::size_t maxBytes) override;
};

class MemorySheetStore : public SheetStore {
 public:
  void write(const std::string& name, std::string_view content) override { files[name] = content; }
  std::string read(const std::string& name, std::size_t maxLines, std::size_t maxBytes) override;

  std::map<std::string, std::string> files;
};

// The first `maxLines` lines of `content` (the last one ended), at most
// `maxBytes` bytes of them.
std::string_view firstLines(std::string_view content, std::size_t maxLines, std::size_t maxBytes);

// The console name of a file-system error number.
std::string fileErrorName(int error);

}  // namespace dalmeno
