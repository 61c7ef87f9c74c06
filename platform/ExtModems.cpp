/*
 * ReadExtModems picks the file, loads it and hands its text to ParseExtModems, which walks it line
 * by line. A section line appends a modem, and the key lines after it fill in that last modem, so
 * the order of lines matters. Lines that fit no rule are skipped without an error.
 */
#include "platform/ExtModems.h"

#include "platform/File.h"
#include "platform/Text.h"

#include <cstdio>
#include <cstdlib>

std::vector<ExtModem> ParseExtModems(std::string_view text) {
    std::vector<ExtModem> out;
    std::size_t pos = 0;
    auto trim = [](std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
        return s;
    };
    // pos ends at size + 1 after the last line, with or without a final newline, and that stops
    // the loop.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            std::size_t close = line.find(']');
            ExtModem m;
            // For "[GSM]" close is 4, so 3 characters from index 1 give "GSM". Without a bracket
            // at the end the rest of the line is the name.
            m.key = FromUtf8(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
            out.push_back(std::move(m));
            continue;
        }
        if (out.empty()) continue;  // values outside a sub-key belong to none
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view key = trim(line.substr(0, eq));
        std::string_view value = trim(line.substr(eq + 1));
        // The length test keeps a lone quote as it is, since it would count as both first and last
        // character.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        ExtModem& m = out.back();
        if (key == "DeviceType") m.deviceType = static_cast<std::uint32_t>(Text8ToLong(std::string(value).c_str()));
        else if (key == "FriendlyName") m.friendlyName = FromUtf8(value);
        else if (key == "Port") m.port = FromUtf8(value);
    }
    return out;
}

std::vector<ExtModem> ReadExtModems() {
    std::string path;
    // A variable that is set but empty counts as not set.
    if (const char* e = std::getenv("RIVOMO_EXTMODEMS"); e && *e) path = e;
    else path = HostPath(u"ExtModems");
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return {};
    // Gathering stops at 1 MiB, so of a larger file only the beginning is parsed.
    std::string text;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && text.size() < (1u << 20)) text.append(buf, n);
    std::fclose(f);
    return ParseExtModems(text);
}
