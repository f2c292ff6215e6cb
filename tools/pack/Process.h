#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pack {

struct ProcessResult {
    bool started = false;
    int status = -1;     // the exit status; -1 when killed by a signal or never started
    std::string output;  // standard output and standard error together
    bool Ok() const { return started && status == 0; }
};

// Runs a program found on PATH with these arguments, without a shell, and waits for it. Its
// output is gathered through a file in `scratch`, which must exist.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::filesystem::path& scratch);

// Whether a program of that name is on PATH.
bool OnPath(const std::string& program);

}  // namespace pack
