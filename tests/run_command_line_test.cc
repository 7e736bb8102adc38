// korvant from the command line against the dialogue: for each form of the
// command line, the files written, the console and the exit status are those
// of dialogue runs given the same answers, study by study.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;
using test_support::quoted;
using test_support::readFile;
using test_support::ScratchDir;
using test_support::shellStatus;
using test_support::writeFile;

const std::string kKorvant = KORVANT_BINARY;

// Every file under `folder`, with its bytes.
std::map<std::string, std::string> filesIn(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(folder).string();
    if (entry.is_regular_file()) files[name] = readFile(entry.path());
  }
  return files;
}

// The studies of the tests, in the folder work/ where the runs take place:
// the two examples, one that stops at its first branch (status 1) and one
// with a bad number (status 2).
void writeStudies() {
  fs::create_directory("work");
  for (const char* name : {"plant13.dat", "pumps6.dat"}) {
    fs::copy_file(fs::path(EXAMPLES_DIR) / name, fs::path("work") / name);
  }
  writeFile(
      "work/stop.dat",
      "STOP                          S-1\n\n40, 0, 0, 0, 0\n0, 0, 0, 0, 0\n0, 0\n0, 0, 13.8, 60\n");
  writeFile("work/bad.dat", "BAD                           B-1\n\n40, 1.4, 0.x\n");
}

struct ProgramRun {
  int status = 0;
  std::string console, errors;
  std::map<std::string, std::string> files;
};

ProgramRun commandLine(const std::string& args) {
  ScratchDir dir;
  writeStudies();
  ProgramRun run;
  run.status = shellStatus("cd work && " + kKorvant + " " + args +
                           " < /dev/null > ../out.txt 2> ../err.txt");
  run.console = readFile("out.txt");
  run.errors = readFile("err.txt");
  run.files = filesIn("work");
  return run;
}

// The dialogue runs one after the other in one folder; the console shows
// what follows the dialogue ("=>" and " ..." after the report type).
ProgramRun dialogues(const std::vector<std::string>& answers) {
  ScratchDir dir;
  writeStudies();
  ProgramRun run;
  for (const std::string& a : answers) {
    writeFile("answers", a);
    run.status = std::max(run.status, shellStatus("cd work && " + kKorvant +
                                                  " < ../answers > ../out.txt 2> ../err.txt"));
    const std::string console = readFile("out.txt");
    const std::string endOfDialogue = "\n=>\n...";
    const std::size_t end = console.rfind(endOfDialogue);
    run.console += end == std::string::npos ? console : console.substr(end + endOfDialogue.size());
    run.errors += readFile("err.txt");
  }
  run.files = filesIn("work");
  return run;
}

TEST(RunCommandLine, EachFormWritesWhatTheDialogueWrites) {
  struct Form {
    const char* what;
    std::string args;
    std::vector<std::string> answers;  // dialogue runs with the same files
    int status;
    std::string errors = "";  // "" where the dialogue's errors are expected
  };
  const Form forms[] = {
      {"one study", "plant13.dat", {"plant13.dat\nplant13.res\nNUL\n0\n"}, 0},
      {"several",
       "plant13.dat pumps6.dat",
       {"plant13.dat\nplant13.res\nNUL\n0\n", "pumps6.dat\npumps6.res\nNUL\n0\n"},
       0},
      {"-o", "-o r.txt plant13.dat", {"plant13.dat\nr.txt\nNUL\n0\n"}, 0},
      {"-l", "-l l.txt plant13.dat", {"plant13.dat\nplant13.res\nl.txt\n0\n"}, 0},
      {"-L",
       "-L plant13.dat pumps6.dat",
       {"plant13.dat\nplant13.res\nplant13.lst\n0\n", "pumps6.dat\npumps6.res\npumps6.lst\n0\n"},
       0},
      {"-t 2", "-t 2 -L pumps6.dat", {"pumps6.dat\npumps6.res\npumps6.lst\n2\n"}, 0},
      {"-t 1 and devices",
       "-t 1 -o CON -l NUL.LST plant13.dat",
       {"plant13.dat\nCON\nNUL.LST\n1\n"},
       0},
      {"the highest status, each study named",
       "stop.dat plant13.dat bad.dat",
       {"stop.dat\nstop.res\nNUL\n0\n", "plant13.dat\nplant13.res\nNUL\n0\n",
        "bad.dat\nbad.res\nNUL\n0\n"},
       2,
       "korvant: stop.dat: branch 1 needs two of C, L and N; the run stopped there\n"
       "korvant: bad.dat:3: invalid number '0.x'\n"},
      {"a data file that does not exist",
       "nosuch.dat pumps6.dat",
       {"nosuch.dat\nnosuch.res\nNUL\n0\n", "pumps6.dat\npumps6.res\nNUL\n0\n"},
       2},
      {"an output that is the data file",
       "-o ./plant13.dat plant13.dat",
       {"plant13.dat\n./plant13.dat\nNUL\n0\n"},
       2,
       "korvant: plant13.dat: results file \"./plant13.dat\" is the data file; nothing was "
       "written\n"},
      {"an unknown option",
       "-x plant13.dat",
       {},
       2,
       "korvant: unknown option -x\n"
       "usage: korvant [-t TYPE] [-o RESULTS] [-l LISTING] [-L] [-q] DATA...\n"
       "       korvant (the dialogue); korvant -h for more\n"},
      {"a missing DATA",
       "-t 2 -L",
       {},
       2,
       "korvant: no data file named\n"
       "usage: korvant [-t TYPE] [-o RESULTS] [-l LISTING] [-L] [-q] DATA...\n"
       "       korvant (the dialogue); korvant -h for more\n"},
      {"two studies, one results file",
       "plant13.dat plant13.txt",
       {},
       2,
       "korvant: results file \"plant13.res\" of plant13.txt is also the results file of "
       "plant13.dat; nothing was run\n"},
      {"a study's output is another's data",
       "-L pumps6.dat pumps6.lst",
       {},
       2,
       "korvant: data listing file \"pumps6.lst\" of pumps6.dat is the data file pumps6.lst; "
       "nothing was run\n"},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.what);
    const ProgramRun cli = commandLine(form.args);
    const ProgramRun dialogue = dialogues(form.answers);
    EXPECT_EQ(cli.status, form.status);
    if (!form.answers.empty()) {
      EXPECT_EQ(dialogue.status, form.status);
    }
    EXPECT_EQ(cli.files, dialogue.files);
    EXPECT_EQ(cli.console, dialogue.console);
    EXPECT_EQ(cli.errors, form.errors.empty() ? dialogue.errors : form.errors);
  }
}

TEST(RunCommandLine, QuietLeavesOutTheClosingReport) {
  const ProgramRun quiet = commandLine("-q -L plant13.dat stop.dat");
  const ProgramRun loud = commandLine("-L plant13.dat stop.dat");
  EXPECT_EQ(quiet.status, 1);
  EXPECT_EQ(quiet.console, "");
  EXPECT_EQ(quiet.errors, loud.errors);
  EXPECT_EQ(quiet.files, loud.files);
  // The results on the console are not the closing report.
  const std::string shown = commandLine("-o CON plant13.dat").console;
  EXPECT_EQ(commandLine("-q -o CON plant13.dat").console,
            shown.substr(0, shown.find("\n...\nFIN DE LA EJECUCION")));
}

// The dialogue reads a typed NUL.RES as the null device; a name that the
// program makes from the data file's name is always a file on disk, so a
// study named NUL.dat keeps its results. (On Windows no NUL.dat can be read.)
TEST(RunCommandLine, NamesMadeFromTheDataFileAreDiskFiles) {
  ScratchDir dir;
  fs::copy_file(fs::path(EXAMPLES_DIR) / "plant13.dat", "NUL.dat");
  fs::copy_file(fs::path(EXAMPLES_DIR) / "plant13.dat", "p.dat");
  writeFile("answers", "p.dat\np.res\np.lst\n0\n");
  ASSERT_EQ(shellStatus(kKorvant + " < answers > /dev/null 2>&1"), 0);
  ASSERT_EQ(shellStatus(kKorvant + " -q -L NUL.dat > out.txt 2> err.txt"), 0);
  EXPECT_EQ(readFile("err.txt"), "");
  EXPECT_EQ(readFile("NUL.res"), readFile("p.res"));
  EXPECT_EQ(readFile("NUL.lst"), readFile("p.lst"));
}

TEST(RunCommandLine, LongNamesUsedWholeWhereTheDialogueCutsThem) {
  const std::string folder = "estudios_de_armonicos_2026/planta_norte";
  const std::string data = folder + "/resultados_planta_norte_2026_revision3.dat";
  ScratchDir dir;
  fs::create_directories(folder);
  fs::copy_file(fs::path(EXAMPLES_DIR) / "plant13.dat", data);
  ASSERT_EQ(shellStatus(kKorvant + " -L " + quoted(data) + " > out.txt 2> err.txt"), 0);
  const std::string stem = data.substr(0, data.size() - 4);
  EXPECT_EQ(readFile("err.txt"), "");
  EXPECT_EQ(readFile("out.txt"), "\n...\nFIN DE LA EJECUCION DEL PROGRAMA\n     DATOS: " + data +
                                     "\nRESULTADOS: " + stem + ".res\nRESULTADOS: " + stem +
                                     ".lst\nStop - Program terminated.\n");
  fs::copy_file(data, "p.dat");
  writeFile("answers", "p.dat\np.res\np.lst\n0\n");
  ASSERT_EQ(shellStatus(kKorvant + " < answers > /dev/null"), 0);
  EXPECT_EQ(readFile(stem + ".res"), readFile("p.res"));
  EXPECT_EQ(readFile(stem + ".lst"), readFile("p.lst"));
}

}  // namespace
}  // namespace korvant
