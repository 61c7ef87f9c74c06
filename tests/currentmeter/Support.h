// Helpers of the current-meter tests: a scripted message box and a scratch folder.
#pragma once

#include "currentmeter/Ask.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

struct Shown {
    std::u16string text;
    std::u16string caption;
    AskButtons buttons;
};

// Answers from a script; when the script is used up, the first button.
class ScriptedAsker final : public Asker {
public:
    ScriptedAsker() = default;
    ScriptedAsker(std::initializer_list<AskAnswer> script) : script_(script) {}
    AskAnswer Ask(std::u16string_view text, std::u16string_view caption, AskButtons buttons) override {
        shown.push_back({std::u16string(text), std::u16string(caption), buttons});
        if (!script_.empty()) {
            AskAnswer a = script_.front();
            script_.pop_front();
            return a;
        }
        return SilentAsker().Ask(text, caption, buttons);
    }
    std::vector<Shown> shown;

private:
    std::deque<AskAnswer> script_;
};

// A fresh folder per test, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        static int serial = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("riv_cm_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::filesystem::path Host(const std::string& name) const { return path_ / name; }
    std::u16string Path(const std::string& name) const {
        std::string s = (path_ / name).string();
        return std::u16string(s.begin(), s.end());
    }
    std::u16string Root() const { return Path(""); }
    void Write(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories((path_ / name).parent_path());
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path path_;
};

// Through rdbuf(): g++ 12 at -O2 and above reports a false -Wnull-dereference
// inside libstdc++ for the istreambuf_iterator form.
inline std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return std::move(out).str();
}
