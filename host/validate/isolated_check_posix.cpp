// A check in a child process (fork), so that a plug-in that crashes, aborts or hangs fails that
// check and the validator goes on with the next one. The child writes its verdict and reason
// into a pipe; a signal or an exit without a verdict is the check's failure.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/validate/check.h"

namespace plughost::validation {

CheckResult runCheckIsolated(const Check& check, Context& context) {
  const unsigned timeout = context.options().timeoutSeconds;
  const int repeat = context.options().repeat;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return runCheckHere(check, context, repeat);
  std::fflush(nullptr);  // nothing buffered may be written twice
  const pid_t child = fork();
  if (child < 0) {
    close(pipeFds[0]);
    close(pipeFds[1]);
    return runCheckHere(check, context, repeat);
  }
  if (child == 0) {
    close(pipeFds[0]);
    alarm(timeout);
    const CheckResult r = runCheckHere(check, context, repeat);
    const std::string message = std::string(r.skipped ? "S" : r.passed ? "P" : "F") + r.reason;
    for (std::size_t done = 0; done < message.size();) {
      const ssize_t n = write(pipeFds[1], message.data() + done, message.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    close(pipeFds[1]);
    _exit(0);  // no destructors, no flushing of what the parent still holds
  }
  close(pipeFds[1]);
  std::string message;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    message.append(buffer, static_cast<std::size_t>(n));
  }
  close(pipeFds[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  CheckResult result{check.name, false, false, {}, 0.0};
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    result.reason = signal == SIGALRM ? "did not finish within " + std::to_string(timeout) + " s"
                                      : std::string("the plug-in crashed the process (") +
                                            strsignal(signal) + ")";
  } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || message.empty()) {
    result.reason = "the plug-in ended the process (exit code " +
                    std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
  } else {
    result.skipped = message[0] == 'S';
    result.passed = message[0] == 'P';
    result.reason = message.substr(1);
  }
  return result;
}

}  // namespace plughost::validation
