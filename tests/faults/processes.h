// What the fault tests of the news fetch and of temporary files share: a
// local port that never answers, and the processes a game started.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <string>
#include <vector>

#include "game_process.h"

namespace mzq::faults {

// A port of 127.0.0.1 that takes connections and never answers: a fetch
// from it waits until its bound.
class silent_host {
  public:
    silent_host() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(fd_, 8) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            return;
        }
        port_ = ntohs(addr.sin_port);
    }
    ~silent_host() { close(fd_); }
    silent_host(const silent_host&) = delete;
    silent_host& operator=(const silent_host&) = delete;
    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_); }
    bool up() const { return port_ > 0; }

  private:
    int fd_ = -1;
    int port_ = 0;
};

// The children of a process, from /proc.
inline std::vector<pid_t> children_of(pid_t parent) {
    std::vector<pid_t> found;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string stat = read_file(entry.path() / "stat");
        auto close_paren = stat.rfind(')');
        if (close_paren == std::string::npos) continue;
        std::istringstream rest(stat.substr(close_paren + 2));
        char state = 0;
        pid_t ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent) found.push_back(std::stoi(name));
    }
    return found;
}

// A process's state letter from /proc (R, S, T for stopped, Z for a zombie
// ...); 0 when it is gone.
inline char process_state(pid_t pid) {
    const std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
    const auto close_paren = stat.rfind(')');
    return close_paren == std::string::npos || close_paren + 2 >= stat.size()
               ? 0
               : stat[close_paren + 2];
}

// Whether a process has ended: it is gone, or a zombie that nobody reaps.
inline bool ended(pid_t pid) {
    return (::kill(pid, 0) != 0 && errno == ESRCH) || process_state(pid) == 'Z';
}

}  // namespace mzq::faults
