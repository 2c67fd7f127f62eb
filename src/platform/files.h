// Files, folders and starting other programs.
#pragma once
#include <string>
#include <vector>

struct stat;

namespace plat {
std::string GetCurrentDir();
bool SetCurrentDir(const std::string& dir);
bool FileExists(const std::string& path);
bool RemoveFile(const std::string& path);
bool RenameFile(const std::string& from, const std::string& to);
long long FileSize(const std::string& path);  // -1 when missing
// The file a chain of symbolic links at `path` ends in (`path` itself when it
// is no link; relative links are taken from the link's folder). False when
// the chain loops or cannot be read.
bool ResolveLinks(const std::string& path, std::string& real);
// True when `a` and `b` describe the same file (device and inode).
bool SameFile(const struct stat& a, const struct stat& b);
// True while `name` in the open folder `dir` (a link not followed) is the
// file open as `fd`.
bool NamesFile(int dir, const char* name, int fd);
// An open-file-description write lock on the whole of the file open as `fd`:
// F_OFD_SETLK takes it, F_OFD_GETLK asks what stands in its way (`holder`
// gets that lock's type, F_UNLCK for none). The fcntl's result, with errno.
int OfdWriteLock(int fd, int cmd, int* holder = nullptr);
// A fresh name for a temporary file of `file`: "<file>.qarv-tmp-" and 16
// random hex digits. Nobody can know it in advance, and no editor or other
// program makes such a name, so start-up can tell a killed save's leftover
// from an operator's own file.
std::string TempFileName(const std::string& file);
// The one way this program makes a temporary file: beside `name` in the open
// folder `dir`, under a new TempFileName, created by this call alone
// (O_EXCL, never through a link, never waiting on what is there). A name
// someone else took is passed over for another. The file is this user's,
// has one link, and holds a write lock while it stays open, so start-up
// never takes a live save's file for a leftover. Its descriptor, open for
// writing, and its name in `tmp`; -1 with errno on failure.
int CreateTempFile(int dir, const std::string& name, unsigned mode, std::string& tmp);
// Leftovers of saves cut short by a kill: temporary files of the running
// user's that no process holds open any more. Removes those of `path`
// (beside the file its links end in); returns how many.
int RemoveStaleTempFiles(const std::string& path);
// Removes the stale temporary files in `dir` whose own file is there too.
int RemoveStaleTempFilesIn(const std::string& dir);
// Creates the folders that `path` lies in, when missing.
void EnsureParentDirectory(const std::string& path);
// Opens a document with the desktop's handler; false when it could not start.
bool ShellOpen(const std::string& path);
namespace shell_script {
// From now on ShellOpen starts nothing: it records the path and succeeds.
void Enable();
const std::vector<std::string>& Opened();
void Clear();
}  // namespace shell_script
// Starts a program (command line split at blanks) without waiting for it.
bool StartProgram(const std::string& commandLine);
// Major and minor version of the operating system's kernel; false (and 0, 0)
// when it cannot be read.
bool OsVersion(int& major, int& minor);
}  // namespace plat
