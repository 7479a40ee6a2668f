/*
 * Runs a small HTTP server for tests: one thread accepts connections, and each connection gets a
 * thread that reads one request, records it and replies as last configured. The configured reply
 * and the recorded requests are shared between the test and these threads, so they are touched
 * only under the mutex. The atomic stop flag ends each wait, which lets the destructor join
 * everything.
 */
#include "support/loopback_server.hpp"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace velmora {
namespace {

// Waits for the socket in short steps, so that a stopping server is never stuck.
bool WaitReadable(int socket, const std::atomic<bool>& stop) {
    while (!stop) {
        pollfd entry{.fd = socket, .events = POLLIN, .revents = 0};
        const int ready = poll(&entry, 1, 20);
        // A timeout gives 0 and goes back to the flag, so a stop is noticed within about 20 ms.
        if (ready > 0)
            return true;
        if (ready < 0)
            return false;
    }
    return false;
}

void SendAll(int connection, std::string_view text) {
    while (!text.empty()) {
        // Without MSG_NOSIGNAL, writing to a connection that the client has closed would raise
        // SIGPIPE and end the test process.
        const ssize_t sent = send(connection, text.data(), text.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return;
        text.remove_prefix(static_cast<std::size_t>(sent));
    }
}

} // namespace

LoopbackServer::LoopbackServer() {
    _listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname then reads back which it was.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (_listener < 0 || bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(_listener, 8) != 0 || getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("The loopback server could not listen");
    _port = ntohs(address.sin_port);
    // Started last, because Serve uses the listener at once.
    _thread = std::thread([this] { Serve(); });
}

LoopbackServer::~LoopbackServer() {
    // The order matters: the flag lets Serve leave its loop and join the connection threads, and
    // only then is the listener closed under nobody's feet.
    _stop = true;
    _thread.join();
    close(_listener);
}

std::string LoopbackServer::Url(std::string_view path) const {
    return fmt::format("http://127.0.0.1:{}{}", _port, path);
}

// Also ends an earlier Hang or Cut. A request that is still being read gets the new answer too.
void LoopbackServer::Answer(int status, std::string body, std::string reason) {
    const std::scoped_lock lock(_mutex);
    _behaviour = Behaviour::Reply;
    _status = status;
    _body = std::move(body);
    _reason = std::move(reason);
}

void LoopbackServer::AnswerBy(Behaviour behaviour) {
    const std::scoped_lock lock(_mutex);
    _behaviour = behaviour;
}

std::vector<LoopbackServer::Request> LoopbackServer::Requests() const {
    const std::scoped_lock lock(_mutex);
    return _requests;
}

void LoopbackServer::Serve() {
    while (WaitReadable(_listener, _stop)) {
        const int connection = accept(_listener, nullptr, nullptr);
        if (connection < 0)
            continue;
        // One thread for each, so that a connection left hanging holds up none of the later ones.
        _connections.emplace_back([this, connection] {
            Handle(connection);
            close(connection);
        });
    }
    for (std::thread& each : _connections)
        each.join();
}

void LoopbackServer::Handle(int connection) {
    std::string received;
    std::size_t headerEnd = std::string::npos;
    std::size_t wanted = 0;
    char buffer[4096];
    // The 4 is the blank line's "\r\n\r\n". With the head ending at 60 and a Content-Length of 5,
    // reading goes on until 69 bytes are in.
    while (headerEnd == std::string::npos || received.size() < headerEnd + 4 + wanted) {
        if (!WaitReadable(connection, _stop))
            return;
        const ssize_t count = recv(connection, buffer, sizeof(buffer), 0);
        if (count <= 0)
            return;
        received.append(buffer, static_cast<std::size_t>(count));
        // Searches all that has come so far, so an end mark split between two reads is still
        // found.
        if (headerEnd == std::string::npos && (headerEnd = received.find("\r\n\r\n")) != std::string::npos) {
            // Header names may come in any case, so the search uses a lowered copy and the
            // recorded headers keep their own.
            std::string lower = received.substr(0, headerEnd);
            for (char& letter : lower)
                letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
            if (const std::size_t at = lower.find("content-length:"); at != std::string::npos)
                wanted = std::stoul(lower.substr(at + 15));
        }
    }
    Request request;
    const std::string head = received.substr(0, headerEnd);
    // For "GET /votes HTTP/1.1" the spaces are at 3 and 10, so the path is the 6 characters from
    // 4.
    const std::size_t firstSpace = head.find(' ');
    const std::size_t secondSpace = head.find(' ', firstSpace + 1);
    request.Method = head.substr(0, firstSpace);
    request.Path = head.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    request.Headers = head.substr(head.find("\r\n") + 2);
    request.Body = received.substr(headerEnd + 4, wanted);

    Behaviour behaviour;
    std::string reply;
    {
        // The request is recorded before anything is sent, so a client that has its answer finds
        // it in Requests. Sending happens outside the lock, so a slow client blocks nobody.
        const std::scoped_lock lock(_mutex);
        _requests.push_back(std::move(request));
        behaviour = _behaviour;
        reply = fmt::format("HTTP/1.1 {} {}\r\nContent-Type: text/csv; charset=utf-8\r\nContent-Length: {}\r\n"
                            "Connection: close\r\n\r\n{}",
                            _status, _reason, _body.size(), _body);
    }
    // The last branch is Hang: it reads and drops what comes until the client closes or the server
    // stops.
    if (behaviour == Behaviour::Reply)
        SendAll(connection, reply);
    else if (behaviour == Behaviour::Cut)
        SendAll(connection, "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\nPlayer/Steam ID,Vote");
    else
        while (!_stop && WaitReadable(connection, _stop) && recv(connection, buffer, sizeof(buffer), 0) > 0) {
        }
}

} // namespace velmora
