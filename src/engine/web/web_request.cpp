/*
 * Fetches web addresses on background threads, one for each request, while the game polls for the
 * outcome. Begin fills a State that the WebRequest, its thread and the thread list share, and the
 * thread runs the transfer and then sets Done. The getters give empty results until Done is set,
 * so the plain fields need no lock. Destroying a WebRequest does not wait: it sets Abandoned,
 * which the transfer notices in its progress callback. The threads are joined later by the list
 * that holds them.
 */
#include "engine/web/web_request.hpp"

#include <curl/curl.h>
#include <fmt/format.h>

#include <atomic>
#include <cctype>
#include <mutex>
#include <thread>

namespace velmora {

struct WebRequest::State {
    std::string Url;
    std::string PostBody;
    bool IsPost = false;
    Options Settings;

    // Written by the request's thread before Done, read by the game only after it.
    std::string Body;
    std::string Error;
    std::string StatusLine;
    long Status = 0;
    bool Succeeded = false;
    bool TimedOut = false;

    // Stored with release as the thread's last step and loaded with acquire in IsDone, which makes
    // the plain fields above visible to the reader.
    std::atomic<bool> Done = false;
    // Goes the other way: set by the owner or at the program's end, read by the transfer.
    std::atomic<bool> Abandoned = false;
};

namespace {

// The getters return references, so an unfinished request needs a string that outlives the call.
const std::string kEmpty;

// Every request thread is joined here: a finished one when the next begins, the rest when the program ends, so that
// none outlives what it uses.
class RequestThreads {
public:
    ~RequestThreads() {
        const std::scoped_lock lock(_mutex);
        for (Running& each : _running) {
            // Set before the join, so that a running transfer stops at its next progress callback
            // instead of holding up the exit until its answer or timeout.
            each.State->Abandoned = true;
            each.Thread.join();
        }
    }

    void Add(std::shared_ptr<WebRequest::State> state, std::thread thread) {
        const std::scoped_lock lock(_mutex);
        std::erase_if(_running, [](Running& each) {
            if (!each.State->Done.load())
                return false;
            // Done is the last thing a thread sets, so this join hardly waits. It must come before
            // the erase, as destroying a joinable std::thread terminates the program.
            each.Thread.join();
            return true;
        });
        _running.push_back({std::move(state), std::move(thread)});
    }

    struct Running {
        std::shared_ptr<WebRequest::State> State;
        std::thread Thread;
    };

private:
    std::mutex _mutex;
    std::vector<Running> _running;
};

RequestThreads& Threads() {
    static RequestThreads threads;
    return threads;
}

void InitializeCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsHttpAddress(std::string_view url) {
    return url.starts_with("https://") || url.starts_with("http://");
}

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& state = *static_cast<WebRequest::State*>(user);
    const std::size_t bytes = size * count;
    // The limit itself is allowed: with a limit of 1000 and 900 held, a chunk of 100 fits and one
    // of 200 does not. Returning less than was offered makes curl stop with an error, and Run
    // keeps the message set here.
    if (state.Body.size() + bytes > state.Settings.MaxBodyBytes) {
        state.Error = fmt::format("The answer is larger than {} bytes", state.Settings.MaxBodyBytes);
        return 0;
    }
    state.Body.append(data, bytes);
    return bytes;
}

std::size_t ReadHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& state = *static_cast<WebRequest::State*>(user);
    std::string_view line(data, size * count);
    // Curl passes one header line at a time, for each answer in a chain of redirects, and a status
    // line marks the start of a new answer. "HTTP/1.1 404 Not Found" is kept without its line end,
    // ready to serve as an error text.
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
            line.remove_suffix(1);
        // After a redirect only the last answer counts.
        state.StatusLine = line;
        state.Body.clear();
    }
    return size * count;
}

// Anything but zero makes curl give up the transfer, and curl_easy_perform in Run returns an
// error.
int CheckAbandoned(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<WebRequest::State*>(user)->Abandoned.load() ? 1 : 0;
}

void Run(WebRequest::State& state) {
    CURL* curl = curl_easy_init();
    if (!curl) {
        state.Error = "Could not start a web request";
        return;
    }
    // Zeroed, so that an empty buffer later means curl wrote no message. It must live as long as
    // the handle uses it.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, state.Url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    // Keeps curl from using signals for its timeouts, which does not go together with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Begin checks just the first address; this holds redirects to the same two schemes.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Limits the whole transfer, redirects included, not the wait between two chunks.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, state.Settings.TimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, ReadHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &state);
    // Progress is off by default in curl, and CheckAbandoned would then not be called.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckAbandoned);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &state);
    if (state.IsPost) {
        // The explicit size spares curl from measuring the body up to a zero byte. Curl does not
        // copy the body, so PostBody must stay unchanged until the transfer ends.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(state.PostBody.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, state.PostBody.c_str());
    }

    const CURLcode code = curl_easy_perform(curl);
    // Must be read before the cleanup frees the handle. It stays 0 when no answer came.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &state.Status);
    curl_easy_cleanup(curl);

    if (code != CURLE_OK) {
        state.TimedOut = code == CURLE_OPERATION_TIMEDOUT;
        // The most specific message wins: one set by WriteBody, then curl's buffer, then the
        // general text for the code.
        if (state.Error.empty())
            state.Error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
        state.Body.clear();
        return;
    }
    // A completed transfer can still carry a refusal, so anything outside 200 to 299 fails, and
    // its page is dropped rather than offered as a body.
    if (state.Status < 200 || state.Status >= 300) {
        state.Error = state.StatusLine.empty() ? fmt::format("HTTP {}", state.Status) : state.StatusLine;
        state.Body.clear();
        return;
    }
    state.Succeeded = true;
}

} // namespace

// Letters, digits and four marks stay, a space becomes a plus, and other bytes become a percent
// sign with two hex digits: the fields q = "a b" and r = "c&d" give "q=a+b&r=c%26d".
std::string EncodeForm(const FormFields& fields) {
    std::string out;
    const auto encode = [&out](std::string_view text) {
        for (const char each : text) {
            // Unsigned, because std::isalnum must not get a negative value, and bytes of UTF-8
            // text above 127 would be negative where char is signed.
            const auto letter = static_cast<unsigned char>(each);
            if (std::isalnum(letter) || letter == '-' || letter == '_' || letter == '.' || letter == '~')
                out += each;
            else if (letter == ' ')
                out += '+';
            else
                out += fmt::format("%{:02X}", letter);
        }
    };
    for (const auto& [name, value] : fields) {
        if (!out.empty())
            out += '&';
        encode(name);
        out += '=';
        encode(value);
    }
    return out;
}

std::unique_ptr<WebRequest> WebRequest::Get(std::string url, Options options) {
    return Begin(std::move(url), {}, false, options);
}

std::unique_ptr<WebRequest> WebRequest::PostForm(std::string url, const FormFields& fields, Options options) {
    return Begin(std::move(url), EncodeForm(fields), true, options);
}

std::unique_ptr<WebRequest> WebRequest::Begin(std::string url, std::string postBody, bool isPost, Options options) {
    auto state = std::make_shared<State>();
    state->Url = std::move(url);
    state->PostBody = std::move(postBody);
    state->IsPost = isPost;
    state->Settings = options;
    if (!IsHttpAddress(state->Url)) {
        state->Error = "Only http and https addresses are fetched";
        // A refused address gives a request that is done from the start, so callers handle it like
        // any other failure. No thread is started.
        state->Done = true;
        return std::unique_ptr<WebRequest>(new WebRequest(std::move(state)));
    }
    InitializeCurl();
    // The lambda holds its own share of the state, so the thread can finish after the WebRequest
    // is gone. All inputs are set before this point, as the thread reads them without a lock.
    std::thread thread([state] {
        Run(*state);
        state->Done.store(true, std::memory_order_release);
    });
    Threads().Add(state, std::move(thread));
    return std::unique_ptr<WebRequest>(new WebRequest(std::move(state)));
}

WebRequest::~WebRequest() {
    _state->Abandoned = true;
}

bool WebRequest::IsDone() const {
    return _state->Done.load(std::memory_order_acquire);
}

bool WebRequest::Succeeded() const {
    return IsDone() && _state->Succeeded;
}

bool WebRequest::TimedOut() const {
    return IsDone() && _state->TimedOut;
}

// 0 means not done yet, or done without an answer; IsDone tells the two apart.
long WebRequest::Status() const {
    return IsDone() ? _state->Status : 0;
}

const std::string& WebRequest::Error() const {
    return IsDone() ? _state->Error : kEmpty;
}

const std::string& WebRequest::Body() const {
    return IsDone() ? _state->Body : kEmpty;
}

} // namespace velmora
