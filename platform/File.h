// Files and folders. Paths keep the program's "\" form in records and texts;
// HostPath is the one place that maps them to the host file system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A closed file handle holds -1.
using FileHandle = int;
constexpr FileHandle kNoFile = -1;

enum FileOpenFlags : unsigned {
    FILE_READ = 1u << 0,
    FILE_WRITE = 1u << 1,
    // Creation: exactly one of these (default: the file must exist).
    FILE_OPEN_EXISTING = 0,
    FILE_OPEN_ALWAYS = 1u << 2,     // created empty when missing
    FILE_CREATE_ALWAYS = 1u << 3,   // created anew; an existing file is emptied
    // Without sharing: no other handle, in this process or another, may be
    // open on the file at the same time.
    FILE_EXCLUSIVE = 1u << 4,
    // Writes go straight to the disk.
    FILE_WRITE_THROUGH = 1u << 5,
};

// The start directory against which relative paths resolve (never the
// process's current directory, which file dialogs may move).
void SetPathBase(std::u16string_view startDir);
std::u16string PathBase();
// Maps a drive letter ("C") to a host folder; unmapped drives map to "/".
void MapDrive(char16_t letter, std::string_view hostFolder);
// The host path of a program path: "\" becomes "/", doubled separators
// collapse, ".\x" and other relative paths resolve against the path base.
std::string HostPath(std::u16string_view path);
// The same as text for the user: where the file really is on this host.
std::u16string HostPathText(std::u16string_view path);
// The current directory of the process as a program path ("\" form).
std::u16string CurrentDirectory();
bool SetCurrentDirectory(std::u16string_view path);
// True when path names something below folder: its host path lies under the
// folder's, no component climbs out with "..", and where both exist their
// real paths (links resolved) agree.
bool PathIsInside(std::u16string_view path, std::u16string_view folder);

FileHandle FileOpen(std::u16string_view path, unsigned flags);
// Return the number of bytes moved, or -1 on failure. Short reads only at
// the end of the file; writes are complete or fail.
// Test hook: after `bytes` more bytes every FileWrite fails, as on a full
// disk (the allowed part of the failing write reaches the file); -1 ends it.
void FailFileWritesAfterForTest(long bytes);
long FileRead(FileHandle f, void* buf, std::size_t n);
long FileWrite(FileHandle f, const void* buf, std::size_t n);
// Absolute seek; returns the new position or -1.
long FileSeek(FileHandle f, long pos);
long FileSeekEnd(FileHandle f);
long FileSize(FileHandle f);
bool FileTruncate(FileHandle f, long size);
// Returns false when the close reported an error (data may not be on disk).
bool FileClose(FileHandle f);

bool FileExists(std::u16string_view path);
bool DeleteFileAt(std::u16string_view path);
// Creates one folder; an existing folder is success.
bool CreateFolder(std::u16string_view path);
bool FolderExists(std::u16string_view path);

// Whole-file rewrite: writes a temporary file of its own (created
// exclusively) in the same folder with the old file's permissions, checks
// every write, syncs and closes it, renames it over path and syncs the
// folder. On any failure the old file stays as it was and false is returned.
bool ReplaceFile(std::u16string_view path, const void* data, std::size_t n);
// The same with the bytes that write puts into out (false: a write failed),
// for files written in pieces. old is the old file open for reading (kNoFile
// when there is none), so parts of it can be carried over.
bool ReplaceFileWith(std::u16string_view path, const std::function<bool(FileHandle out, FileHandle old)>& write);

// Names (without folder) of the regular files in the folder of pattern whose
// name matches the pattern's last component ("*" and "?" wildcards, compared
// without regard to case as the platform's file search does).
std::vector<std::u16string> FindFiles(std::u16string_view pattern);

// Full path of the running executable, as a program path.
std::u16string ExecutablePath();
