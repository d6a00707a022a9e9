#pragma once
// What the remote configuration tests share (their suite links cpp-httplib): a value source over a plain
// map, and an HTTP server on loopback that serves one configuration document.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "remote_config/config_mapper.h"

namespace fw::test {

class MapValues final : public IRemoteValues {
 public:
  std::map<std::string, std::string> values;
  bool ready = true;
  bool IsReadyNow() const override { return ready; }
  std::string GetConfigText(const std::string& key) const override {
    auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
  }
  bool KnowsKey(const std::string& key) const override { return values.count(key) > 0; }
};

// Serves GET /config.json from 127.0.0.1 on a port of its own choosing.
class LoopbackServer {
 public:
  explicit LoopbackServer(std::string body = "{}") : body_(std::move(body)) {
    server_.Get("/config.json", [this](const httplib::Request&, httplib::Response& res) {
      std::chrono::milliseconds delay{};
      {
        std::lock_guard lock(mutex_);
        res.status = status_;
        res.set_content(body_, "application/json");
        delay = delay_;
        ++requests_;
      }
      if (delay.count() > 0) std::this_thread::sleep_for(delay);
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() only reaches a server that is running.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config.json"; }
  void Serve(std::string body, int status = 200) {
    std::lock_guard lock(mutex_);
    body_ = std::move(body);
    status_ = status;
  }
  void Delay(std::chrono::milliseconds d) {
    std::lock_guard lock(mutex_);
    delay_ = d;
  }
  int requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  httplib::Server server_;
  std::mutex mutex_;
  std::string body_;
  int status_ = 200;
  std::chrono::milliseconds delay_{};
  int requests_ = 0;
  int port_ = 0;
  std::thread thread_;
};

// A loopback port nothing listens on (bound, then released).
inline int ClosedLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

}  // namespace fw::test
