#pragma once
// One answer line of the driver: "ok", "ok VALUE" with VALUE in JSON, or "error WHY". An
// answer is always one line: line breaks in a reason become spaces, and JSON is written
// without any.
#include <string>

#include <boost/json/value.hpp>

namespace drive {

struct Answer {
    bool ok{true};
    std::string value;  // JSON text when ok (empty for a bare "ok"), else the reason

    static Answer Ok() { return {}; }
    static Answer Value(const boost::json::value& v);
    static Answer Error(std::string why) { return {false, std::move(why)}; }

    std::string Line() const;
};

}  // namespace drive
