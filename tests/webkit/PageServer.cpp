#include "tests/webkit/PageServer.h"

#include <chrono>
#include <stdexcept>

namespace vantrel::webkit::test {

PageServer::PageServer(const std::function<void(httplib::Server&)>& routes) {
    routes(server_);
    // Tests end with the server: no connection may outlive a page.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        throw std::runtime_error("page server: no port");
    }
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A stop before the loop runs would be lost, and the join would wait for ever.
    while (!server_.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

PageServer::~PageServer() {
    server_.stop();
    thread_.join();
}

std::string PageServer::url(const std::string& path, const std::string& host) const {
    return "http://" + host + ":" + std::to_string(port_) + path;
}

void PageServer::recordAuthorization(const httplib::Request& request) {
    std::string host = request.get_header_value("Host");
    host = host.substr(0, host.find(':'));
    std::string value = request.has_header("Authorization") ? request.get_header_value("Authorization") : "-";
    std::lock_guard lock(mutex_);
    authorizations_.push_back(host + " " + request.path + ": " + value);
}

std::vector<std::string> PageServer::authorizations() const {
    std::lock_guard lock(mutex_);
    return authorizations_;
}

} // namespace vantrel::webkit::test
