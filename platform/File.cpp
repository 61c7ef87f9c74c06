/*
 * Turns the program's paths, with drive letters and backslashes, into host paths and does the file
 * work on them with POSIX calls. Functions that take a path send it through HostPath, which reads
 * the start directory and the drive map under one mutex; functions that take a handle use the
 * descriptor directly. FileOpen guards open files with advisory locks, and ReplaceFileWith takes
 * the same kind of lock on the old file, so the two keep out of each other's way.
 */
#include "platform/File.h"

#include "platform/Text.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <climits>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Guards both the start directory and the drive map. It is not recursive: code that holds it must
// not call PathBase or HostPath.
std::mutex g_pathMutex;
std::u16string g_pathBase;
std::map<char16_t, std::string> g_drives;

char16_t UpperDrive(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

bool IsDriveLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
}  // namespace

void SetPathBase(std::u16string_view startDir) {
    std::lock_guard lock(g_pathMutex);
    g_pathBase.assign(startDir);
}

std::u16string PathBase() {
    std::lock_guard lock(g_pathMutex);
    return g_pathBase;
}

void MapDrive(char16_t letter, std::string_view hostFolder) {
    std::lock_guard lock(g_pathMutex);
    // The letter is folded to upper case, so "c:" and "C:" share one entry and a later call
    // replaces the earlier folder.
    g_drives[UpperDrive(letter)] = std::string(hostFolder);
}

// A folder from MapDrive wins over the environment variable (RIVORA_DRIVE_C for drive C), and the
// root is the last resort. Reads g_drives, so the caller holds g_pathMutex.
static std::string DriveFolder(char16_t letter) {
    auto it = g_drives.find(UpperDrive(letter));
    if (it != g_drives.end()) return it->second;
    std::string env = "RIVORA_DRIVE_";
    env += static_cast<char>(UpperDrive(letter));
    if (const char* v = std::getenv(env.c_str())) return v;
    return "/";
}

// Appends rest to base with single slashes: "/mnt/c" and "\dir\\.\a.txt" give "/mnt/c/dir/a.txt".
// An empty rest gives the base itself. Components ".." are kept and left to the system, because
// removing them as text would go wrong across symbolic links.
static std::string JoinHost(std::string base, std::u16string_view rest) {
    std::string out = std::move(base);
    std::string tail = ToUtf8(rest);
    for (char& c : tail) if (c == '\\') c = '/';
    if (out.empty() || out.back() != '/') out += '/';
    // collapse doubled separators and drop "./" components
    std::string norm;
    std::size_t i = 0;
    while (i < tail.size()) {
        if (tail[i] == '/') { ++i; continue; }
        std::size_t j = tail.find('/', i);
        if (j == std::string::npos) j = tail.size();
        std::string comp = tail.substr(i, j - i);
        if (comp != ".") {
            if (!norm.empty()) norm += '/';
            norm += comp;
        }
        i = j;
    }
    out += norm;
    // Drops the separator left by an empty rest, but keeps the root "/" whole.
    if (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

static std::string CwdHost() {
    char buf[4096];
    return getcwd(buf, sizeof buf) ? std::string(buf) : std::string("/");
}

// The caller holds g_pathMutex. "C:x" and "C:\x" both start at the folder of the drive; there is
// no current directory per drive.
static std::string HostPathLocked(std::u16string_view path, int depth) {
    if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == u':')
        return JoinHost(DriveFolder(path[0]), path.substr(2));
    if (!path.empty() && (path[0] == u'\\' || path[0] == u'/'))
        return JoinHost("/", path);
    // relative: against the start directory; a relative or missing start
    // directory itself resolves against the current directory
    if (g_pathBase.empty() || depth > 0) return JoinHost(CwdHost(), path);
    // depth ends the recursion after one step: with the start directory "data", the path "x"
    // becomes the current directory plus "data/x".
    return JoinHost(HostPathLocked(g_pathBase, depth + 1), path);
}

std::string HostPath(std::u16string_view path) {
    std::lock_guard lock(g_pathMutex);
    return HostPathLocked(path, 0);
}

std::u16string HostPathText(std::u16string_view path) { return FromUtf8(HostPath(path)); }

// Gives a host path the program's separators. HostPath accepts the result again, since a leading
// backslash means the host root.
static std::u16string ProgramForm(const char* host) {
    std::u16string p = FromUtf8(host);
    for (char16_t& c : p) if (c == u'/') c = u'\\';
    return p;
}

std::u16string CurrentDirectory() {
    char buf[4096];
    if (!getcwd(buf, sizeof buf)) return u"";
    return ProgramForm(buf);
}

// A relative path counts from the start directory when one is set, not from the current directory.
// The change in turn moves what HostPath gives while the start directory is empty or relative.
bool SetCurrentDirectory(std::u16string_view path) {
    return chdir(HostPath(path).c_str()) == 0;
}

// Compares as text, with a slash added to the folder so that "/a/bc" is not inside "/a/b". The
// folder itself is not inside either, and a ".." component after the prefix makes the answer
// false, as in "/a/b/../c".
static bool HostPathIsInside(const std::string& path, const std::string& folder) {
    std::string base = folder;
    if (base.empty() || base.back() != '/') base += '/';
    if (path.size() <= base.size() || path.compare(0, base.size(), base) != 0) return false;
    std::size_t i = base.size();
    while (i <= path.size()) {
        std::size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        if (path.compare(i, j - i, "..") == 0) return false;
        i = j + 1;
    }
    return true;
}

bool PathIsInside(std::u16string_view path, std::u16string_view folder) {
    std::string p = HostPath(path), f = HostPath(folder);
    if (!HostPathIsInside(p, f)) return false;
    char realP[PATH_MAX], realF[PATH_MAX];
    // When both exist, symbolic links are resolved and the real locations must pass the same test.
    if (::realpath(p.c_str(), realP) && ::realpath(f.c_str(), realF)) return HostPathIsInside(realP, realF);
    return true;
}

FileHandle FileOpen(std::u16string_view path, unsigned flags) {
    std::string host = HostPath(path);
    int oflags = O_CLOEXEC;
    bool rd = flags & FILE_READ, wr = flags & FILE_WRITE;
    oflags |= (rd && wr) ? O_RDWR : (wr ? O_WRONLY : O_RDONLY);
    if (flags & FILE_OPEN_ALWAYS) oflags |= O_CREAT;
    // O_TRUNC is left out on purpose: the file is emptied further down, once the lock is held, so
    // a file in use elsewhere keeps its content when this open fails.
    if (flags & FILE_CREATE_ALWAYS) oflags |= O_CREAT;
    if (flags & FILE_WRITE_THROUGH) oflags |= O_DSYNC;
    int fd = ::open(host.c_str(), oflags, 0644);
    if (fd < 0) return kNoFile;
    struct stat st {};
    // A folder can be opened for reading on the host, so the type is checked on the descriptor.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return kNoFile;
    }
    // flock belongs to the open file description, so a second open in this
    // process is kept out as well as other processes. Shared opens take a
    // shared lock so that an exclusive open fails while they are open.
    if (flock(fd, ((flags & FILE_EXCLUSIVE) ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        ::close(fd);
        return kNoFile;
    }
    if ((flags & FILE_CREATE_ALWAYS) && ftruncate(fd, 0) != 0) {
        ::close(fd);
        return kNoFile;
    }
    return fd;
}

// Repeats short reads until n bytes are in. Fewer than n means the end of the file or an error
// after some bytes; -1 means an error before the first byte, and 0 the end.
long FileRead(FileHandle f, void* buf, std::size_t n) {
    if (f < 0) return -1;
    std::size_t got = 0;
    auto* p = static_cast<char*>(buf);
    while (got < n) {
        ssize_t r = ::read(f, p + got, n - got);
        if (r < 0) {
            if (errno == EINTR) continue;
            return got ? static_cast<long>(got) : -1;
        }
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    return static_cast<long>(got);
}

namespace {
std::atomic<long> g_writeBudget{-1};  // bytes until writes fail; -1: no fault
}

void FailFileWritesAfterForTest(long bytes) { g_writeBudget = bytes; }

// Gives n or -1, not a partial count; after -1 the file may still hold part of the data.
long FileWrite(FileHandle f, const void* buf, std::size_t n) {
    if (f < 0) return -1;
    long budget = g_writeBudget.load();
    if (budget >= 0) {
        // simulated full disk: a write the budget covers goes through below; one it does not
        // leaves what the budget allows and fails
        if (static_cast<std::size_t>(budget) < n) {
            if (budget > 0) {
                ssize_t r = ::write(f, buf, static_cast<std::size_t>(budget));
                (void)r;
            }
            // With a budget of 10 and writes of 6 bytes, the first leaves 4; the second puts 4
            // bytes in the file, fails and leaves 0, so later writes of one byte or more fail too.
            g_writeBudget = 0;
            return -1;
        }
        g_writeBudget = budget - static_cast<long>(n);
    }
    std::size_t done = 0;
    const auto* p = static_cast<const char*>(buf);
    while (done < n) {
        ssize_t r = ::write(f, p + done, n - done);
        if (r < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (r == 0) return -1;
        done += static_cast<std::size_t>(r);
    }
    return static_cast<long>(done);
}

long FileSeek(FileHandle f, long pos) {
    if (f < 0) return -1;
    off_t r = ::lseek(f, pos, SEEK_SET);
    return r < 0 ? -1 : static_cast<long>(r);
}

long FileSeekEnd(FileHandle f) {
    if (f < 0) return -1;
    off_t r = ::lseek(f, 0, SEEK_END);
    return r < 0 ? -1 : static_cast<long>(r);
}

long FileSize(FileHandle f) {
    struct stat st {};
    if (f < 0 || fstat(f, &st) != 0) return -1;
    return static_cast<long>(st.st_size);
}

// The file position does not move, so a writer that goes on at the new end must seek there.
bool FileTruncate(FileHandle f, long size) { return f >= 0 && ftruncate(f, size) == 0; }

bool FileClose(FileHandle f) {
    if (f < 0) return false;
    return ::close(f) == 0;
}

bool FileExists(std::u16string_view path) {
    struct stat st {};
    return ::stat(HostPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DeleteFileAt(std::u16string_view path) { return ::unlink(HostPath(path).c_str()) == 0; }

bool CreateFolder(std::u16string_view path) {
    std::string host = HostPath(path);
    if (::mkdir(host.c_str(), 0755) == 0) return true;
    struct stat st {};
    // An existing folder counts as success, an existing file does not. errno is tested first
    // because stat may overwrite it.
    return errno == EEXIST && ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FolderExists(std::u16string_view path) {
    struct stat st {};
    return ::stat(HostPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Writes the new content to a temporary file and renames it over the old one, so readers of the
// name find either the old file or the complete new one. If a step up to the rename fails, the
// temporary file is removed and the old one stays.
bool ReplaceFileWith(std::u16string_view path, const std::function<bool(FileHandle out, FileHandle old)>& write) {
    if (path.empty()) return false;  // names no file (the host path would be the folder itself)
    std::string host = HostPath(path);
    // The old file must not be open elsewhere, as with creating it anew
    // without sharing; the lock is held until the new file is in place.
    int old = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (old >= 0 && flock(old, LOCK_EX | LOCK_NB) != 0) {
        ::close(old);
        return false;
    }
    struct OldGuard {
        int fd;
        ~OldGuard() { if (fd >= 0) ::close(fd); }
    } guard{old};
    // The new file keeps the old one's permissions.
    mode_t mode = 0644;
    struct stat st {};
    if (old >= 0 && fstat(old, &st) == 0) mode = st.st_mode & 07777;
    // A name of its own, created exclusively: nothing planted beside the
    // file (a link, a file of another user) can catch the new bytes.
    std::string tmp = host + ".tmp~XXXXXX";
    // The temporary file lies in the folder of the target because rename cannot cross file
    // systems.
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, mode) == 0;
    // old is negative when there is no readable old file, so the callback must check it. Both
    // descriptors are closed here, not by the callback.
    ok = ok && write(fd, old);
    ok = ok && ::fsync(fd) == 0;
    // close stands first so that it runs even when an earlier step failed; its own failure also
    // stops the rename.
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(tmp.c_str(), host.c_str()) == 0) {
        // make the rename itself durable
        std::size_t slash = host.find_last_of('/');
        std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : host.substr(0, slash));
        int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // The outcome of this sync is not reported, since the new file already has its name.
        if (dfd >= 0) { ::fsync(dfd); ::close(dfd); }
        return true;
    }
    ::unlink(tmp.c_str());
    return false;
}

bool ReplaceFile(std::u16string_view path, const void* data, std::size_t n) {
    // No data makes an empty file, without a call to FileWrite.
    return ReplaceFileWith(path, [&](FileHandle f, FileHandle) { return n == 0 || FileWrite(f, data, n) == static_cast<long>(n); });
}

// Matches "*" and "?" over the whole name, with case ignored for A to Z only. After a mismatch it
// returns to the last star and lets it take one more character: for "*ab" and "aab" the star first
// takes nothing, fails at the second "a", then takes one and matches. "*.*" needs a dot in the
// name.
static bool WildMatch(std::u16string_view pat, std::u16string_view name) {
    std::size_t p = 0, n = 0, star = std::u16string_view::npos, mark = 0;
    auto eq = [](char16_t a, char16_t b) {
        auto f = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; };
        return f(a) == f(b);
    };
    while (n < name.size()) {
        if (p < pat.size() && (pat[p] == u'?' || eq(pat[p], name[n]))) { ++p; ++n; }
        else if (p < pat.size() && pat[p] == u'*') { star = p++; mark = n; }
        else if (star != std::u16string_view::npos) { p = star + 1; n = ++mark; }
        else return false;
    }
    while (p < pat.size() && pat[p] == u'*') ++p;
    return p == pat.size();
}

// Gives bare names without the folder, in the order the system lists them, so callers that need an
// order must sort. A folder that cannot be opened gives an empty list.
std::vector<std::u16string> FindFiles(std::u16string_view pattern) {
    std::vector<std::u16string> out;
    std::size_t cut = pattern.find_last_of(u"\\/");
    // A pattern without a separator searches the start directory, as "." adds nothing to it.
    std::u16string_view folder = cut == std::u16string_view::npos ? std::u16string_view(u".") : pattern.substr(0, cut);
    std::u16string_view mask = cut == std::u16string_view::npos ? pattern : pattern.substr(cut + 1);
    std::string hostFolder = HostPath(folder);
    DIR* d = ::opendir(hostFolder.c_str());
    if (!d) return out;
    struct Closer {
        DIR* d;
        ~Closer() { ::closedir(d); }
    } closer{d};
    while (dirent* e = ::readdir(d)) {
        std::u16string name = FromUtf8(e->d_name);
        if (name == u"." || name == u"..") continue;
        if (!WildMatch(mask, name)) continue;
        struct stat st {};
        std::string full = hostFolder + "/" + e->d_name;
        // stat follows symbolic links, so a link to a regular file is listed and a broken one is
        // not.
        if (::stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        out.push_back(std::move(name));
    }
    return out;
}

std::u16string ExecutablePath() {
    char buf[4096];
    // readlink adds no terminator, so one byte of the buffer is kept for it.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return u"";
    buf[n] = 0;
    return ProgramForm(buf);
}
