// Scratch folders and whole files as bytes, for the tests of every folder.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

// A fresh folder of its own under the system's temporary folder (TMPDIR as
// it is when the object is made), removed with all it holds at the end.
class TempDir {
public:
    explicit TempDir(std::string_view prefix = "riv");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The whole file; "" when it cannot be read.
std::string ReadBytes(const std::filesystem::path& file);
// Writes the file whole, making the folders on its way.
void WriteBytes(const std::filesystem::path& file, std::string_view bytes);
// n bytes from p, e.g. a record as it lies in memory.
std::string Bytes(const void* p, std::size_t n);
