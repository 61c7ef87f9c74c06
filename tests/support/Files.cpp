/*
 * Gives tests a scratch folder that lives as long as its object, and moves whole files to and from
 * strings of raw bytes. A folder that cannot be made throws, while a failed removal or read stays
 * silent.
 */
#include "support/Files.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

TempDir::TempDir(std::string_view prefix) {
    // mkdtemp replaces the six X in place, so the name has to lie in a writable buffer.
    std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("no scratch folder in " + tmpl);
    path_ = tmpl;
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure without throwing; an exception leaving a
    // destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

// By stdio: libstdc++'s stream iterators draw -Wnull-dereference false
// positives in optimised builds.
std::string ReadBytes(const std::filesystem::path& file) {
    std::string bytes;
    if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
        char chunk[65536];
        std::size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
        std::fclose(f);
    }
    return bytes;
}

void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are written out on
    // return.
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Bytes(const void* p, std::size_t n) { return {static_cast<const char*>(p), n}; }
