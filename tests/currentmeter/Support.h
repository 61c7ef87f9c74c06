// Helpers of the current-meter tests: a scripted message box and a scratch folder.
#pragma once

#include "currentmeter/Ask.h"
#include "support/Files.h"

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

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
    ScratchFolder() : dir_("riv_cm_") {}
    std::filesystem::path Host(const std::string& name) const { return dir_.Path() / name; }
    std::u16string Path(const std::string& name) const {
        std::string s = (dir_.Path() / name).string();
        return std::u16string(s.begin(), s.end());
    }
    std::u16string Root() const { return Path(""); }
    void Write(const std::string& name, const std::string& bytes) const { WriteBytes(Host(name), bytes); }

private:
    TempDir dir_;
};
