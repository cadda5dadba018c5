// Windows-style command-line splitting, and a detached start by double fork with exec errors piped back.
#include "platform/ProcessLauncher.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Cp932.h"
#include "platform/NativePath.h"

namespace plat {

std::vector<std::string> SplitCommandLine(std::string_view params) {
  std::vector<std::string> args;
  const size_t n = params.size();
  size_t i = 0;
  for (;;) {
    while (i < n && (params[i] == ' ' || params[i] == '\t')) ++i;
    if (i >= n) break;
    std::string arg;
    bool quoted = false;
    while (i < n) {
      const unsigned char c = static_cast<unsigned char>(params[i]);
      if (!quoted && (c == ' ' || c == '\t')) break;
      if (c == '\\') {
        const size_t start = i;
        while (i < n && params[i] == '\\') ++i;
        const size_t count = i - start;
        if (i < n && params[i] == '"') {
          arg.append(count / 2, '\\');
          if (count % 2 == 1) {
            arg += '"';
            ++i;
          }
          // With an even count the quote is handled as a quote below.
        } else {
          arg.append(count, '\\');
        }
        continue;
      }
      if (c == '"') {
        if (quoted && i + 1 < n && params[i + 1] == '"') {
          arg += '"';
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
        continue;
      }
      if (IsSjisLead(c) && i + 1 < n) {
        arg.append(params.substr(i, 2));
        i += 2;
        continue;
      }
      arg += static_cast<char>(c);
      ++i;
    }
    args.push_back(std::move(arg));
  }
  return args;
}

namespace {

// Only async-signal-safe calls from here on: the caller may have other threads,
// and the child of fork() holds a copy of just this one.
[[noreturn]] void ReportAndExit(int fd, int err) {
  // Four bytes into an empty pipe: the write cannot block or come out short.
  const ssize_t written = write(fd, &err, sizeof err);
  (void)written;
  _exit(127);
}

[[noreturn]] void RunDetachedChild(const char* path, char* const* argv, const char* dir, int reportFd, int nullFd) {
  setsid();
  const pid_t grandchild = fork();
  if (grandchild < 0) ReportAndExit(reportFd, errno);
  if (grandchild > 0) _exit(0);

  // The new program starts with default signal handling and nothing blocked,
  // whatever the calling process had set up.
  struct sigaction dfl = {};
  dfl.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &dfl, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);

  if (nullFd >= 0) dup2(nullFd, STDIN_FILENO);
  if (dir[0] != '\0' && chdir(dir) != 0) ReportAndExit(reportFd, errno);
  // Descriptors of the caller are not the new program's business.
  if (reportFd > 3) close_range(3, static_cast<unsigned>(reportFd) - 1, 0);
  close_range(static_cast<unsigned>(reportFd) + 1, ~0u, 0);
  execv(path, argv);
  ReportAndExit(reportFd, errno);
}

}  // namespace

bool LaunchDetached(std::string_view program, const std::vector<std::string>& args, std::string_view workDir) {
  if (program.empty() || program[0] != '/') return false;
  std::string path;
  if (!NativePath(program, path)) return false;
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || access(path.c_str(), X_OK) != 0) return false;
  std::string dir;
  if (!workDir.empty() && !NativePath(workDir, dir)) return false;

  // Everything the child needs is prepared before fork: no allocation after it.
  std::vector<std::string> nativeArgs;
  nativeArgs.reserve(args.size() + 1);
  nativeArgs.push_back(path);
  for (const std::string& arg : args) {
    std::string native;
    if (arg.find('\0') != std::string::npos || !Cp932ToUtf8(arg, native)) return false;
    nativeArgs.push_back(std::move(native));
  }
  std::vector<char*> argv;
  argv.reserve(nativeArgs.size() + 1);
  for (std::string& arg : nativeArgs) argv.push_back(arg.data());
  argv.push_back(nullptr);

  // The grandchild reports a failure before exec through this pipe; a
  // successful exec closes it empty.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return false;
  const int nullFd = open("/dev/null", O_RDONLY | O_CLOEXEC);

  const pid_t child = fork();
  if (child == 0) {
    close(report[0]);
    RunDetachedChild(path.c_str(), argv.data(), dir.c_str(), report[1], nullFd);
  }
  close(report[1]);
  if (nullFd >= 0) close(nullFd);
  if (child < 0) {
    close(report[0]);
    return false;
  }

  int status = 0;
  pid_t waited;
  do {
    waited = waitpid(child, &status, 0);
  } while (waited < 0 && errno == EINTR);
  // A caller that ignores SIGCHLD has the child reaped already (ECHILD); the
  // pipe still tells the outcome.
  const bool childOk = waited < 0 ? errno == ECHILD : (WIFEXITED(status) && WEXITSTATUS(status) == 0);

  int err = 0;
  ssize_t got;
  do {
    got = read(report[0], &err, sizeof err);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  return childOk && got == 0;
}

}  // namespace plat
