/* A fault-injection library for LD_PRELOAD: makes chosen calls of the C library fail with a
 * chosen error number, for the paths that contain a chosen text (or for every path), at one
 * call only or at every call from there on. It lets the tests run the real program on the real
 * file system while its stat, open, read, write, fsync, rename, link, unlink, fchown, fchmod or
 * close fails where the kernel would let it fail.
 *
 * Set by the environment:
 *   TALLYMATE_FAULT_CALLS    the calls, comma-separated: stat lstat fstat fstatat statx open
 *                            openat read write fsync rename renameat link unlink fchown fchmod
 *                            close, or "all" (default: all)
 *   TALLYMATE_FAULT_PATH     only calls on a path that contains this text count (default:
 *                            every path); a call on a descriptor is taken by the descriptor's
 *                            path, a relative path from the working folder
 *   TALLYMATE_FAULT_ERRNO    the error number, or EIO ESTALE EACCES EPERM ENOSPC EROFS EDQUOT
 *                            (default EIO)
 *   TALLYMATE_FAULT_AT       the counted call that fails, from 1 (default 0: none fails)
 *   TALLYMATE_FAULT_FROM     "1": every counted call from TALLYMATE_FAULT_AT on fails too
 *   TALLYMATE_FAULT_PROGRAM  acts only in a program of this name (default: in every one)
 *   TALLYMATE_FAULT_COUNT    a file that receives, at exit, the number of calls counted
 *   TALLYMATE_FAULT_TRACE    a file that receives a line for each call counted: its number,
 *                            the call and the path
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

enum call {
  CALL_STAT,
  CALL_LSTAT,
  CALL_FSTAT,
  CALL_FSTATAT,
  CALL_STATX,
  CALL_OPEN,
  CALL_OPENAT,
  CALL_READ,
  CALL_WRITE,
  CALL_FSYNC,
  CALL_RENAME,
  CALL_RENAMEAT,
  CALL_LINK,
  CALL_UNLINK,
  CALL_FCHOWN,
  CALL_FCHMOD,
  CALL_CLOSE,
  CALL_COUNT
};

static const char *const call_names[CALL_COUNT] = {
    "stat",   "lstat",    "fstat", "fstatat", "statx",  "open",   "openat", "read",  "write",
    "fsync",  "rename",   "renameat", "link", "unlink", "fchown", "fchmod", "close"};

static struct {
  int ready;
  int active;
  int chosen[CALL_COUNT];
  char path[PATH_MAX];
  int error;
  long at;
  int from;
  char count_file[PATH_MAX];
  char trace_file[PATH_MAX];
  long counted;
} shim;

static int error_of(const char *text) {
  static const struct {
    const char *name;
    int value;
  } names[] = {{"EIO", EIO},       {"ESTALE", ESTALE}, {"EACCES", EACCES}, {"EPERM", EPERM},
               {"ENOSPC", ENOSPC}, {"EROFS", EROFS},   {"EDQUOT", EDQUOT}};
  for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i) {
    if (strcmp(text, names[i].name) == 0) {
      return names[i].value;
    }
  }
  const int number = atoi(text);
  return number > 0 ? number : EIO;
}

static void copy_text(char *into, size_t size, const char *text) {
  if (text != NULL) {
    strncpy(into, text, size - 1);
    into[size - 1] = '\0';
  }
}

static void set_up(void) {
  if (shim.ready) {
    return;
  }
  shim.ready = 1;
  const char *program = getenv("TALLYMATE_FAULT_PROGRAM");
  shim.active = program == NULL || strcmp(program, program_invocation_short_name) == 0;
  const char *calls = getenv("TALLYMATE_FAULT_CALLS");
  for (int call = 0; call < CALL_COUNT; ++call) {
    shim.chosen[call] = calls == NULL || strcmp(calls, "all") == 0;
  }
  if (calls != NULL && strcmp(calls, "all") != 0) {
    char list[512];
    copy_text(list, sizeof list, calls);
    for (char *save = NULL, *word = strtok_r(list, ",", &save); word != NULL;
         word = strtok_r(NULL, ",", &save)) {
      for (int call = 0; call < CALL_COUNT; ++call) {
        if (strcmp(word, call_names[call]) == 0) {
          shim.chosen[call] = 1;
        }
      }
    }
  }
  copy_text(shim.path, sizeof shim.path, getenv("TALLYMATE_FAULT_PATH"));
  const char *error = getenv("TALLYMATE_FAULT_ERRNO");
  shim.error = error == NULL ? EIO : error_of(error);
  const char *at = getenv("TALLYMATE_FAULT_AT");
  shim.at = at == NULL ? 0 : atol(at);
  const char *from = getenv("TALLYMATE_FAULT_FROM");
  shim.from = from != NULL && strcmp(from, "1") == 0;
  copy_text(shim.count_file, sizeof shim.count_file, getenv("TALLYMATE_FAULT_COUNT"));
  copy_text(shim.trace_file, sizeof shim.trace_file, getenv("TALLYMATE_FAULT_TRACE"));
}

/* Appends one line to the trace, by raw system calls. */
static void trace(enum call call, const char *path, int failed) {
  if (shim.trace_file[0] == '\0') {
    return;
  }
  char line[PATH_MAX + 64];
  const int length = snprintf(line, sizeof line, "%ld %s %s%s\n", shim.counted, call_names[call],
                              path == NULL ? "" : path, failed ? " FAILED" : "");
  const long fd = syscall(SYS_openat, AT_FDCWD, shim.trace_file,
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd >= 0 && length > 0) {
    syscall(SYS_write, fd, line, (size_t)length < sizeof line ? (size_t)length : sizeof line);
    syscall(SYS_close, fd);
  }
}

/* The count is written by raw system calls, so that nothing here is counted or failed. */
__attribute__((destructor)) static void write_count(void) {
  if (!shim.ready || !shim.active || shim.count_file[0] == '\0') {
    return;
  }
  char text[32];
  const int length = snprintf(text, sizeof text, "%ld\n", shim.counted);
  const long fd = syscall(SYS_openat, AT_FDCWD, shim.count_file, O_WRONLY | O_CREAT | O_TRUNC,
                          0600);
  if (fd >= 0) {
    syscall(SYS_write, fd, text, (size_t)length);
    syscall(SYS_close, fd);
  }
}

/* The path of an open descriptor, or of the folder a descriptor stands for. */
static void path_of_fd(int fd, char *path, size_t size) {
  char link[64];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const long length = syscall(SYS_readlinkat, AT_FDCWD, link, path, size - 1);
  path[length > 0 ? length : 0] = '\0';
}

/* `name` as a whole path: from the folder of `dirfd` (the working folder for AT_FDCWD). */
static void whole_path(int dirfd, const char *name, char *path, size_t size) {
  path[0] = '\0';
  if (name == NULL) {
    return;
  }
  if (name[0] == '/') {
    copy_text(path, size, name);
    return;
  }
  char folder[PATH_MAX];
  if (dirfd == AT_FDCWD) {
    if (syscall(SYS_getcwd, folder, sizeof folder) <= 0) {
      folder[0] = '\0';
    }
  } else {
    path_of_fd(dirfd, folder, sizeof folder);
  }
  snprintf(path, size, "%s/%s", folder, name);
}

/* Whether this call, on this path, is to fail; counts it when it is one of those watched. */
static int fails(enum call call, const char *path) {
  set_up();
  if (!shim.active || !shim.chosen[call]) {
    return 0;
  }
  if (shim.path[0] != '\0' && (path == NULL || strstr(path, shim.path) == NULL)) {
    return 0;
  }
  ++shim.counted;
  const int failed =
      shim.at > 0 && (shim.counted == shim.at || (shim.from && shim.counted > shim.at));
  trace(call, path, failed);
  if (failed) {
    errno = shim.error;
  }
  return failed;
}

static int fails_at(enum call call, int dirfd, const char *name) {
  char path[PATH_MAX];
  whole_path(dirfd, name, path, sizeof path);
  return fails(call, path);
}

static int fails_fd(enum call call, int fd) {
  char path[PATH_MAX];
  path_of_fd(fd, path, sizeof path);
  return fails(call, path);
}

#define REAL(name, type) ((type)dlsym(RTLD_NEXT, name))

/* --- The calls ------------------------------------------------------------------------- */

#define STAT_LIKE(name, call, type)                                    \
  int name(const char *path, type *status) {                          \
    if (fails_at(call, AT_FDCWD, path)) {                              \
      return -1;                                                       \
    }                                                                  \
    return REAL(#name, int (*)(const char *, type *))(path, status);  \
  }
STAT_LIKE(stat, CALL_STAT, struct stat)
STAT_LIKE(stat64, CALL_STAT, struct stat64)
STAT_LIKE(lstat, CALL_LSTAT, struct stat)
STAT_LIKE(lstat64, CALL_LSTAT, struct stat64)

#define FSTAT_LIKE(name, type)                                  \
  int name(int fd, type *status) {                              \
    if (fails_fd(CALL_FSTAT, fd)) {                             \
      return -1;                                                \
    }                                                           \
    return REAL(#name, int (*)(int, type *))(fd, status);       \
  }
FSTAT_LIKE(fstat, struct stat)
FSTAT_LIKE(fstat64, struct stat64)

#define FSTATAT_LIKE(name, type)                                                            \
  int name(int dirfd, const char *path, type *status, int flags) {                         \
    if (fails_at(CALL_FSTATAT, dirfd, path)) {                                              \
      return -1;                                                                            \
    }                                                                                       \
    return REAL(#name, int (*)(int, const char *, type *, int))(dirfd, path, status, flags); \
  }
FSTATAT_LIKE(fstatat, struct stat)
FSTATAT_LIKE(fstatat64, struct stat64)

int statx(int dirfd, const char *path, int flags, unsigned int mask, struct statx *status) {
  if (fails_at(CALL_STATX, dirfd, path)) {
    return -1;
  }
  return REAL("statx", int (*)(int, const char *, int, unsigned int, struct statx *))(
      dirfd, path, flags, mask, status);
}

static mode_t mode_argument(int flags, va_list arguments) {
  return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE
             ? (mode_t)va_arg(arguments, unsigned int)
             : 0;
}

#define OPEN_LIKE(name)                                                         \
  int name(const char *path, int flags, ...) {                                  \
    va_list arguments;                                                          \
    va_start(arguments, flags);                                                 \
    const mode_t mode = mode_argument(flags, arguments);                        \
    va_end(arguments);                                                          \
    if (fails_at(CALL_OPEN, AT_FDCWD, path)) {                                  \
      return -1;                                                                \
    }                                                                           \
    return REAL(#name, int (*)(const char *, int, ...))(path, flags, mode);     \
  }
OPEN_LIKE(open)
OPEN_LIKE(open64)

#define OPEN_CHECKED(name)                                               \
  int name(const char *path, int flags) {                                \
    if (fails_at(CALL_OPEN, AT_FDCWD, path)) {                           \
      return -1;                                                         \
    }                                                                    \
    return REAL(#name, int (*)(const char *, int))(path, flags);         \
  }
OPEN_CHECKED(__open_2)
OPEN_CHECKED(__open64_2)

#define OPENAT_LIKE(name)                                                           \
  int name(int dirfd, const char *path, int flags, ...) {                           \
    va_list arguments;                                                              \
    va_start(arguments, flags);                                                     \
    const mode_t mode = mode_argument(flags, arguments);                            \
    va_end(arguments);                                                              \
    if (fails_at(CALL_OPENAT, dirfd, path)) {                                       \
      return -1;                                                                    \
    }                                                                               \
    return REAL(#name, int (*)(int, const char *, int, ...))(dirfd, path, flags, mode); \
  }
OPENAT_LIKE(openat)
OPENAT_LIKE(openat64)

ssize_t read(int fd, void *buffer, size_t size) {
  if (fails_fd(CALL_READ, fd)) {
    return -1;
  }
  return REAL("read", ssize_t (*)(int, void *, size_t))(fd, buffer, size);
}

ssize_t __read_chk(int fd, void *buffer, size_t size, size_t room) {
  if (fails_fd(CALL_READ, fd)) {
    return -1;
  }
  return REAL("__read_chk", ssize_t (*)(int, void *, size_t, size_t))(fd, buffer, size, room);
}

ssize_t write(int fd, const void *buffer, size_t size) {
  if (fails_fd(CALL_WRITE, fd)) {
    return -1;
  }
  return REAL("write", ssize_t (*)(int, const void *, size_t))(fd, buffer, size);
}

int fsync(int fd) {
  if (fails_fd(CALL_FSYNC, fd)) {
    return -1;
  }
  return REAL("fsync", int (*)(int))(fd);
}

int fdatasync(int fd) {
  if (fails_fd(CALL_FSYNC, fd)) {
    return -1;
  }
  return REAL("fdatasync", int (*)(int))(fd);
}

int rename(const char *from, const char *to) {
  if (fails_at(CALL_RENAME, AT_FDCWD, to) ) {
    return -1;
  }
  return REAL("rename", int (*)(const char *, const char *))(from, to);
}

int renameat(int fromfd, const char *from, int tofd, const char *to) {
  if (fails_at(CALL_RENAMEAT, tofd, to)) {
    return -1;
  }
  return REAL("renameat", int (*)(int, const char *, int, const char *))(fromfd, from, tofd, to);
}

int renameat2(int fromfd, const char *from, int tofd, const char *to, unsigned int flags) {
  if (fails_at(CALL_RENAMEAT, tofd, to)) {
    return -1;
  }
  return REAL("renameat2", int (*)(int, const char *, int, const char *, unsigned int))(
      fromfd, from, tofd, to, flags);
}

int link(const char *from, const char *to) {
  if (fails_at(CALL_LINK, AT_FDCWD, to)) {
    return -1;
  }
  return REAL("link", int (*)(const char *, const char *))(from, to);
}

int linkat(int fromfd, const char *from, int tofd, const char *to, int flags) {
  if (fails_at(CALL_LINK, tofd, to)) {
    return -1;
  }
  return REAL("linkat", int (*)(int, const char *, int, const char *, int))(fromfd, from, tofd,
                                                                             to, flags);
}

int unlink(const char *path) {
  if (fails_at(CALL_UNLINK, AT_FDCWD, path)) {
    return -1;
  }
  return REAL("unlink", int (*)(const char *))(path);
}

int unlinkat(int dirfd, const char *path, int flags) {
  if (fails_at(CALL_UNLINK, dirfd, path)) {
    return -1;
  }
  return REAL("unlinkat", int (*)(int, const char *, int))(dirfd, path, flags);
}

int fchown(int fd, uid_t owner, gid_t group) {
  if (fails_fd(CALL_FCHOWN, fd)) {
    return -1;
  }
  return REAL("fchown", int (*)(int, uid_t, gid_t))(fd, owner, group);
}

int fchmod(int fd, mode_t mode) {
  if (fails_fd(CALL_FCHMOD, fd)) {
    return -1;
  }
  return REAL("fchmod", int (*)(int, mode_t))(fd, mode);
}

/* A close that fails has still closed the descriptor, as the kernel does (Linux). */
int close(int fd) {
  const int failed = fails_fd(CALL_CLOSE, fd);
  const int result = REAL("close", int (*)(int))(fd);
  if (failed) {
    errno = shim.error;
    return -1;
  }
  return result;
}
