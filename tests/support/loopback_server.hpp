// A tiny HTTP server on 127.0.0.1, on a thread of its own, that answers every request the way a test asks.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace velmora {

class LoopbackServer {
public:
    enum class Behaviour {
        Reply,
        // Keeps the connection open and never answers.
        Hang,
        // Promises a longer body than it sends, then closes.
        Cut,
    };

    struct Request {
        std::string Method;
        std::string Path;
        std::string Headers;
        std::string Body;
    };

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // http://127.0.0.1:PORT + path
    std::string Url(std::string_view path) const;

    void Answer(int status, std::string body, std::string reason = "OK");
    void AnswerBy(Behaviour behaviour);

    std::vector<Request> Requests() const;

private:
    void Serve();
    void Handle(int connection);

    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stop = false;
    mutable std::mutex _mutex;
    Behaviour _behaviour = Behaviour::Reply;
    int _status = 200;
    std::string _reason = "OK";
    std::string _body;
    std::vector<Request> _requests;
    std::vector<std::thread> _connections;
    std::thread _thread;
};

} // namespace velmora
