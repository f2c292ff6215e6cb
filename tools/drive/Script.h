#pragma once
// The driver's script language: one command a line.
//
//   wait PATH [SECONDS]     gone PATH [SECONDS]     see TEXT
//   tap PATH                hold PATH SECONDS       drag PATH PATH
//   tap X Y
//   type PATH [TEXT]        key NAME                text PATH
//   expect PATH [TEXT]      run SECONDS             tree [PATH]
//   shot FILE               errors [TEXT | *]       monkey N
//   wire NAME [JSON]        restart                 server WORD [TEXT]
//   home
//
// Words are separated by white space; TEXT and JSON are the rest of the line with the white
// space around it trimmed, and may hold spaces. A "#" at the start of a line or after white
// space starts a comment; "\#" stands for a "#" that does not. A line that holds only white
// space or a comment is no command.
#include <optional>
#include <string>
#include <string_view>

#include "tools/drive/Path.h"

namespace drive {

enum class Verb {
    Wait,
    Gone,
    See,
    Tap,
    Hold,
    Drag,
    Type,
    Key,
    Text,
    Expect,
    Run,
    Tree,
    Shot,
    Errors,
    Monkey,
    Wire,
    Restart,  // the host ends the client (and its local server) and starts them again
    Server,   // the host does something to its local server: "drop", "stop" or "chaos ..."
    Home      // finds the way back to the city
};

struct Command {
    Verb verb{Verb::Run};
    std::string verbName;
    Path path, path2;    // PATH arguments, in order
    bool hasPath{};      // for tree, whose PATH is optional
    std::string word;    // key NAME, wire NAME, shot FILE, server WORD
    std::string text;    // TEXT or JSON; server's arguments after its WORD
    double seconds{-1};  // SECONDS; -1 when an optional one is left out
    long long count{};   // monkey N
    bool atPoint{};      // tap X Y: a point on the screen in pixels, y down, in place of a PATH
    double x{}, y{};
};

struct ParseResult {
    std::optional<Command> command;  // none for a blank or comment line, or on error
    std::string error;               // why the line is not a command; empty when it is fine
};

ParseResult ParseLine(std::string_view line);

// The line without its comment, with "\#" made "#" and the white space at both ends trimmed.
std::string StripComment(std::string_view line);

}  // namespace drive
