/*
 * Runs every request on one libcurl multi handle that a single worker thread drives, and gives the
 * results back to the main thread. Start wraps a request in a shared Job, lists it in `running`
 * and passes it to the worker through `incoming`. The worker attaches a curl handle, collects the
 * reply in the Job and moves it to `finished`, from where Pump takes it and calls its `finish`
 * closure. The worker's mutex guards the two queues and the stop flag; the byte counters of a
 * download are atomics, read without it.
 */
#include "framework/net/UniHttp.h"

#include <curl/curl.h>

#include <atomic>
#include <boost/json.hpp>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/platform/Log.h"
#include "framework/net/Traffic.h"

namespace scripts {

namespace {

using engine::Log;

// The object that the static members act on. Each constructor saves the former value in previous_
// and the destructor puts it back, so nested objects must be destroyed innermost first.
UniHttp* current = nullptr;
constexpr float kPumpSeconds = 0.01f;

// Compares plain ranges, so the answer does not depend on the locale and bytes from 0x80 up are
// never unreserved.
bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// A local path as the path of a file URL: each segment escaped, the slashes kept.
std::string FilePath(std::string_view path) {
    // "/data/a b.txt" splits into "", "data" and "a b.txt" and comes out as "/data/a%20b.txt"; the
    // empty first segment is what keeps the leading slash.
    std::string out;
    std::size_t start = 0;
    for (;;) {
        std::size_t slash = path.find('/', start);
        // For the last segment `slash` is npos, and the oversized count makes substr take the rest
        // of the path.
        out += UniHttp::EscapePathSegment(path.substr(start, slash - start));
        if (slash == std::string_view::npos) break;
        out += '/';
        start = slash + 1;
    }
    return out;
}

}  // namespace

// One request, shared by the worker (which runs it) and the main thread (which reads its progress
// and, once it is handed back, its result).
struct UniHttp::Job {
    Kind kind{};
    std::string url;
    std::optional<std::string> body;
    Owner owner;
    // Called even when the owner is gone, with false as its second argument, so that errors are
    // still logged; the closure itself must then leave the caller's callback alone.
    std::function<void(const Outcome&, bool)> finish;
    ProgressFn progress;
    std::atomic<long long> received{0};
    std::atomic<long long> total{0};
    // Written by the worker before it hands the job back, read by the main thread after.
    Outcome outcome;
    // Set by Begin and freed by End or by the shutdown loop in Run. Only the worker thread touches
    // these two pointers.
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
};

// `mutex` guards `incoming`, `finished` and `stop`. `running` needs no lock because the worker
// never looks at it; the main thread uses it for progress and for the count of undelivered
// requests.
struct UniHttp::Worker {
    std::mutex mutex;
    std::deque<std::shared_ptr<Job>> incoming;
    std::deque<std::shared_ptr<Job>> finished;
    std::vector<std::shared_ptr<Job>> running;  // main thread: started and not yet delivered
    bool stop = false;
    CURLM* multi = nullptr;
    std::thread thread;
    double timeoutSeconds = 5;

    // The thread starts in the body, when all members are initialised, because Run uses `multi`
    // and `timeoutSeconds` at once.
    explicit Worker(double timeout) : timeoutSeconds(timeout) {
        multi = curl_multi_init();
        thread = std::thread([this] { Run(); });
    }
    // The wake-up cuts short a poll that could otherwise hold the join for up to a second. The
    // multi handle can be freed only after the join, since Run still detaches its transfers from
    // it on the way out.
    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        curl_multi_wakeup(multi);
        thread.join();
        curl_multi_cleanup(multi);
    }

    void Add(std::shared_ptr<Job> job) {
        // Counted before the job is queued, so that the worker's HttpDone for it cannot come
        // first.
        NetTraffic::HttpStarted();
        {
            std::lock_guard lock(mutex);
            incoming.push_back(std::move(job));
        }
        // libcurl allows this call from another thread. A wake-up that arrives while the worker is
        // not polling ends its next poll at once, so the new job does not wait out the second.
        curl_multi_wakeup(multi);
    }

    // Runs on the worker inside curl_multi_perform, once for each piece of the body. Returning
    // anything but the full byte count would make libcurl abort the transfer.
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
        static_cast<Job*>(user)->outcome.body.append(data, size * count);
        return size * count;
    }
    static int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
        auto* job = static_cast<Job*>(user);
        // The total first: whoever sees these bytes then sees a total at least as new.
        job->total = static_cast<long long>(total);
        job->received = static_cast<long long>(now);
        return 0;
    }

    // Runs on the worker with `mutex` held. The handle keeps raw pointers to the job, so the
    // caller must hold a reference until the handle is cleaned up; the `active` list in Run does
    // so.
    void Begin(Job& job) const {
        CURL* e = curl_easy_init();
        job.easy = e;
        curl_easy_setopt(e, CURLOPT_URL, job.url.c_str());
        curl_easy_setopt(e, CURLOPT_PRIVATE, &job);
        // Keeps libcurl from using signals for its time-outs, which do not suit a program with
        // several threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &job);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
        // The limit covers the whole transfer, not just the connecting: 5 seconds become 5000 ms.
        // A long download would be cut off by it.
        if (job.kind != Kind::Download)
            curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000));
        if (job.kind == Kind::Download) {
            // libcurl calls the progress function only when NOPROGRESS is switched off.
            curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &OnProgress);
            curl_easy_setopt(e, CURLOPT_XFERINFODATA, &job);
        }
        if (job.kind == Kind::Post) {
            job.headers = curl_slist_append(nullptr, "Content-Type: application/json");
            curl_easy_setopt(e, CURLOPT_HTTPHEADER, job.headers);
            // The size has to be set before COPYPOSTFIELDS, which copies that many bytes; without
            // it libcurl would measure the text up to its first zero byte. The header list, in
            // contrast, is not copied and must live as long as the transfer.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(job.body->size()));
            curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, job.body->c_str());
        }
        curl_multi_add_handle(multi, e);
    }

    // Turns curl's result into the Outcome and frees the handles. A transfer that breaks off after
    // the response headers can carry status 200 together with networkError, so callbacks have to
    // check networkError as well as the status.
    static void End(Job& job, CURLcode result) {
        if (result != CURLE_OK) {
            job.outcome.networkError = true;
            job.outcome.error = curl_easy_strerror(result);
        }
        long status = 0;
        curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &status);
        // A file read has no status of its own.
        if (result == CURLE_OK && status == 0 && job.url.starts_with("file://")) status = 200;
        job.outcome.status = status;
        curl_easy_cleanup(job.easy);
        curl_slist_free_all(job.headers);
        job.easy = nullptr;
        job.headers = nullptr;
    }

    void Run() {
        // Holds the references that keep the jobs alive while curl has raw pointers to them.
        std::vector<std::shared_ptr<Job>> active;
        for (;;) {
            {
                std::lock_guard lock(mutex);
                if (stop) break;
                for (auto& job : incoming) {
                    Begin(*job);
                    active.push_back(std::move(job));
                }
                incoming.clear();
            }
            int still = 0;
            curl_multi_perform(multi, &still);
            int left = 0;
            while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
                if (m->msg != CURLMSG_DONE) continue;
                Job* job = nullptr;
                curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &job);
                curl_multi_remove_handle(multi, m->easy_handle);
                End(*job, m->data.result);
                auto it = std::ranges::find_if(active, [job](const auto& j) { return j.get() == job; });
                {
                    std::lock_guard lock(mutex);
                    finished.push_back(*it);
                    active.erase(it);
                }
                // Comes after the push, so whoever sees the count drop can already find the result
                // in `finished`.
                NetTraffic::HttpDone();
            }
            // Sleeps until a transfer has something to do or a wake-up arrives, for one second at
            // most.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Jobs cut off by the stop, whether started or still queued, are counted as done here to
        // balance the HttpStarted in Add. They never reach `finished`.
        for (std::size_t i = 0; i < active.size() + incoming.size(); ++i) NetTraffic::HttpDone();
        for (auto& job : active) {
            curl_multi_remove_handle(multi, job->easy);
            curl_easy_cleanup(job->easy);
            curl_slist_free_all(job->headers);
        }
    }
};

UniHttp::UniHttp(Schedule& schedule, Options options)
    : schedule_(schedule), options_(options), previous_(current) {
    // A static local, so libcurl's global set-up runs once in the process, before the first worker
    // creates a handle.
    static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)init;
    worker_ = std::make_unique<Worker>(options_.timeoutSeconds);
    current = this;
    // Pump works on `current`, so the timer of an outer object does nothing while a nested one is
    // in place.
    pump_ = schedule_.Every(kPumpSeconds, [this] {
        if (current == this) Pump();
    });
}

UniHttp::~UniHttp() {
    pump_.Cancel();
    worker_.reset();
    if (current == this) current = previous_;
}

UniHttp* UniHttp::Current() {
    return current;
}

void UniHttp::SetPostErrorToast(std::function<void(std::string_view)> toast) {
    if (current != nullptr) current->toast_ = std::move(toast);
}

bool UniHttp::HasPostErrorToast() {
    return current != nullptr && static_cast<bool>(current->toast_);
}

std::size_t UniHttp::Running() {
    // Includes requests still queued and those finished but not yet pumped. A request no longer
    // counts while its own `finish` runs.
    return current != nullptr ? current->worker_->running.size() : 0;
}

std::string UniHttp::EscapePathSegment(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Without the cast, a byte from 0x80 up could be negative and index outside kHex. '/' is
        // 0x2F, so it gives '2' and 'F': "%2F".
        auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string UniHttp::ResolveUrl(std::string_view url) {
    // "https://" counts as a URL too: reading it as a local path could only fail.
    for (std::string_view scheme : {"http://", "https://", "file://"})
        if (url.find(scheme) != std::string_view::npos) return std::string(url);
    return "file://" + FilePath(url);
}

std::string UniHttp::UrlForLog(std::string_view url) {
    std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return "(本地文件)";
    std::size_t start = scheme + 3;
    std::size_t end = url.find_first_of("/?#", start);
    std::string_view authority = url.substr(start, end == std::string_view::npos ? url.npos : end - start);
    if (std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    return std::string(url.substr(0, start)) + std::string(authority);
}

void UniHttp::LogRequestError(const Outcome& outcome, std::string_view url) {
    if (outcome.networkError)
        Log::Error("http请求错误 {} {}", outcome.error, UrlForLog(url));
    else
        Log::Error("http请求错误 {} {} {}", outcome.status, outcome.body, UrlForLog(url));
}

void UniHttp::LogUnreadable(const JsonError& error, std::string_view url) {
    Log::Error("http请求错误 返回内容无法读取 {} {}", error.Message(), UrlForLog(url));
}

void UniHttp::Start(Kind kind, std::string url, std::optional<std::string> body, Owner owner,
                    std::function<void(const Outcome&, bool)> finish, ProgressFn progress) {
    // Without a UniHttp the request is dropped silently: `finish` never runs, so the caller hears
    // of no failure either.
    if (current == nullptr) return;
    Log::Info("http请求: {}", UrlForLog(url));
    auto job = std::make_shared<Job>();
    job->kind = kind;
    job->url = std::move(url);
    job->body = std::move(body);
    job->owner = std::move(owner);
    job->finish = std::move(finish);
    job->progress = std::move(progress);
    current->worker_->running.push_back(job);
    current->worker_->Add(std::move(job));
}

void UniHttp::GetText(const std::string& url, Owner owner, TextFn cb) {
    std::string resolved = ResolveUrl(url);
    Start(
        Kind::Get, resolved, std::nullopt, std::move(owner),
        [cb = std::move(cb), resolved](const Outcome& outcome, bool ownerAlive) {
            // Logged before the owner is checked, so the error of an abandoned request still
            // shows. A status from 201 to 399 logs nothing, yet calls back with null.
            if (outcome.networkError || outcome.status >= 400) LogRequestError(outcome, resolved);
            if (!cb || !ownerAlive) return;
            // The text belongs to the job, so the pointer is good only during the callback.
            cb(!outcome.networkError && outcome.status == 200 ? &outcome.body : nullptr);
        },
        nullptr);
}

// The URL is used as given, without ResolveUrl, so a plain path does not become a file URL here.
// The body is {"data":"hi"} for "hi" and {"data":null} without text.
void UniHttp::Post(const std::string& url, std::optional<std::string> postData, Owner owner,
                   std::function<void(const std::string&)> cb) {
    boost::json::object body;
    if (postData)
        body["data"] = *postData;
    else
        body["data"] = nullptr;
    Start(
        Kind::Post, url, boost::json::serialize(body), std::move(owner),
        [cb = std::move(cb), url](const Outcome& outcome, bool ownerAlive) {
            if (outcome.networkError || outcome.status >= 400) {
                LogRequestError(outcome, url);
                // The player is told even when the owner is gone; the owner only decides about the
                // callback below.
                if (current != nullptr && current->toast_) current->toast_("posthttp请求错误");
                return;
            }
            if (outcome.status == 200 && cb && ownerAlive) cb(outcome.body);
        },
        nullptr);
}

void UniHttp::Download(const std::string& url, Owner owner, ProgressFn progress, TextFn done) {
    std::string resolved = ResolveUrl(url);
    Start(
        Kind::Download, resolved, std::nullopt, std::move(owner),
        [done = std::move(done), resolved](const Outcome& outcome, bool ownerAlive) {
            bool ok = !outcome.networkError && outcome.status == 200;
            if (outcome.networkError)
                Log::Error("{} {}", outcome.error, UrlForLog(resolved));
            else if (outcome.status >= 400)
                Log::Error("http错误{} {}", outcome.status, UrlForLog(resolved));
            if (done && ownerAlive) done(ok ? &outcome.body : nullptr);
        },
        std::move(progress));
}

void UniHttp::Pump() {
    if (current == nullptr) return;
    Worker& worker = *current->worker_;
    std::deque<std::shared_ptr<Job>> finished;
    {
        std::lock_guard lock(worker.mutex);
        // Swapped out so that callbacks run without the mutex. One that starts a request locks it
        // again in Add, which would deadlock if it were still held.
        finished.swap(worker.finished);
    }
    // Progress first, for downloads still under way.
    const std::vector<std::shared_ptr<Job>> running = worker.running;
    for (const auto& job : running) {
        if (!job->progress || !job->owner.Alive()) continue;
        if (std::ranges::find(finished, job) != finished.end()) continue;
        // Read before the total, the reverse of the order in OnProgress, so fresh bytes are never
        // divided by an older total. 512 of 2048 bytes gives 0.25; an unknown total gives 0.
        const long long received = job->received;
        const long long total = job->total;
        try {
            job->progress(received,
                          total > 0 ? static_cast<float>(received) / static_cast<float>(total) : 0.0f);
        } catch (const std::exception& e) {
            Log::Error("http回调出错 {}", e.what());
        }
    }
    for (const auto& job : finished) {
        // Removed before the callback, so that Running() is already right inside it. An exception
        // is logged and the next result still gets its turn.
        std::erase(worker.running, job);
        Log::Info("http返回结果");
        try {
            job->finish(job->outcome, job->owner.Alive());
        } catch (const std::exception& e) {
            Log::Error("http回调出错 {}", e.what());
        }
        if (current == nullptr) return;
    }
}

}  // namespace scripts
