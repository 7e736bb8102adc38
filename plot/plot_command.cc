#include "plot/plot_command.h"

#include <fstream>

#include "plot/picture.h"
#include "results/results_file.h"

namespace plot {
namespace {

constexpr const char* kUsage =
    "usage: korvant-plot RESULTS [-o FILE.svg]\n"
    "\n"
    "Draws the results file of a korvant study as one self-contained SVG picture:\n"
    "  - the frequency scan: the bus impedance |Z| of the FS table on a logarithmic\n"
    "    axis against the harmonic order, with the tuning order of each filter\n"
    "    branch and the orders of the injected harmonic currents marked;\n"
    "  - the harmonic duty: the root-sum-square harmonic current of each element,\n"
    "    and its value with the fundamental current included;\n"
    "  - the bus voltage distortion: each harmonic's DU in % of the phase voltage,\n"
    "    and the total, beside the IEEE Std 519-2014 limits for the bus voltage.\n"
    "A table the results file lacks is said so in the picture.\n"
    "\n"
    "options:\n"
    "  -o FILE.svg  the picture to write (default: RESULTS with the extension .svg)\n"
    "  --help       this text\n"
    "  --version    the program's version\n"
    "\n"
    "exit status: 0 done, 1 usage or file error, 2 RESULTS is not a results file\n";

}  // namespace

std::string defaultOutputName(const std::string& results) {
  const std::size_t slash = results.find_last_of('/');
  const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = results.find_last_of('.');
  // A leading dot starts a hidden file's name, not its extension.
  const bool hasExtension = dot != std::string::npos && dot > name;
  return (hasExtension ? results.substr(0, dot) : results) + ".svg";
}

int runPlotCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string input, output;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      out << kUsage;
      return kExitOk;
    }
    if (a == "--version") {
      out << "korvant-plot " KORVANT_VERSION "\n";
      return kExitOk;
    }
    if (a == "-o") {
      if (i + 1 == args.size()) {
        err << "korvant-plot: -o needs a file name\n";
        return kExitFailure;
      }
      output = args[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      err << "korvant-plot: unknown option " << a << "\n" << kUsage;
      return kExitFailure;
    } else if (input.empty()) {
      input = a;
    } else {
      err << "korvant-plot: one results file at a time\n";
      return kExitFailure;
    }
  }
  if (input.empty()) {
    err << kUsage;
    return kExitFailure;
  }
  if (output.empty()) output = defaultOutputName(input);
  if (output == input) {
    err << "korvant-plot: the picture would overwrite " << input << "; name it with -o\n";
    return kExitFailure;
  }

  std::ifstream in(input, std::ios::binary);
  if (!in) {
    err << "korvant-plot: cannot open " << input << "\n";
    return kExitFailure;
  }
  results::ResultsFile file;
  std::string error;
  if (!results::readResultsFile(in, input, &file, &error)) {
    err << error << "\n";
    return kExitNotResults;
  }
  const std::string svg = drawPicture(file, input);
  std::ofstream picture(output, std::ios::binary);
  if (!(picture << svg) || !picture.flush()) {
    err << "korvant-plot: cannot write " << output << "\n";
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace plot
