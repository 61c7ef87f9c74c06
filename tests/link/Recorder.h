// A LinkHost that writes down what the link asks of the window system, one
// readable event per call, so tests compare whole exchanges as tables.
#pragma once

#include "link/LinkState.h"

#include <mutex>
#include <string>
#include <vector>

// Text with tabs, CRs and codes outside ASCII spelled out (\t, \r, \xNN).
std::string Escaped(const char16_t* text);

class Recorder : public LinkHost {
public:
    // Events: "post fg START", "send reg DATA Q\t1\r", "box Timeout!",
    // "status login". A send shows g_RxLine (DATA) or its lParam (PARAM_REPLY)
    // as the receiver sees it, and " [cut]" when the link marked it cut.
    std::vector<std::string> Events() const;
    void Clear();
    std::vector<std::string> DataLines() const;  // g_RxLine of each WMU_DATA, in order

    void Post(LinkTarget target, int code) override;
    void Send(LinkTarget target, int code, const char16_t* lParam) override;
    void ShowStatus(const char16_t* text) override;
    void Box(BoxOwner owner, const char16_t* text, const char16_t* caption, bool errorIcon) override;

private:
    void Add(std::string e);
    mutable std::mutex m_;
    std::vector<std::string> events_;
    std::vector<std::string> data_;
};
