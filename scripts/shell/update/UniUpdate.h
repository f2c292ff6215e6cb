#pragma once
// UniUpdate keeps the client's resource files current.
//
// - CopyFiles, run by the boot scene, seeds the writable data folder with the packaged resources
//   on the first start and whenever the package carries newer ones. The manifest is written last,
//   so a copy cut short is repeated in full on the next start.
// - CheckUpdate, run by the login scene, compares the writable manifest with the update server's
//   and fetches every file whose digest changed, one after the other; each fetched file must match
//   its MD5 before it is written. The new manifest is stored only when every file is. Outcomes and
//   progress go out on the bus (EventUpdateInfo with an UpdateMsg, EventCurrentVersion,
//   EventUpdateProgress).
// - DownloadAPK fetches a new app package and hands its path to the native side.
//
// A manifest entry whose name is absolute, holds a ".." segment or a backslash, or is empty is
// refused: the copy ends with an error and the update fails (state 5) before anything is fetched.
//
// The state lives in the one UniUpdate that the composition root makes; the static members act on
// it. Main thread only; every file and request step yields to the frame loop.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/bus/Owner.h"
#include "records/Forward.h"
#include "records/Types.h"

namespace scripts {

struct UpdateInfo;
struct UpdateFileInfo;

enum class UpdateMsg : int {
    未找本地版本信息 = 0,
    准备更新 = 1,
    更新完毕 = 2,
    无需更新 = 3,
    重新下载安装包 = 4,
    更新失败 = 5,
};

class UniUpdate {
public:
    struct Folders {
        std::filesystem::path packaged;  // the package's data folder
        std::filesystem::path writable;  // the writable data folder
        bool ios = false;                // "ios" instead of "android" as the platform folder
    };
    static constexpr std::string_view updateInfoFile = "updateInfo.json";

    explicit UniUpdate(Folders folders);
    ~UniUpdate();
    UniUpdate(const UniUpdate&) = delete;
    UniUpdate& operator=(const UniUpdate&) = delete;
    static UniUpdate* Current();

    // "android" or "ios".
    static std::string Platform();
    // The packaged and writable platform folders.
    static std::filesystem::path StreamingAssetsPath();
    static std::filesystem::path PersistentDataPath();

    // Whether a manifest name may become a path below the platform folder.
    static bool SafeName(std::string_view name);

    // `progress` gets the fraction of files copied; `done` runs once at the end, with "" when the
    // writable folder is seeded or needs nothing, else the reason the copy could not finish.
    static void CopyFiles(std::function<void(float)> progress,
                          std::function<void(const std::string& error)> done);
    // Starts the check against `url` (ends in "/"); every outcome goes out on the bus.
    static void CheckUpdate(const std::string& url);
    // Fetches the app package, stores it and hands its path to the native side; a failed download
    // posts state 5.
    static void DownloadAPK(const std::string& appUrl);

    // What the last check found, for tests and the log.
    static const std::vector<Ref<UpdateFileInfo>>& DownloadFiles();
    static std::int64_t TotalSize();

    // The MD5 digest of bytes as 32 lower-case hexadecimal digits.
    static std::string Md5(std::string_view bytes);

private:
    void CopyNext(std::size_t index);
    void DownloadNext(std::size_t index);
    void Fail(const std::string& why);

    Folders folders_;
    std::string url_;
    Ref<UpdateInfo> localUpdateInfo_;
    Ref<UpdateInfo> remoteUpdateInfo_;
    std::vector<Ref<UpdateFileInfo>> downloadFiles_;
    std::int64_t totalSize_ = 0;
    std::int64_t downloadedSize_ = 0;
    std::function<void(float)> copyProgress_;
    std::function<void(const std::string&)> copyDone_;
    Lifetime life_;
    std::shared_ptr<char> alive_ = std::make_shared<char>('\0');
    UniUpdate* previous_ = nullptr;
};

}  // namespace scripts
