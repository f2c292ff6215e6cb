/*
 * Seeds the writable data folder from the package and then updates it from the server. Both flows
 * run on manifests: ReadManifest loads them, AllSafe vets the entry names, and a version
 * comparison decides whether any work follows. CopyNext and DownloadNext then take one file per
 * step, carrying the index forward through a timer or a download callback, and write the manifest
 * after the last file. The static entry points act on the instance in `current`, whose members
 * hold the manifests, the download list and the byte counts between steps. Results of a copy go to
 * its callbacks, those of a check to the bus.
 */
#include "shell/update/UniUpdate.h"

#include <openssl/evp.h>

#include <fmt/format.h>

#include <fstream>
#include <sstream>

#include "framework/UniHelper.h"
#include "framework/bus/UniBus.h"
#include "framework/net/UniHttp.h"
#include "records/Records.h"
#include "shell/NativeSDK.h"

namespace scripts {

namespace {

// The instance that the static members act on. The constructor sets it and the destructor puts
// back the one before; while it is null the static members return empty values or do nothing, and
// CopyFiles reports an error.
UniUpdate* current = nullptr;

// Fills `out` only on success. An empty file counts as read and gives an empty string, as only an
// unopened file or a hard read error returns false.
bool ReadBytes(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return false;
    out = std::move(s).str();
    return true;
}

// A file that cannot be read gives null, so the callers treat a missing manifest and an unreadable
// one alike.
Ref<UpdateInfo> ReadManifest(const std::filesystem::path& path) {
    std::string text;
    if (!ReadBytes(path, text)) return nullptr;
    return UniHelper::ToObject<UpdateInfo>(text);
}

void PostState(UpdateMsg state) {
    UniBus::Post<BusEventType::EventUpdateInfo>(state);
}

// Compares hexadecimal digests without regard to case: Md5 writes lower-case digits, while a
// manifest may hold "AB" for "ab". The cast to unsigned char is needed because std::tolower is
// undefined for negative values.
bool SameDigest(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Every entry of a manifest may become a path below the platform folder.
bool AllSafe(const UpdateInfo& info, std::string& bad) {
    // Stops at the first refused entry and names it in `bad`, with "null" for an empty reference.
    // Passing this check is also what lets CopyNext and the download loop dereference entries
    // without testing them.
    for (const Ref<UpdateFileInfo>& f : info.fileInfos) {
        if (!f || !UniUpdate::SafeName(f->name)) {
            bad = f ? std::string(f->name) : std::string("null");
            return false;
        }
    }
    return true;
}

}  // namespace

// Remembers the instance that was current, so that a second one can stand in for it during its own
// lifetime.
UniUpdate::UniUpdate(Folders folders) : folders_(std::move(folders)), previous_(current) {
    current = this;
}

UniUpdate::~UniUpdate() {
    if (current == this) current = previous_;
}

UniUpdate* UniUpdate::Current() {
    return current;
}

std::string UniUpdate::Platform() {
    // With no instance the answer is "android", the same as for an instance whose `ios` flag is
    // off.
    return current && current->folders_.ios ? "ios" : "android";
}

std::filesystem::path UniUpdate::StreamingAssetsPath() {
    return current ? current->folders_.packaged / Platform() : std::filesystem::path();
}

std::filesystem::path UniUpdate::PersistentDataPath() {
    return current ? current->folders_.writable / Platform() : std::filesystem::path();
}

// Works on the text alone and never touches the disk. The first test refuses an empty name, a
// leading slash, a backslash and an embedded zero byte; the loop then checks what lies between the
// slashes.
bool UniUpdate::SafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // The `<=` gives a trailing slash one more round: for "a/" the first segment is "a", start
    // becomes 2, which equals the size, and the empty segment found there is refused. For "a/b"
    // start ends at 4, past the size of 3, and the name passes.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view segment = name.substr(start, end - start);
        if (segment == ".." || segment == "." || segment.empty()) return false;
        start = end + 1;
    }
    return true;
}

std::string UniUpdate::Md5(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    std::string out;
    // Two digits for each byte with the leading zero kept, so 10 becomes "0a" and the 16 bytes of
    // an MD5 give 32 characters.
    for (unsigned int i = 0; i < length; ++i) out += fmt::format("{:02x}", digest[i]);
    return out;
}

const std::vector<Ref<UpdateFileInfo>>& UniUpdate::DownloadFiles() {
    // A static empty list, as the function returns a reference and needs something that outlives
    // the call when no instance exists.
    static const std::vector<Ref<UpdateFileInfo>> none;
    return current ? current->downloadFiles_ : none;
}

std::int64_t UniUpdate::TotalSize() {
    return current ? current->totalSize_ : 0;
}

// ----- The first-start copy ---------------------------------------------------------------------

void UniUpdate::CopyFiles(std::function<void(float)> progress, std::function<void(const std::string&)> done) {
    // `done` is called on this path too, so a caller that waits for it before going on is not left
    // hanging.
    if (!current) {
        if (done) done("资源更新服务未启动");
        return;
    }
    UniUpdate& u = *current;
    std::filesystem::path writableManifest = PersistentDataPath() / updateInfoFile;
    std::filesystem::path packagedManifest = StreamingAssetsPath() / updateInfoFile;
    UniHelper::log("本地persistentDataPath配置地址:" + writableManifest.string());
    Ref<UpdateInfo> writable = ReadManifest(writableManifest);
    UniHelper::log("本地streamingAssetsPath配置地址:" + packagedManifest.string());
    // Kept in the member rather than a local, because CopyNext reads the list again in later
    // frames.
    u.localUpdateInfo_ = ReadManifest(packagedManifest);
    if (!u.localUpdateInfo_) {
        if (done) done("安装包中的资源清单无法读取：" + packagedManifest.string());
        return;
    }
    // Both versions must be at least the package's for the copy to be skipped. A writable manifest
    // at app 2, resources 5 against a package at app 2, resources 7 leads to a full copy; one at 2
    // and 9 is left alone, so downloaded updates are not overwritten by older packaged files.
    if (writable && writable->appVersion >= u.localUpdateInfo_->appVersion &&
        writable->resVersion >= u.localUpdateInfo_->resVersion) {
        if (done) done("");
        return;
    }
    std::string bad;
    // Checked before the first write, so a refused name leaves the writable folder as it was.
    if (!AllSafe(*u.localUpdateInfo_, bad)) {
        if (done) done("资源清单中的文件名不可用：" + bad);
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(PersistentDataPath(), ec);
    u.copyProgress_ = std::move(progress);
    u.copyDone_ = std::move(done);
    u.CopyNext(0);
}

// Copies the file at `index` and schedules the next; an index past the end means that all files
// are in place and the manifest may follow. A manifest without files reaches that branch on the
// first call.
void UniUpdate::CopyNext(std::size_t index) {
    const auto& files = localUpdateInfo_->fileInfos;
    // Ends the copy on every path. The callback is moved out and both members are cleared before
    // it runs, so `done` may start another copy without its new callbacks being wiped afterwards.
    auto finish = [this](const std::string& error) {
        auto done = std::move(copyDone_);
        copyDone_ = nullptr;
        copyProgress_ = nullptr;
        if (done) done(error);
    };
    if (index >= files.size()) {
        std::string bytes;
        std::filesystem::path source = StreamingAssetsPath() / updateInfoFile;
        std::filesystem::path target = PersistentDataPath() / updateInfoFile;
        // The packaged manifest is copied byte for byte, not written out again from the parsed
        // object. Its versions are what the next CopyFiles compares, so it must not land before
        // the files it describes.
        if (!ReadBytes(source, bytes) || !UniHelper::SaveFile(target, bytes)) {
            finish("资源清单无法写入：" + target.string());
            return;
        }
        UniHelper::log(std::string("资源复制完成。") + (std::filesystem::exists(target) ? "True" : "False"));
        finish("");
        return;
    }
    const UpdateFileInfo& f = *files[index];
    std::filesystem::path source = StreamingAssetsPath() / std::string(f.name);
    std::filesystem::path target = PersistentDataPath() / std::string(f.name);
    std::string bytes;
    if (!ReadBytes(source, bytes)) {
        finish("资源文件无法读取：" + source.string());
        return;
    }
    if (!UniHelper::SaveFile(target, bytes)) {
        finish("资源文件无法写入：" + target.string());
        return;
    }
    UniHelper::log("复制文件从" + source.string() + "到" + target.string());
    // Counts files, not bytes: the first of four gives 0.25 whatever its size, and the last gives
    // 1.
    if (copyProgress_) copyProgress_(static_cast<float>(index + 1) / static_cast<float>(files.size()));
    // One file a frame, so that the bar is drawn between them.
    std::weak_ptr<char> alive = alive_;
    UniHelper::SetTimeout(
        [this, alive, index] {
            // `alive_` is a member, so the weak pointer expires with the instance. A timer that
            // fires after that finds nothing to lock and does not touch `this`.
            if (alive.lock()) CopyNext(index + 1);
        },
        0);
}

// ----- The update check -------------------------------------------------------------------------

void UniUpdate::CheckUpdate(const std::string& url) {
    if (!current) return;
    UniUpdate& u = *current;
    // DownloadNext builds the address of each file from this, long after the call has returned.
    u.url_ = url;
    UniHelper::log("开始检测自动更新...");
    std::filesystem::path writableManifest = PersistentDataPath() / updateInfoFile;
    UniHelper::log("获取本地版本信息" + writableManifest.string());
    // The callback captures this reference by value, which keeps the local manifest alive until
    // the server has answered.
    Ref<UpdateInfo> local = ReadManifest(writableManifest);
    if (!local) {
        PostState(UpdateMsg::未找本地版本信息);
        return;
    }
    std::string remoteUrl = url + "/" + Platform() + "/" + std::string(updateInfoFile);
    UniHelper::log("获取线上版本" + UniHttp::UrlForLog(remoteUrl));
    UniHttp::Get<UpdateInfo>(remoteUrl, u.life_, [&u, local](const UpdateInfo* remote) {
        if (!remote) {
            UniHelper::log("加载远程配置失败...");
            PostState(UpdateMsg::更新失败);
            return;
        }
        // `remote` is only a borrowed pointer, while DownloadNext writes this manifest to disk
        // after the last file, so a copy is kept.
        u.remoteUpdateInfo_ = std::make_shared<UpdateInfo>(*remote);
        UniBus::Post<BusEventType::EventCurrentVersion>(local->appVersion, local->resVersion);
        UniHelper::log(fmt::format("本地版本:{}   {}   线上版本:{}  {}", local->appVersion, local->resVersion,
                                   remote->appVersion, remote->resVersion));
        // The app version decides first, and resource versions are compared only when it is equal.
        // With app 3, resources 10 on the device, a server at 2 and 99 means nothing to do, 4 and
        // 1 asks for a new package, 3 and 10 is up to date, and 3 and 11 goes on to download.
        if (remote->appVersion < local->appVersion) {
            PostState(UpdateMsg::无需更新);
            return;
        }
        if (remote->appVersion > local->appVersion) {
            PostState(UpdateMsg::重新下载安装包);
            return;
        }
        if (remote->resVersion <= local->resVersion) {
            PostState(UpdateMsg::无需更新);
            return;
        }
        std::string bad;
        if (!AllSafe(*remote, bad)) {
            UniHelper::error("资源清单中的文件名不可用", bad);
            PostState(UpdateMsg::更新失败);
            return;
        }
        // Reset on each check, since the list and both counts may still hold those of an earlier
        // one.
        u.downloadFiles_.clear();
        u.totalSize_ = 0;
        u.downloadedSize_ = 0;
        for (const Ref<UpdateFileInfo>& f : remote->fileInfos) {
            // Stays null for a file that the local manifest does not list, which counts as
            // changed. Files listed only locally are neither fetched nor deleted; they just drop
            // out of the new manifest.
            const UpdateFileInfo* mine = nullptr;
            for (const Ref<UpdateFileInfo>& l : local->fileInfos)
                if (l && l->name == f->name) {
                    mine = l.get();
                    break;
                }
            if (!mine || mine->md5 != f->md5) {
                u.downloadFiles_.push_back(f);
                u.totalSize_ += f->size;
            }
        }
        PostState(UpdateMsg::准备更新);
        UniHelper::log(fmt::format("{}个文件共{:.2f}M 需要下载", u.downloadFiles_.size(),
                                   static_cast<double>(u.totalSize_) / 1000 / 1000));
        // With no changed files this goes straight to storing the new manifest, so the higher
        // resource version is still recorded.
        u.DownloadNext(0);
    });
}

// Leaves the stored manifest untouched. The next check therefore finds the same differences and
// fetches every changed file again, including those already written.
void UniUpdate::Fail(const std::string& why) {
    UniHelper::error(why);
    PostState(UpdateMsg::更新失败);
}

// Handles one file and calls itself from the completion callback, so downloads never overlap and
// the first failure ends the chain. The manifest is saved once the index passes the end of the
// list.
void UniUpdate::DownloadNext(std::size_t index) {
    if (index >= downloadFiles_.size()) {
        std::filesystem::path target = PersistentDataPath() / updateInfoFile;
        if (!UniHelper::SaveFile(target, UniHelper::ToJson(remoteUpdateInfo_))) {
            Fail("资源清单无法写入");
            return;
        }
        PostState(UpdateMsg::更新完毕);
        return;
    }
    Ref<UpdateFileInfo> f = downloadFiles_[index];
    std::string fileUrl = url_ + Platform() + "/" + std::string(f->name);
    UniHttp::Download(
        fileUrl, life_,
        [this](long long bytes, float fraction) {
            UniHelper::log(fmt::format("{}/{}", bytes, fraction));
            // Adds the bytes of the running file to those of the finished ones: 3,000,000 done and
            // 500,000 received of 7,000,000 are posted as 3,500,000 and 7,000,000.
            UniBus::Post<BusEventType::EventUpdateProgress>(static_cast<float>(downloadedSize_ + bytes),
                                                            static_cast<float>(totalSize_));
        },
        [this, f, index](const std::string* body) {
            if (!body) {
                Fail("文件下载失败" + std::string(f->name));
                return;
            }
            // Must come before SaveFile, so that a damaged download does not replace the file
            // already in the folder.
            if (!SameDigest(Md5(*body), f->md5)) {
                Fail("文件校验失败" + std::string(f->name));
                return;
            }
            std::filesystem::path target = PersistentDataPath() / std::string(f->name);
            if (!UniHelper::SaveFile(target, *body)) {
                Fail("文件无法写入" + target.string());
                return;
            }
            UniHelper::log("文件下载完成" + target.string());
            // Uses the manifest's size, as totalSize_ does, so that the two sums agree after the
            // last file.
            downloadedSize_ += f->size;
            DownloadNext(index + 1);
        });
}

// ----- The app package --------------------------------------------------------------------------

void UniUpdate::DownloadAPK(const std::string& appUrl) {
    // Stands apart from the resource check: it uses neither the file list nor the byte counts. Its
    // progress event carries the bytes received and the fraction, where EventUpdateProgress
    // carries bytes and a total.
    if (!current) return;
    UniUpdate& u = *current;
    UniHttp::Download(
        appUrl, u.life_,
        [](long long bytes, float fraction) {
            UniBus::Post<BusEventType::EventUpdateApkProgress>(static_cast<float>(bytes), fraction);
        },
        [](const std::string* body) {
            if (!body) {
                UniHelper::error("安装包下载失败");
                PostState(UpdateMsg::更新失败);
                return;
            }
            std::string path = PersistentDataPath().string() + "//Quelt_app.apk";
            if (!UniHelper::SaveFile(path, *body)) {
                UniHelper::error("安装包无法写入");
                PostState(UpdateMsg::更新失败);
                return;
            }
            UniHelper::log("文件下载完成" + path);
            // Reached only when the whole package has been saved, as the native side receives a
            // path and not the bytes.
            NativeSDK::Install(path);
        });
}

}  // namespace scripts
