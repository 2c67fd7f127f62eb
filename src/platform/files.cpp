/*
 * Wraps the POSIX calls the program needs for files and processes: the current directory,
 * existence, size, removal and renaming, resolving chains of symbolic links, and starting other
 * programs. A save's temporary file gets a random hex tag after a fixed mark, is created
 * exclusively and carries an open-file-description write lock while in use. That lets a later run
 * find leftovers by their name shape, owner, link count and missing lock, and remove them.
 * ShellOpen can be switched to record paths instead of spawning anything.
 */
#include "platform/files.h"

#include <filesystem>

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <spawn.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <sstream>
#include <vector>

extern char** environ;

namespace plat {

std::string GetCurrentDir() {
    char buf[4096];
    // getcwd fails when the path outgrows the buffer or the directory is gone; "." then still
    // names the current directory.
    if (::getcwd(buf, sizeof buf) == nullptr) return ".";
    return buf;
}

bool SetCurrentDir(const std::string& dir) { return ::chdir(dir.c_str()) == 0; }

bool FileExists(const std::string& path) {
    struct stat st {};
    // stat follows links, so a dangling link counts as absent.
    return ::stat(path.c_str(), &st) == 0;
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool RenameFile(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

long long FileSize(const std::string& path) {
    struct stat st {};
    // -1 keeps a failure apart from an empty file, which gives 0.
    if (::stat(path.c_str(), &st) != 0) return -1;
    return static_cast<long long>(st.st_size);
}

// Only the last component is followed. A relative target is taken from the link's own directory:
// "/a/b" pointing to "c" becomes "/a/c". A path that does not exist resolves to itself.
bool ResolveLinks(const std::string& path, std::string& real) {
    std::string p = path;
    // The kernel's own limit on a chain of links.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            real = p;
            return true;
        }
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(p.c_str(), buf, sizeof buf - 1);
        // n is 0 only for an empty target, so target[0] below is always a real character.
        if (n <= 0) return false;
        std::string target(buf, std::size_t(n));
        if (target[0] != '/') {
            const std::size_t slash = p.rfind('/');
            if (slash != std::string::npos) target = p.substr(0, slash + 1) + target;
        }
        p = target;
    }
    errno = ELOOP;
    return false;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool NamesFile(int dir, const char* name, int fd) {
    struct stat named {}, held {};
    // AT_SYMLINK_NOFOLLOW compares a link by that name as the link itself, so the name matches
    // only the very file `fd` holds.
    return ::fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &held) == 0 && SameFile(named, held);
}

int OfdWriteLock(int fd, int cmd, int* holder) {
    // Zero l_start and l_len lock the whole file. With F_OFD_GETLK the kernel writes F_UNLCK into
    // l_type when no other open file description holds a conflicting lock.
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    const int rc = ::fcntl(fd, cmd, &fl);
    if (holder) *holder = fl.l_type;
    return rc;
}

namespace {
constexpr char kTempMark[] = ".qarv-tmp-";
constexpr std::size_t kTempMarkLength = sizeof kTempMark - 1;
constexpr std::size_t kTempTagLength = 16;
}  // namespace

std::string TempFileName(const std::string& file) {
    // Eight random bytes become the 16 hex digits of the tag.
    unsigned char bytes[kTempTagLength / 2] = {};
    std::size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n > 0) got += std::size_t(n);
        else if (errno != EINTR) break;
    }
    if (got < sizeof bytes) {
        // No getrandom: the library's own source of the system's randomness.
        try {
            std::random_device rd;
            for (unsigned char& b : bytes) b = static_cast<unsigned char>(rd());
        } catch (const std::exception&) {
        }
    }
    static const char kHex[] = "0123456789abcdef";
    std::string tag;
    // High nibble first: byte 0xa7 gives "a7".
    for (unsigned char b : bytes) tag += {kHex[b >> 4], kHex[b & 15]};
    return file + kTempMark + tag;
}

int CreateTempFile(int dir, const std::string& name, unsigned mode, std::string& tmp) {
    // O_EXCL fails on any existing name, so a clash is retried with a fresh tag, at most 16 times.
    for (int tries = 0; tries < 16; ++tries) {
        tmp = TempFileName(name);
        const int fd = ::openat(dir, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                                mode_t(mode));
        if (fd < 0 && (errno == EEXIST || errno == EINTR)) continue;  // someone else's: never ours
        if (fd < 0) return -1;
        if (OfdWriteLock(fd, F_OFD_SETLK) != 0) {
            // errno is kept across close and unlinkat so the caller sees why the lock failed.
            const int err = errno;
            ::close(fd);
            ::unlinkat(dir, tmp.c_str(), 0);
            errno = err;
            return -1;
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}

namespace {
// "<name>.qarv-tmp-<hex digits>": the name; false for anything else, however
// like a temporary file it looks.
bool SplitTempName(const std::string& file, std::string& name) {
    // The last mark counts. A name must precede it, and the tag must be non-empty, at most 16
    // digits and lower-case hex: "log.txt.qarv-tmp-0f3a" gives "log.txt".
    const std::size_t at = file.rfind(kTempMark);
    if (at == std::string::npos || at == 0 || at + kTempMarkLength >= file.size()) return false;
    const std::string tag = file.substr(at + kTempMarkLength);
    if (tag.size() > kTempTagLength || tag.find_first_not_of("0123456789abcdef") != std::string::npos) return false;
    name = file.substr(0, at);
    return true;
}

// A leftover: a regular file of this user's, with no other name, that no
// process holds (a save holds its file locked until the rename).
bool IsStaleTemp(const std::string& path) {
    struct stat st {};
    // A second link means the file is reachable under another name and is no leftover.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1)
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat now {};
    int holder = F_WRLCK;
    // The fstat check proves the file opened is the one lstat examined; only then does an unlocked
    // answer count.
    const bool stale = ::fstat(fd, &now) == 0 && SameFile(now, st) && OfdWriteLock(fd, F_OFD_GETLK, &holder) == 0 &&
                       holder == F_UNLCK;
    ::close(fd);
    return stale;
}

// Removes the stale temporary files in `dir` for which `ours` says yes.
template <class Pred>
int RemoveStale(const std::string& dir, Pred ours) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return 0;
    // Names are collected first and unlinked after closedir, so the directory is not changed while
    // readdir walks it.
    std::vector<std::string> doomed;
    while (const dirent* e = ::readdir(d)) {
        std::string name;
        if (!SplitTempName(e->d_name, name) || !ours(name)) continue;
        const std::string full = (dir.empty() ? std::string() : dir + "/") + e->d_name;
        if (IsStaleTemp(full)) doomed.push_back(full);
    }
    ::closedir(d);
    int removed = 0;
    for (const auto& f : doomed) removed += ::unlink(f.c_str()) == 0 ? 1 : 0;
    return removed;
}
}  // namespace

int RemoveStaleTempFiles(const std::string& path) {
    std::string real;
    if (!ResolveLinks(path, real)) return 0;
    const std::size_t slash = real.rfind('/');
    // A path directly under the root keeps "/" as its directory; a bare name leaves it empty,
    // which RemoveStale reads as ".".
    const std::string dir = slash == std::string::npos ? std::string() : real.substr(0, slash == 0 ? 1 : slash);
    const std::string base = slash == std::string::npos ? real : real.substr(slash + 1);
    return RemoveStale(dir, [&base](const std::string& name) { return name == base; });
}

int RemoveStaleTempFilesIn(const std::string& dir) {
    return RemoveStale(dir, [&dir](const std::string& name) {
        struct stat st {};
        // Leftovers count only while the file they were saving still exists; lstat lets a dangling
        // link count too.
        return ::lstat((dir + "/" + name).c_str(), &st) == 0;
    });
}

namespace {
bool Spawn(const std::vector<std::string>& args) {
    if (args.empty()) return false;
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The child reads standard input from /dev/null (flags 0 open it read-only). It is never
    // waited for, so true means only that it was started.
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", 0, 0);
    int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    return rc == 0;
}
}  // namespace

namespace {
bool g_shellscripted = false;
std::vector<std::string> g_shellopened;
}  // namespace

namespace shell_script {
void Enable() { g_shellscripted = true; }
const std::vector<std::string>& Opened() { return g_shellopened; }
void Clear() { g_shellopened.clear(); }
}  // namespace shell_script

bool ShellOpen(const std::string& path) {
    // When scripted, the path is recorded and success reported without spawning.
    if (g_shellscripted) {
        g_shellopened.push_back(path);
        return true;
    }
    return Spawn({"xdg-open", path});
}

bool StartProgram(const std::string& commandLine) {
    // Splits on whitespace with no quoting, so an argument containing spaces becomes several.
    std::istringstream in(commandLine);
    std::vector<std::string> args;
    std::string a;
    while (in >> a) args.push_back(a);
    return Spawn(args);
}

bool OsVersion(int& major, int& minor) {
    major = minor = 0;
    struct utsname u {};
    if (::uname(&u) != 0) return false;
    // A release such as "6.1.0-18" yields 6 and 1; anything without two leading numbers gives
    // false.
    return std::sscanf(u.release, "%d.%d", &major, &minor) == 2;
}
void EnsureParentDirectory(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // The error_code overload ignores failures; a bare file name has no parent and creates
    // nothing.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
}
}  // namespace plat
