#pragma once
// The update server: the manifest "/update//android/updateInfo.json" (the client asks with a
// doubled slash) and "/update/android/" + name, from one folder given at start. Nothing outside
// that folder is served: a name with an empty, "." or ".." segment, or with a backslash or NUL,
// is refused, and so is a file that resolves outside the folder.

#include <filesystem>
#include <string>
#include <vector>

#include "localserver/Http.h"

namespace localserver {

class UpdateFiles {
public:
    // An empty folder serves nothing.
    explicit UpdateFiles(const std::filesystem::path& folder);

    // `segments` are the decoded path segments after "update".
    HttpAnswer Serve(const std::vector<std::string>& segments) const;

private:
    std::filesystem::path folder_;
};

}  // namespace localserver
