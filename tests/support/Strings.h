// Lists of texts in one line, for the messages of failed checks.
#pragma once

#include <string>
#include <vector>

inline std::string Joined(const std::vector<std::string>& all) {
    std::string s;
    for (const std::string& one : all) s += one + " | ";
    return s;
}
