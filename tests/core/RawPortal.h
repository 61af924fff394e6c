/*
 * Gives tests a loopback server whose whole reply is raw text built from the request target. The
 * constructor binds, listens and reads back the chosen port before it starts one thread, so host()
 * works as soon as construction returns. That thread accepts one connection at a time, reads the
 * headers, calls answer_ with the target and closes the connection. The destructor's flag ends the
 * loop within one 20 ms poll, and the join comes before close, so the thread never polls a closed
 * descriptor.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

namespace vantrel::testing {

// A portal on 127.0.0.1 that answers each connection with raw bytes made
// from the request's target, so that a test can put what the client sent into
// any place of an answer: the status line, a header, a parameter, the body.
class RawPortal {
public:
    using Answer = std::function<std::string(const std::string& target)>;

    explicit RawPortal(Answer answer) : answer_(std::move(answer)) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        // The address is value-initialised, so sin_port is 0; bind then picks a free port, and
        // getsockname writes that port back into address.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(listener_, 8) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("cannot listen on the loopback");
        }
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~RawPortal() {
        stopping_ = true;
        thread_.join();
        close(listener_);
    }
    RawPortal(const RawPortal&) = delete;
    RawPortal& operator=(const RawPortal&) = delete;

    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    void serve() {
        while (!stopping_) {
            pollfd ready{listener_, POLLIN, 0};
            if (poll(&ready, 1, 20) <= 0) {
                continue;
            }
            int connection = accept(listener_, nullptr, nullptr);
            if (connection < 0) {
                continue;
            }
            std::string request;
            char buffer[4096];
            // Only the headers are read. A body, or a peer that closes first, ends reading with
            // whatever has arrived.
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t got = recv(connection, buffer, sizeof buffer, 0);
                if (got <= 0) {
                    break;
                }
                request.append(buffer, static_cast<std::size_t>(got));
            }
            auto start = request.find(' ');
            auto end = request.find(' ', start + 1);
            // For "GET /a?b=1 HTTP/1.1", start is 3 and end is 10, so the target is "/a?b=1".
            std::string target = start == std::string::npos ? "" : request.substr(start + 1, end - start - 1);
            std::string reply = answer_(target);
            send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
            close(connection);
        }
    }

    Answer answer_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

} // namespace vantrel::testing
