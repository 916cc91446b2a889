// A check in a process of its own on Windows, which has no fork: the plughost executable is
// started again with the same options and --only the one check, its report goes to a file, and a
// crash (an exception code as exit code), a hang or an exit without a verdict is the check's
// failure. Without an executable to start, the check runs in this process.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/validate/check.h"

namespace plughost::validation {

namespace {

// One argument quoted the way the C runtime splits a command line again.
std::string quoted(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
  std::string out = "\"";
  std::size_t backslashes = 0;
  for (const char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, '\\');
  return out + "\"";
}

template <class T>
std::string listOf(const std::vector<T>& values) {
  std::ostringstream text;
  for (std::size_t i = 0; i < values.size(); ++i) text << (i ? "," : "") << values[i];
  return text.str();
}

std::string commandLineFor(const Check& check, const ValidateOptions& o) {
  std::vector<std::string> args = {o.isolationProgram,
                                   "validate",
                                   o.plugin,
                                   "--only",
                                   check.name,
                                   "--strictness",
                                   std::to_string(o.strictness),
                                   "--seed",
                                   std::to_string(o.seed),
                                   "--repeat",
                                   std::to_string(o.repeat),
                                   "--timeout",
                                   std::to_string(o.timeoutSeconds)};
  if (!o.rates.empty()) args.insert(args.end(), {"--rates", listOf(o.rates)});
  if (!o.blocks.empty()) args.insert(args.end(), {"--blocks", listOf(o.blocks)});
  if (!o.golden.empty()) args.insert(args.end(), {"--golden", o.golden});
  if (o.writeGolden) args.emplace_back("--write-golden");
  std::string line;
  for (const std::string& a : args) line += (line.empty() ? "" : " ") + quoted(a);
  return line;
}

std::string describeExit(DWORD code) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(code));
  if (code >= 0xC0000000u)
    return std::string("the plug-in crashed the process (exception ") + hex + ")";
  return "the plug-in ended the process (exit code " + std::to_string(code) + ")";
}

}  // namespace

CheckResult runCheckIsolated(const Check& check, Context& context) {
  const ValidateOptions& options = context.options();
  if (options.isolationProgram.empty()) return runCheckHere(check, context, options.repeat);

  char folder[MAX_PATH + 1] = {};
  char file[MAX_PATH + 1] = {};
  if (::GetTempPathA(sizeof folder, folder) == 0 ||
      ::GetTempFileNameA(folder, "phv", 0, file) == 0) {
    return runCheckHere(check, context, options.repeat);
  }
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE report = ::CreateFileA(file, GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_TEMPORARY, nullptr);
  if (report == INVALID_HANDLE_VALUE) {
    ::DeleteFileA(file);
    return runCheckHere(check, context, options.repeat);
  }
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = report;
  startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  std::string line = commandLineFor(check, options);
  // The child must run its one check itself rather than start another child.
  ::SetEnvironmentVariableA("PLUGHOST_VALIDATE_CHILD", "1");
  const BOOL started = ::CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &process);
  ::SetEnvironmentVariableA("PLUGHOST_VALIDATE_CHILD", nullptr);
  ::CloseHandle(report);
  CheckResult result{check.name, false, false, {}, 0.0};
  if (!started) {
    ::DeleteFileA(file);
    return runCheckHere(check, context, options.repeat);
  }
  const DWORD waited = ::WaitForSingleObject(process.hProcess, options.timeoutSeconds * 1000u);
  DWORD code = 0;
  if (waited != WAIT_OBJECT_0) {
    ::TerminateProcess(process.hProcess, 1);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    result.reason = "did not finish within " + std::to_string(options.timeoutSeconds) + " s";
  } else {
    ::GetExitCodeProcess(process.hProcess, &code);
  }
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  std::string text;
  {
    std::ifstream in(file, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ::DeleteFileA(file);
  if (waited != WAIT_OBJECT_0) return result;

  // The child's report: "VERDICT name[: reason] [time]" on its first line.
  const std::string name = check.name;
  for (const char* verdict : {"PASS ", "FAIL ", "SKIP "}) {
    const std::string head = verdict + name;
    const std::size_t at = text.find(head);
    if (at == std::string::npos) continue;
    std::string rest = text.substr(at + head.size());
    rest = rest.substr(0, rest.find('\n'));
    if (!rest.empty() && rest.back() == '\r') rest.pop_back();
    const std::size_t time = rest.rfind(" [");
    if (time != std::string::npos) rest.erase(time);
    if (rest.rfind(": ", 0) == 0) rest.erase(0, 2);
    result.passed = verdict[0] == 'P';
    result.skipped = verdict[0] == 'S';
    result.reason = rest;
    return result;
  }
  result.reason = describeExit(code);
  return result;
}

}  // namespace plughost::validation
