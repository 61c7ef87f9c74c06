/*
 * Turns each call the link makes to its host into one line of text and keeps the lines in order,
 * so a test can compare an exchange with a list of strings. The overrides build the text and pass
 * it to Add; data lines also go to a second list. One mutex guards both lists, and the getters
 * return copies, so a test can look while calls arrive on another thread.
 */
#include "Recorder.h"

#include "platform/Text.h"

namespace {

const char* CodeName(int code) {
    switch (code) {
        case WMU_POLL: return "POLL";
        case WMU_START: return "START";
        case WMU_PHASE_END: return "PHASE_END";
        case WMU_DATA: return "DATA";
        case WMU_PARAM_REPLY: return "PARAM_REPLY";
        default: return "?";
    }
}

const char* TargetName(LinkTarget t) { return t == LinkTarget::Foreground ? "fg" : "reg"; }

}  // namespace

// Null gives an empty string. Codes up to 0xFF get two hex digits and larger ones four: 0xB0
// becomes \xB0, 0x20AC becomes \x20AC.
std::string Escaped(const char16_t* text) {
    std::string out;
    if (!text) return out;
    for (; *text; ++text) {
        char16_t c = *text;
        if (c == u'\t') out += "\\t";
        else if (c == u'\r') out += "\\r";
        else if (c >= 0x20 && c < 0x7F) out += static_cast<char>(c);
        else {
            const char* hex = "0123456789ABCDEF";
            out += "\\x";
            if (c > 0xFF) {
                out += hex[(c >> 12) & 15];
                out += hex[(c >> 8) & 15];
            }
            out += hex[(c >> 4) & 15];
            out += hex[c & 15];
        }
    }
    return out;
}

std::vector<std::string> Recorder::Events() const {
    std::lock_guard<std::mutex> l(m_);
    return events_;
}

std::vector<std::string> Recorder::DataLines() const {
    std::lock_guard<std::mutex> l(m_);
    return data_;
}

void Recorder::Clear() {
    std::lock_guard<std::mutex> l(m_);
    events_.clear();
    data_.clear();
}

void Recorder::Add(std::string e) {
    std::lock_guard<std::mutex> l(m_);
    events_.push_back(std::move(e));
}

void Recorder::Post(LinkTarget target, int code) {
    Add(std::string("post ") + TargetName(target) + " " + CodeName(code));
}

void Recorder::Send(LinkTarget target, int code, const char16_t* lParam) {
    std::string shown = Escaped(code == WMU_DATA ? g_RxLine : lParam);
    // For WMU_DATA the text comes from g_RxLine and lParam is ignored. The lock has its own scope
    // because Add takes the same mutex, which is not recursive.
    if (code == WMU_DATA) {
        std::lock_guard<std::mutex> l(m_);
        data_.push_back(shown);
    }
    // a line that lost characters past the buffer is marked for its receiver
    std::string mark = g_RxLineCut.load() ? " [cut]" : "";
    Add(std::string("send ") + TargetName(target) + " " + CodeName(code) + " " + shown + mark);
}

void Recorder::ShowStatus(const char16_t* text) { Add("status " + Escaped(text)); }

// The owner and the icon flag are not recorded, so tests cannot tell boxes apart by them. A null
// caption leaves out the " | " part.
void Recorder::Box(BoxOwner, const char16_t* text, const char16_t* caption, bool) {
    std::string e = "box " + Escaped(text);
    if (caption) e += " | " + Escaped(caption);
    Add(e);
}
