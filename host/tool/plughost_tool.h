// The `plughost` command-line tool as a function, so that tests run exactly what the executable
// runs, in process. Errors are one line on `err` ("plughost: error: ..."), and the answer is
// the exit code.
#pragma once

#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace plughost {

struct ToolEnvironment {
  std::istream* input = nullptr;           // standard input, for "-" as an input file
  bool stderrIsTerminal = false;           // shows the progress bar
  std::function<bool()> interrupted = {};  // polled once per block while processing
  // This executable, where the validator starts it again for each check (Windows); empty: the
  // checks run in this process there.
  std::string programPath;
};

// `args` without the program name.
int runPlughost(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const ToolEnvironment& environment = {});

}  // namespace plughost
