/*
 * Turns JSON values into answers and answers into their single line of text.
 */
#include "tools/drive/Answer.h"

#include <boost/json/serialize.hpp>

namespace drive {

Answer Answer::Value(const boost::json::value& v) {
    return {true, boost::json::serialize(v)};
}

std::string Answer::Line() const {
    if (ok) return value.empty() ? "ok" : "ok " + value;
    std::string why = value.empty() ? "failed" : value;
    // Each character is replaced singly, so "\r\n" becomes two spaces.
    for (char& c : why)
        if (c == '\n' || c == '\r') c = ' ';
    return "error " + why;
}

}  // namespace drive
