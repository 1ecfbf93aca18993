#include "support/private_spooler.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "support/temporary_folder.h"
#include "support/tmux_session.h"

extern char** environ;

namespace tally::test {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Debian's places for the scheduler, its filters and the generic PDF printer's description.
const fs::path Scheduler = "/usr/sbin/cupsd";
const fs::path ServerBin = "/usr/lib/cups";
const fs::path DataDir = "/usr/share/cups";
const fs::path PdfPrinterPpd = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";

// The backend: "tallyfile:/folder" writes each job whole to /folder/job-NUMBER (first to a
// part file, renamed once complete, so a job file is never seen half written).
constexpr const char* Backend = R"(#!/bin/sh
if [ $# -eq 0 ]; then echo 'file tallyfile "Unknown" "Jobs written to files"'; exit 0; fi
folder=${DEVICE_URI#tallyfile:}
part="$folder/.job-$1.part"
if [ -n "$6" ]; then cat "$6" >"$part"; else cat >"$part"; fi || exit 1
mv "$part" "$folder/job-$1"
)";

void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

bool onPath(const std::string& program) {
  return runCommand({"sh", "-c", "command -v " + shellQuoted(program)}).status == 0;
}

int jobNumber(const fs::path& file) {
  return std::atoi(file.filename().string().substr(4).c_str());
}

}  // namespace

std::vector<std::string> PrivateSpooler::missingPrerequisites() {
  std::vector<std::string> missing;
  for (const fs::path& file : {Scheduler, ServerBin / "filter" / "texttopdf", PdfPrinterPpd}) {
    if (!fs::exists(file)) {
      missing.push_back(file.string());
    }
  }
  for (const char* program : {"lp", "lpadmin", "lpstat", "pdftotext", "python3"}) {
    if (!onPath(program)) {
      missing.emplace_back(program);
    }
  }
  return missing;
}

PrivateSpooler::PrivateSpooler(fs::path folder) : folder_(std::move(folder)) {
  const fs::path etc = folder_ / "etc";
  const fs::path bin = folder_ / "lib";
  for (const fs::path& made : {etc, bin / "backend", folder_ / "spool" / "tmp", folder_ / "cache",
                               folder_ / "state", folder_ / "log", folder_ / "jobs"}) {
    fs::create_directories(made);
  }
  // The filters run as the scheduler's own user (lp when it runs as root) and must reach the
  // spool.
  fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
  // The system's filters and helpers, with a backend folder of our own beside them.
  for (const char* part : {"filter", "cgi-bin", "daemon", "notifier", "monitor", "driver"}) {
    if (fs::exists(ServerBin / part)) {
      fs::create_directory_symlink(ServerBin / part, bin / part);
    }
  }
  writeFile(bin / "backend" / "tallyfile", Backend);
  // Owner-only: the scheduler runs such a backend as its own user, which can write the folder.
  fs::permissions(bin / "backend" / "tallyfile", fs::perms::owner_all);

  const std::string root = folder_.string();
  writeFile(etc / "cups-files.conf",
            "ServerRoot " + root + "/etc\nRequestRoot " + root + "/spool\nTempDir " + root +
                "/spool/tmp\nCacheDir " + root + "/cache\nStateDir " + root + "/state\nServerBin " +
                root + "/lib\nDataDir " + DataDir.string() + "\nDocumentRoot " + DataDir.string() +
                "/doc-root\nAccessLog " + root + "/log/access_log\nErrorLog " + root +
                "/log/error_log\nPageLog " + root + "/log/page_log\nFileDevice No\n");
  // The socket only, no network port; no sharing, no browsing, no web pages; anyone who can
  // reach the socket (only this test) may do anything.
  writeFile(etc / "cupsd.conf", "Listen " + server() +
                                    "\nLogLevel info\nWebInterface No\nBrowsing No\n"
                                    "BrowseLocalProtocols none\nDefaultAuthType None\n"
                                    "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                    "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                    "  </Limit>\n</Policy>\n");

  const std::string log = (folder_ / "log" / "cupsd.out").string();
  std::vector<std::string> arguments = {Scheduler.string(),
                                        "-f",
                                        "-c",
                                        (etc / "cupsd.conf").string(),
                                        "-s",
                                        (etc / "cups-files.conf").string()};
  std::vector<char*> argv;
  for (std::string& argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  const int spawned = ::posix_spawn(&scheduler_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    scheduler_ = -1;
    return;
  }
  const auto deadline = Clock::now() + std::chrono::seconds(15);
  while (!started_ && Clock::now() < deadline) {
    started_ = fs::exists(server()) && run({"lpstat", "-r"}) == 0;
    if (!started_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
}

PrivateSpooler::~PrivateSpooler() {
  if (scheduler_ <= 0) {
    return;
  }
  ::kill(scheduler_, SIGTERM);
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  int status = 0;
  while (::waitpid(scheduler_, &status, WNOHANG) == 0) {
    if (Clock::now() >= deadline) {
      ::kill(scheduler_, SIGKILL);
      ::waitpid(scheduler_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

int PrivateSpooler::run(std::vector<std::string> arguments) const {
  // What the commands say (lpadmin warns that printer drivers are deprecated) goes to the log.
  arguments.insert(
      arguments.begin(),
      {"env", "CUPS_SERVER=" + server(), "sh", "-c",
       "exec \"$@\" 2>>" + shellQuoted((folder_ / "log" / "commands").string()), "sh"});
  return runCommand(arguments).status;
}

bool PrivateSpooler::addQueue(const std::string& name, const std::vector<std::string>& options) {
  fs::create_directories(jobFolder(name));
  std::vector<std::string> arguments = {"lpadmin", "-p", name,
                                        "-E",      "-v", "tallyfile:" + jobFolder(name).string()};
  arguments.insert(arguments.end(), options.begin(), options.end());
  return run(arguments) == 0;
}

bool PrivateSpooler::addRawQueue(const std::string& name) {
  return addQueue(name, {});
}

bool PrivateSpooler::addPdfQueue(const std::string& name) {
  return addQueue(name, {"-P", PdfPrinterPpd.string()});
}

std::vector<fs::path> PrivateSpooler::waitForJobs(const std::string& queue, std::size_t count,
                                                  int timeoutMilliseconds) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
  std::vector<fs::path> jobs;
  for (;;) {
    jobs.clear();
    for (const auto& entry : fs::directory_iterator(jobFolder(queue))) {
      if (entry.path().filename().string().rfind("job-", 0) == 0) {
        jobs.push_back(entry.path());
      }
    }
    if (jobs.size() >= count || Clock::now() >= deadline) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::sort(jobs.begin(), jobs.end(),
            [](const fs::path& a, const fs::path& b) { return jobNumber(a) < jobNumber(b); });
  return jobs;
}

std::string PrivateSpooler::log() const {
  return readFile(folder_ / "log" / "error_log") + readFile(folder_ / "log" / "cupsd.out") +
         readFile(folder_ / "log" / "commands");
}

}  // namespace tally::test
