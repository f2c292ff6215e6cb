#pragma once
// The HTTP client of the game: the central server (logins, the entry notice, feedback, purchase
// confirmations), the update server (manifest, resource files, the app package), and local files,
// because a plain path is read as a file URL.
//
// Requests run on one worker thread and never block the main thread; every callback runs on the
// main thread, from Pump, which the schedule runs every 10 ms of game time. A callback belongs to
// an owner and does not run once the owner is gone; a request is not cancelled otherwise.
//
//   UniHttp::Get<MsgLogin>(central + "/login/" + UniHttp::EscapePathSegment(account), life,
//                          [this](const MsgLogin* reply) { ... });
//
// Only status 200 is success. A network error (the 5 s time-out included) or a status of 400 and
// above is an error: logged as "http请求错误", it reaches a GET's callback as nothing and a POST's
// not at all (the player sees a toast). Statuses 201 to 399 give neither a callback nor an error.
// Log lines name a URL by scheme, host and port only, since login paths carry accounts, passwords
// and tokens; a successful reply's text is never logged.
//
// The state lives in the one UniHttp object that the composition root makes; while it lives the
// static members act on it. Destroying it ends the running requests without their callbacks.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/bus/Owner.h"
#include "framework/net/Schedule.h"
#include "records/Json.h"

namespace scripts {

class UniHttp {
public:
    struct Options {
        double timeoutSeconds = 5;  // GET and POST; downloads have none
    };
    using TextFn = std::function<void(const std::string* text)>;
    // Bytes received so far, and the fraction done from 0 to 1.
    using OnDownloadProgress = std::function<void(long long download_byte, float progress)>;
    using ProgressFn = OnDownloadProgress;

    explicit UniHttp(Schedule& schedule) : UniHttp(schedule, Options{}) {}
    UniHttp(Schedule& schedule, Options options);
    ~UniHttp();
    UniHttp(const UniHttp&) = delete;
    UniHttp& operator=(const UniHttp&) = delete;
    static UniHttp* Current();

    // GET, read as a T: `cb` gets the reply, or nothing on an error or when a 200 reply does not
    // read as a T (logged without the reply's text).
    template <class T>
    static void Get(const std::string& url, const Owner& owner,
                    std::type_identity_t<std::function<void(const T*)>> cb);
    // GET of text: `cb` gets the text of a 200 reply, or nothing for anything else.
    static void GetText(const std::string& url, Owner owner, TextFn cb);
    // POST of {"data": postData} (null when there is no text) as application/json: `cb` gets the
    // text of a 200 reply. An error toasts "posthttp请求错误" and does not call back.
    static void Post(const std::string& url, std::optional<std::string> postData, Owner owner,
                     std::function<void(const std::string& text)> cb);
    // GET without a time-out. `progress` is told the bytes so far and the fraction done at every
    // pump until the end (not at the end itself); `done` gets the body of a 200 reply, or nothing.
    static void Download(const std::string& url, Owner owner, ProgressFn progress, TextFn done);

    // Percent-encodes one path segment: every byte but letters, digits and "-._~", so that "/",
    // "?", "#" or "%" in an account or token cannot change the request.
    static std::string EscapePathSegment(std::string_view text);
    // The URL a GET or download goes to: one that names neither "http://", "https://" nor
    // "file://" is a local path and becomes a file URL.
    static std::string ResolveUrl(std::string_view url);
    // "scheme://host:port" of a URL, for the log.
    static std::string UrlForLog(std::string_view url);

    // Where a failed POST tells the player; the composition root points it at the toast.
    static void SetPostErrorToast(std::function<void(std::string_view)> toast);
    // Whether the current one has that toast.
    static bool HasPostErrorToast();
    // Delivers finished requests and download progress; the schedule calls it every 10 ms.
    static void Pump();
    // Requests not yet delivered.
    static std::size_t Running();

private:
    struct Job;
    struct Worker;
    enum class Kind { Get, Post, Download };

    // What a finished request gives its callback; `status` 0 with a message is a network error.
    struct Outcome {
        bool networkError = false;
        std::string error;  // the network error's text
        long status = 0;
        std::string body;
    };
    static void Start(Kind kind, std::string url, std::optional<std::string> body, Owner owner,
                      std::function<void(const Outcome&, bool ownerAlive)> finish, ProgressFn progress);
    static void LogRequestError(const Outcome& outcome, std::string_view url);
    static void LogUnreadable(const JsonError& error, std::string_view url);

    Schedule& schedule_;
    Options options_;
    std::unique_ptr<Worker> worker_;
    std::function<void(std::string_view)> toast_;
    ScheduleHandle pump_;
    UniHttp* previous_ = nullptr;
};

template <class T>
void UniHttp::Get(const std::string& url, const Owner& owner,
                  std::type_identity_t<std::function<void(const T*)>> cb) {
    std::string resolved = ResolveUrl(url);
    Start(
        Kind::Get, resolved, std::nullopt, owner,
        [cb = std::move(cb), resolved](const Outcome& outcome, bool ownerAlive) {
            if (outcome.networkError || outcome.status >= 400) {
                LogRequestError(outcome, resolved);
                if (cb && ownerAlive) cb(nullptr);
                return;
            }
            if (outcome.status != 200) return;
            JsonError error;
            Ref<T> value = FromJson<T>(outcome.body, &error);
            if (!value) LogUnreadable(error, resolved);
            if (cb && ownerAlive) cb(value.get());
        },
        nullptr);
}

}  // namespace scripts
