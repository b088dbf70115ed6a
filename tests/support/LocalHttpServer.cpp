/*
 * Serves the files of one folder over loopback HTTP from a background thread, one connection at a
 * time. The constructor binds to port 0, reads back the port the system chose, makes the stop pipe
 * and starts the thread. serve then waits in poll on both the listener and the pipe, and the
 * destructor writes a byte to the pipe to wake it before joining. answer records each request
 * target under the mutex, and requests hands the test thread a copy.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace qem::test {

namespace {

void sendAll(int connection, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL keeps a client that has already closed from raising SIGPIPE in the test
        // process; on an error or a zero-byte send the rest of the response is dropped.
        const ssize_t n = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += std::size_t(n);
    }
}

} // namespace

LocalHttpServer::LocalHttpServer(std::filesystem::path folder) : mFolder(std::move(folder))
{
    mListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (mListener < 0)
        throw std::runtime_error("no socket for the test web server");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0; // the system picks a free port
    socklen_t length = sizeof address;
    // getsockname reads back the port the system picked for port 0, and the pipe is what the
    // destructor later writes to so that serve stops.
    if (::bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(mListener, 16) != 0 ||
        ::getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::pipe2(mStopPipe, O_CLOEXEC) != 0) {
        ::close(mListener);
        throw std::runtime_error("the test web server cannot listen on 127.0.0.1");
    }
    mPort = ntohs(address.sin_port);
    // The thread starts last, so mPort and the stop pipe are set before serve first runs.
    mThread = std::thread([this] { serve(); });
}

LocalHttpServer::~LocalHttpServer()
{
    const char stop = 0;
    (void)!::write(mStopPipe[1], &stop, 1);
    mThread.join();
    ::close(mListener);
    ::close(mStopPipe[0]);
    ::close(mStopPipe[1]);
}

std::string LocalHttpServer::address(const std::string& page) const
{
    return "127.0.0.1:" + std::to_string(mPort) + "/" + page;
}

std::vector<std::string> LocalHttpServer::requests() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mRequests;
}

int LocalHttpServer::requestsOf(const std::string& page) const
{
    const std::vector<std::string> all = requests();
    return int(std::count(all.begin(), all.end(), "/" + page));
}

void LocalHttpServer::serve()
{
    for (;;) {
        pollfd watched[2] = {{mListener, POLLIN, 0}, {mStopPipe[0], POLLIN, 0}};
        // An endless wait: only a connection or the stop byte wakes it, and a stop wins over a
        // connection that is waiting at the same time.
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (watched[1].revents)
            return;
        const int connection = ::accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        // Connections are answered one after another, so a client that stalls holds up the next
        // one for up to a second per read.
        answer(connection);
        ::close(connection);
    }
}

void LocalHttpServer::answer(int connection)
{
    // The request's head, as far as its blank line; a client that sends nothing for a second is dropped.
    std::string head;
    char buffer[4096];
    // The 64 KiB bound keeps a head without a blank line from growing without end; a timeout or a
    // closed connection returns without recording anything.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
        pollfd readable{connection, POLLIN, 0};
        if (::poll(&readable, 1, 1000) <= 0)
            return;
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        head.append(buffer, std::size_t(n));
    }
    std::istringstream line(head.substr(0, head.find("\r\n")));
    std::string method, target;
    line >> method >> target;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Recorded before the target is checked, so 404s and non-GET requests count too; a target
        // with a query string is stored as sent, so requestsOf("a.html") does not count
        // "/a.html?x".
        mRequests.push_back(target);
    }

    // Only names directly inside the folder are served.
    const std::string name = target.size() > 1 && target[0] == '/' ? target.substr(1) : std::string();
    std::string body;
    bool found = false;
    if (method == "GET" && !name.empty() && name.find('/') == std::string::npos && name != "." &&
        name != "..") {
        std::ifstream file(mFolder / name, std::ios::binary);
        if (file) {
            std::ostringstream content;
            content << file.rdbuf();
            body = content.str();
            found = true;
        }
    }
    // Longer than five characters, so a file named just ".html" is not served as HTML.
    const bool html = name.size() > 5 && name.compare(name.size() - 5, 5, ".html") == 0;
    std::ostringstream response;
    response << (found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n")
             << "Content-Type: " << (found && html ? "text/html; charset=utf-8" : "text/plain") << "\r\n"
             << "Content-Length: " << body.size() << "\r\n"
             << "Cache-Control: no-store\r\nConnection: close\r\n\r\n"
             << body;
    sendAll(connection, response.str());
}

} // namespace qem::test
