// Bad input and faults, korvant-export as installed: each case runs the
// program in a scratch folder that holds a results file a.res (an archive
// file whose fields overflow in every table, with CSV files worked out by
// hand) and what the case adds, and asserts the exit status, the whole error
// output and every file of the folder afterwards.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using test_support::readFile;
using test_support::ScratchDir;
using test_support::shellStatus;
using test_support::writeFile;

const fs::path kData = EXPORT_DATA;
const std::string kNothingWritten = "; nothing was written\n";

// What a file of the folder is afterwards.
enum class Kind {
  kBefore,      // the bytes it had before the run (an input, a file left alone)
  kWorkbook,    // a whole workbook
  kHandWorked,  // a CSV file as worked out by hand for a.res
  kEmpty,
  kThere,  // a folder, a link, a FIFO
};

struct Case {
  std::string what;
  std::string setup = {};      // shell commands beside a.res, run first
  std::string arguments = {};  // after the program's name, with the redirections of stdin
  std::string console = "> out.txt";
  int status = 0;
  std::string error = {};  // the whole error output
  // Every entry of the folder afterwards but out.txt and err.txt: a file,
  // "NAME -> TARGET" for a link, "NAME/" for a folder.
  std::map<std::string, Kind> after = {};
};

// The folder's entries, sorted, as Case::after names them.
std::map<std::string, std::string> entries() {
  std::map<std::string, std::string> found;
  for (auto it = fs::recursive_directory_iterator("."); it != fs::recursive_directory_iterator();
       ++it) {
    const std::string name = it->path().lexically_relative(".").string();
    if (name == "err.txt") continue;
    if (it->is_symlink()) {
      found[name + " -> " + fs::read_symlink(it->path()).string()] = "";
    } else if (it->is_directory()) {
      found[name + "/"] = "";
    } else if (it->is_regular_file()) {
      found[name] = readFile(it->path());
    } else {
      found[name + " (special)"] = "";
    }
  }
  return found;
}

std::vector<Case> cases() {
  const std::map<std::string, Kind> untouched = {{"a.res", Kind::kBefore}};
  return {
      // Every output against every input and every earlier output, by the
      // same-file rule, before anything is opened for writing.
      {.what = "a dangling link between the workbook and a CSV file",
       .setup = "ln -s out/a.DAT.csv book.xlsx",
       .arguments = "a.res -o book.xlsx --csv out",
       .status = 1,
       .error = "korvant-export: book.xlsx and out/a.DAT.csv would be one file" + kNothingWritten,
       .after = {{"a.res", Kind::kBefore}, {"book.xlsx -> out/a.DAT.csv", Kind::kBefore}}},
      {.what = "a dangling link between the workbooks of two inputs",
       .setup = "cp a.res b.res && ln -s b.xlsx a.xlsx",
       .arguments = "a.res b.res",
       .status = 1,
       .error = "korvant-export: a.xlsx and b.xlsx would be one file" + kNothingWritten,
       .after = {{"a.res", Kind::kBefore},
                 {"b.res", Kind::kBefore},
                 {"a.xlsx -> b.xlsx", Kind::kThere}}},
      {.what = "a chain of dangling links from a CSV file to the workbook",
       .setup = "mkdir out && ln -s ../hop out/a.FS.csv && ln -s book.xlsx hop",
       .arguments = "a.res -o book.xlsx --csv out",
       .status = 1,
       .error = "korvant-export: book.xlsx and out/a.FS.csv would be one file" + kNothingWritten,
       .after = {{"a.res", Kind::kBefore},
                 {"out/", Kind::kThere},
                 {"out/a.FS.csv -> ../hop", Kind::kThere},
                 {"hop -> book.xlsx", Kind::kThere}}},
      {.what = "the workbook a link to the input",
       .setup = "ln -s a.res a.xlsx",
       .arguments = "a.res",
       .status = 1,
       .error = "korvant-export: a.xlsx would overwrite the input a.res" + kNothingWritten,
       .after = {{"a.res", Kind::kBefore}, {"a.xlsx -> a.res", Kind::kThere}}},
      {.what = "a CSV file, through a linked folder, is the other input",
       .setup = "mkdir in && cp a.res in/a.res && cp a.res in/a.HFS.csv && ln -s in csv",
       .arguments = "in/a.res in/a.HFS.csv --csv csv",
       .status = 1,
       .error =
           "korvant-export: csv/a.HFS.csv would overwrite the input in/a.HFS.csv" + kNothingWritten,
       .after = {{"a.res", Kind::kBefore},
                 {"in/", Kind::kThere},
                 {"in/a.res", Kind::kBefore},
                 {"in/a.HFS.csv", Kind::kBefore},
                 {"csv -> in", Kind::kThere}}},
      {.what = "one input named twice",
       .arguments = "a.res ./a.res",
       .status = 1,
       .error = "korvant-export: a.xlsx and ./a.xlsx would be one file" + kNothingWritten,
       .after = untouched},
      {.what = "the workbook is the file that the console goes to",
       .arguments = "a.res -o console.xlsx",
       .console = "> console.xlsx",
       .status = 1,
       .error = "korvant-export: console.xlsx is the file that the console output goes to" +
                kNothingWritten,
       .after = {{"a.res", Kind::kBefore}, {"console.xlsx", Kind::kEmpty}}},

      // A pipe and a FIFO are read once.
      {.what = "the results file from a pipe",
       .arguments = "/dev/stdin -o piped.xlsx --csv out < a.res",
       .after = {{"a.res", Kind::kBefore},
                 {"piped.xlsx", Kind::kWorkbook},
                 {"out/", Kind::kThere},
                 {"out/stdin.DAT.csv", Kind::kHandWorked},
                 {"out/stdin.FS.csv", Kind::kHandWorked},
                 {"out/stdin.HFS.csv", Kind::kHandWorked}}},
      {.what = "the results file from a FIFO",
       .setup = "mkfifo a.fifo && { timeout 60 sh -c 'cat a.res > a.fifo' & }",
       .arguments = "a.fifo --csv .",
       .after = {{"a.res", Kind::kBefore},
                 {"a.fifo (special)", Kind::kThere},
                 {"a.xlsx", Kind::kWorkbook},
                 {"a.DAT.csv", Kind::kHandWorked},
                 {"a.FS.csv", Kind::kHandWorked},
                 {"a.HFS.csv", Kind::kHandWorked}}},
      {.what = "a note that reads like the DAT1 line, from a pipe",
       .setup = "{ grep DAT1 a.res; grep ' FS-2' a.res; cat a.res; } > noted.res",
       .arguments = "/dev/stdin -o piped.xlsx --csv out < noted.res",
       .after = {{"a.res", Kind::kBefore},
                 {"noted.res", Kind::kBefore},
                 {"piped.xlsx", Kind::kWorkbook},
                 {"out/", Kind::kThere},
                 {"out/stdin.DAT.csv", Kind::kHandWorked},
                 {"out/stdin.FS.csv", Kind::kHandWorked},
                 {"out/stdin.HFS.csv", Kind::kHandWorked}}},
      {.what = "a pipe that is not a results file",
       .arguments = "/dev/stdin -o piped.xlsx < /dev/null",
       .status = 2,
       .error = "korvant-export: /dev/stdin: not a results file of korvant: no DAT1 line\n",
       .after = untouched},

      // Outputs take their names when all of them are whole.
      {.what = "a CSV file that cannot be written leaves the earlier files",
       .setup = "mkdir -p out/a.FS.csv && echo earlier > a.xlsx && echo earlier > out/a.DAT.csv",
       .arguments = "a.res --csv out",
       .status = 1,
       .error = "korvant-export: cannot write out/a.FS.csv: Is a directory\n",
       .after = {{"a.res", Kind::kBefore},
                 {"a.xlsx", Kind::kBefore},
                 {"out/", Kind::kThere},
                 {"out/a.DAT.csv", Kind::kBefore},
                 {"out/a.FS.csv/", Kind::kThere}}},
      {.what = "the workbook through a link: the file at its end replaced",
       .setup = "mkdir books && echo earlier > books/a.xlsx && ln -s books/a.xlsx a.xlsx",
       .arguments = "a.res",
       .after = {{"a.res", Kind::kBefore},
                 {"a.xlsx -> books/a.xlsx", Kind::kThere},
                 {"books/", Kind::kThere},
                 {"books/a.xlsx", Kind::kWorkbook}}},
      {.what = "the highest status of several: the whole ones written",
       .setup = "printf 'hola\\n' > notes.txt",
       .arguments = "missing.res notes.txt a.res",
       .status = 2,
       .error = "korvant-export: cannot open missing.res: No such file or directory\n"
                "korvant-export: notes.txt: not a results file of korvant: no DAT1 line\n",
       .after = {{"a.res", Kind::kBefore},
                 {"notes.txt", Kind::kBefore},
                 {"a.xlsx", Kind::kWorkbook}}},

      // The console output.
      {.what = "the usage on a full disk",
       .arguments = "--help",
       .console = "> /dev/full",
       .status = 1,
       .error = "korvant-export: cannot write the console output: No space left on device\n",
       .after = untouched},
      {.what = "the version with the console output closed",
       .arguments = "--version",
       .console = ">&-",
       .status = 1,
       .error = "korvant-export: cannot write the console output: Bad file descriptor\n",
       .after = untouched},
  };
}

void expectAfter(const Case& c, const std::map<std::string, std::string>& before,
                 const std::string& results) {
  std::map<std::string, std::string> found = entries();
  found.erase("out.txt");
  for (const auto& [name, kind] : c.after) {
    SCOPED_TRACE(name);
    const auto at = found.find(name);
    if (at == found.end()) {
      ADD_FAILURE() << "missing";
      continue;
    }
    const std::string& bytes = at->second;
    if (kind == Kind::kHandWorked) {
      const std::string base = fs::path(name).filename().string();
      const std::string table = base.substr(base.find('.') + 1);
      EXPECT_TRUE(bytes == readFile(kData / ("oversized." + table))) << "not the hand-worked CSV";
    } else if (kind == Kind::kBefore) {
      const auto earlier = before.find(name);
      ASSERT_NE(earlier, before.end()) << "not there before the run";
      EXPECT_TRUE(bytes == earlier->second) << "changed";
    } else if (kind == Kind::kWorkbook) {
      EXPECT_EQ(bytes.substr(0, 4), std::string("PK\x03\x04", 4));
      EXPECT_GT(bytes.size(), 4000u);
    } else if (kind == Kind::kEmpty) {
      EXPECT_TRUE(bytes.empty()) << bytes.size() << " bytes";
    }
    found.erase(at);
  }
  for (const auto& [name, bytes] : found) ADD_FAILURE() << "also in the folder: " << name;
  EXPECT_EQ(readFile("a.res"), results);
}

TEST(ReliabilityExport, CollisionsPipesPendingOutputsAndTheConsole) {
  if (!test_support::symlinksWork()) GTEST_SKIP() << test_support::kNoSymlinks;
  const std::string results = readFile(kData / "oversized.res");
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    if (c.console.find("/dev/full") != std::string::npos && !fs::is_character_file("/dev/full")) {
      continue;
    }
    ScratchDir dir;
    writeFile("a.res", results);
    if (!c.setup.empty()) {
      ASSERT_EQ(shellStatus(c.setup), 0);
    }
    const std::map<std::string, std::string> before = entries();
    // A run that waits for ever on a FIFO fails the case rather than the suite.
    EXPECT_EQ(shellStatus("timeout 60 " + std::string(EXPORT_BINARY) + " " + c.arguments + " " +
                          c.console + " 2> err.txt"),
              c.status);
    EXPECT_EQ(readFile("err.txt"), c.error);
    if (fs::exists("out.txt")) {
      EXPECT_EQ(readFile("out.txt"), "");
    }
    expectAfter(c, before, results);
  }
}

// korvant-export started on `input`, its console in out.txt and err.txt.
pid_t spawnExport(const std::string& input) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, "err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::string program = EXPORT_BINARY, name = input, csv = "--csv", folder = "out";
  char* argv[] = {program.data(), name.data(), csv.data(), folder.data(), nullptr};
  pid_t pid = -1;
  EXPECT_EQ(posix_spawn(&pid, program.c_str(), &files, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

// Whether the process sleeps in the system (state S of /proc/PID/stat).
bool sleeping(pid_t pid) {
  const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t name = stat.rfind(')');
  return name != std::string::npos && stat.compare(name + 1, 3, " S ") == 0;
}

// Waits until the reader of the FIFO behind `fd` has taken every byte
// written to it and sleeps, waiting for more.
bool waitUntilWaiting(int fd, pid_t reader) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (int queued = 0; ioctl(fd, FIONREAD, &queued) == 0;) {
    if (queued == 0 && sleeping(reader)) return true;
    int status = 0;
    if (waitpid(reader, &status, WNOHANG) != 0) return false;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return false;
}

void writeAll(int fd, const std::string& text) {
  for (std::size_t at = 0; at < text.size();) {
    const ssize_t n = write(fd, text.data() + at, text.size() - at);
    ASSERT_GT(n, 0);
    at += static_cast<std::size_t>(n);
  }
}

// A signal while the results file, a FIFO, has given a part of its lines:
// the run stops when the next bytes come, says where, and writes nothing;
// the earlier workbook stays as it was and no temporary file is left.
TEST(ReliabilityExport, StopSignalsLeaveTheEarlierFiles) {
  const std::string results = readFile(kData / "oversized.res");
  const std::size_t half = results.find('\n', results.size() / 2) + 1;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    ScratchDir dir;
    writeFile("a.xlsx", "earlier");
    ASSERT_EQ(mkfifo("a.fifo", 0600), 0);
    const pid_t pid = spawnExport("a.fifo");
    ASSERT_GT(pid, 0);
    const int fifo = open("a.fifo", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fifo, 0);
    writeAll(fifo, results.substr(0, half));
    const bool waiting = waitUntilWaiting(fifo, pid);
    EXPECT_TRUE(waiting) << readFile("err.txt");
    if (waiting) kill(pid, signal);
    writeAll(fifo, results.substr(half));
    close(fifo);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);

    const std::string name = signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "SIGHUP";
    const std::string error = readFile("err.txt");
    const std::string before = "korvant-export: stopped by " + name + " after line ";
    const std::string after = " of a.fifo; nothing was written for it\n";
    ASSERT_EQ(error.rfind(before, 0), 0u) << error;
    ASSERT_GT(error.size(), before.size() + after.size()) << error;
    EXPECT_EQ(error.substr(error.size() - after.size()), after);
    const int line = std::stoi(error.substr(before.size()));
    EXPECT_GT(line, 0);
    EXPECT_LE(line, std::count(results.begin(), results.end(), '\n') + 1);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(".")) {
      left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"a.fifo", "a.xlsx", "err.txt", "out", "out.txt"}));
    EXPECT_EQ(readFile("a.xlsx"), "earlier");
    EXPECT_TRUE(fs::is_empty("out"));
  }
}

}  // namespace
