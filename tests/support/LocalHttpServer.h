#pragma once

// A small web server for tests of what loads pages over the network: it listens on 127.0.0.1 only, on a
// port the system picks, answers GET requests with the files of one folder from a thread of its own, and
// records every request. Nothing is cached by the client: every load reaches the server.

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qem::test {

class LocalHttpServer
{
public:
    /// Serves the files directly inside `folder` (".html" as HTML, anything else as plain text); any other
    /// path gets 404. Throws std::runtime_error when it cannot listen.
    explicit LocalHttpServer(std::filesystem::path folder);
    /// Stops listening and waits for the thread.
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int port() const { return mPort; }
    /// "127.0.0.1:<port>/<page>", as a user would type it (no scheme).
    std::string address(const std::string& page) const;
    /// "http://127.0.0.1:<port>/<page>", as a browser shows it once loaded.
    std::string url(const std::string& page) const { return "http://" + address(page); }

    /// The path of every request so far ("/a.html"), in order.
    std::vector<std::string> requests() const;
    /// How many requests asked for "/<page>".
    int requestsOf(const std::string& page) const;

private:
    void serve();
    void answer(int connection);

    std::filesystem::path mFolder;
    int mListener = -1;
    int mPort = 0;
    int mStopPipe[2] = {-1, -1};
    mutable std::mutex mMutex;
    std::vector<std::string> mRequests;
    std::thread mThread;
};

} // namespace qem::test
