// Entry of the plughost executable: the command line, the terminal check and Ctrl-C, which stops
// processing cleanly (the partial output is removed) instead of killing the process mid-write.
#include <csignal>
#include <cstdio>
#include <iostream>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "host/tool/plughost_tool.h"
#include "host/tool/terminal.h"

namespace {

volatile std::sig_atomic_t gInterrupted = 0;

extern "C" void onInterrupt(int) {
  gInterrupted = 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGINT, onInterrupt);
  std::signal(SIGTERM, onInterrupt);
  plughost::useBinaryStandardStreams();
  plughost::ToolEnvironment environment;
  environment.input = &std::cin;
  environment.stderrIsTerminal = plughost::isTerminal(stderr);
  environment.interrupted = [] { return gInterrupted != 0; };
#if defined(_WIN32)
  char self[MAX_PATH + 1] = {};
  const DWORD length = ::GetModuleFileNameA(nullptr, self, MAX_PATH);
  if (length > 0 && length < MAX_PATH) environment.programPath = self;
#endif
  const std::vector<std::string> args(argv + 1, argv + argc);
  return plughost::runPlughost(args, std::cout, std::cerr, environment);
}
