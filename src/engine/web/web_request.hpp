// One HTTP exchange on a thread of its own, so that no frame waits for the network. Poll IsDone once a frame.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

using FormFields = std::vector<std::pair<std::string, std::string>>;

// application/x-www-form-urlencoded, in the order given.
std::string EncodeForm(const FormFields& fields);

class WebRequest {
public:
    struct Options {
        // Wall time for the whole exchange, which the game's clock cannot measure: it may run fast, slow or stopped.
        long TimeoutSeconds = 60;
        // A larger answer is a failure, not a partial body.
        std::size_t MaxBodyBytes = std::size_t{1} << 20;
    };

    // Only http and https addresses are fetched; anything else fails at once.
    static std::unique_ptr<WebRequest> Get(std::string url, Options options);
    static std::unique_ptr<WebRequest> Get(std::string url) { return Get(std::move(url), Options{}); }
    static std::unique_ptr<WebRequest> PostForm(std::string url, const FormFields& fields, Options options);
    static std::unique_ptr<WebRequest> PostForm(std::string url, const FormFields& fields) {
        return PostForm(std::move(url), fields, Options{});
    }

    // Dropping an unfinished request abandons it: its thread stops at its next progress check.
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    bool IsDone() const;
    // Done, with a 2xx status and the whole body.
    bool Succeeded() const;
    // Done without an answer in the time the options gave it.
    bool TimedOut() const;
    // The HTTP status, or 0 when no answer came.
    long Status() const;
    // Why it failed: a transfer error or the status line; empty on success.
    const std::string& Error() const;
    const std::string& Body() const;

    struct State;

private:
    explicit WebRequest(std::shared_ptr<State> state) : _state(std::move(state)) {}
    static std::unique_ptr<WebRequest> Begin(std::string url, std::string postBody, bool isPost, Options options);

    std::shared_ptr<State> _state;
};

} // namespace velmora
