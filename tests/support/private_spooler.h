// A CUPS scheduler of the test's own: its configuration, spool, cache, state and logs in a
// folder of its own, reached only through a Unix socket there (CUPS_SERVER), so no printer of
// the system is seen or touched. Queues added to it send their jobs to a backend of the test's
// own, which writes each job to a file.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tally::test {

class PrivateSpooler {
 public:
  // The programs and files the spooler needs that are missing here (empty when it can run).
  static std::vector<std::string> missingPrerequisites();

  // Starts the scheduler in `folder`, which stays until the spooler is gone; the folders
  // above it must let others pass (the filters run as the scheduler's user, lp when it runs
  // as root). started() tells whether it answers.
  explicit PrivateSpooler(std::filesystem::path folder);
  // Stops the scheduler and waits for it, a bounded time.
  ~PrivateSpooler();
  PrivateSpooler(const PrivateSpooler&) = delete;
  PrivateSpooler& operator=(const PrivateSpooler&) = delete;

  bool started() const { return started_; }
  // The value of CUPS_SERVER for the programs that print through it.
  std::string server() const { return (folder_ / "cups.sock").string(); }

  // A queue that prints raw: what it is sent arrives unchanged in its job files.
  bool addRawQueue(const std::string& name);
  // A queue for a PDF printer (the generic PDF printer of cups-filters): text goes through the
  // spooler's text filter, and the job files hold the PDF the printer would be sent.
  bool addPdfQueue(const std::string& name);

  // Waits until `count` jobs of the queue have been written out, for at most
  // `timeoutMilliseconds`; returns the job files written by then, in the order of the jobs.
  std::vector<std::filesystem::path> waitForJobs(const std::string& queue, std::size_t count,
                                                 int timeoutMilliseconds = 30000);
  // The scheduler's error log and what the commands said (for failure messages).
  std::string log() const;

 private:
  bool addQueue(const std::string& name, const std::vector<std::string>& options);
  std::filesystem::path jobFolder(const std::string& queue) const {
    return folder_ / "jobs" / queue;
  }
  int run(std::vector<std::string> arguments) const;

  std::filesystem::path folder_;
  pid_t scheduler_ = -1;
  bool started_ = false;
};

}  // namespace tally::test
