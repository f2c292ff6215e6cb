#pragma once
// The data tables of localserver/data/, read once at start. Tuning values, servers, notices,
// rules and task lists live there, not in code.

#include <filesystem>
#include <stdexcept>

#include "localserver/ServerRecords.h"

namespace localserver {

// A table is missing or unreadable; the message names the file.
class TableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Tables {
    SetupTable setup;
    ServerTable servers;
    ServerRules rules;
    VeteranTable veteran;
    MainTaskTable mainTasks;

    // Reads every table of `folder`; throws TableError.
    static Tables Load(const std::filesystem::path& folder);

    // The folder that ships beside the program, or the source folder as a fallback.
    static std::filesystem::path DefaultFolder();
};

}  // namespace localserver
