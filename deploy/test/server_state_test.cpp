// The in-process server's health across its life: starting until warm_up, ready, then
// stopping; a reload that cannot read the repository keeps the running configuration, and
// requests go on while the repository is read again.
#include <ostrak/ostrak_engine.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The whole answer to a GET of the path on the loopback port ("" when it cannot connect).
std::string get(unsigned port, const std::string& path) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        std::string request = "GET " + path + " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n";
        if (write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
            char buffer[4096];
            ssize_t n = 0;
            while ((n = read(fd, buffer, sizeof buffer)) > 0) {
                answer.append(buffer, static_cast<std::size_t>(n));
            }
        }
    }
    if (fd >= 0) {
        close(fd);
    }
    return answer;
}

// A repository of the staged echo service alone, in a directory of its own.
class EchoRepository {
public:
    EchoRepository() {
        char pattern[] = "/tmp/orvane_server_state_XXXXXX";
        path_ = mkdtemp(pattern) != nullptr ? pattern : "";
        fs::create_directories(path_ + "/modules");
        fs::create_directories(path_ + "/services");
        fs::create_directory_symlink(std::string(ORVANE_DEPLOY_TEST_REPOSITORY) +
                                         "/services/EchoService",
                                     path_ + "/services/EchoService");
    }
    ~EchoRepository() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
        fs::remove_all(path_ + ".moved", ignored);
    }
    EchoRepository(const EchoRepository&) = delete;
    EchoRepository& operator=(const EchoRepository&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// An in-process server over the echo repository on a free loopback port, started (not
// warmed up); freed with the object.
class ServerOverEcho : public ::testing::Test {
protected:
    void start(unsigned threads) {
        env = ostrak_env_create_all(nullptr, OSTRAK_LOG_LEVEL_CRITICAL);
        ASSERT_NE(nullptr, env);
        ostrak_http_server_options_t options;
        ostrak_http_server_options_init(&options);
        options.port = 0;
        options.threads = threads;
        server = ostrak_http_server_create(env, repository.path().c_str(), &options);
        ASSERT_NE(nullptr, server);
        ASSERT_EQ(OSTRAK_SUCCESS, ostrak_http_server_start(env, server));
        port = ostrak_http_server_get_port(env, server);
    }
    void TearDown() override {
        ostrak_http_server_free(env, server);
        ostrak_env_free(env);
    }

    EchoRepository repository;
    ostrak_env_t* env = nullptr;
    ostrak_http_server_t* server = nullptr;
    unsigned port = 0;
};

TEST_F(ServerOverEcho, HealthFollowsTheServersLife) {
    start(2);

    const std::string echo = "[{\"name\":\"EchoService\",\"state\":\"ready\"}]}\n";
    std::string answer = get(port, OSTRAK_HEALTH_PATH);
    EXPECT_EQ(0u, answer.find("HTTP/1.1 503")) << answer;
    EXPECT_NE(std::string::npos, answer.find("\r\n\r\n{\"state\":\"starting\",\"services\":" + echo))
        << answer;

    ASSERT_EQ(OSTRAK_SUCCESS, ostrak_http_server_warm_up(env, server));
    answer = get(port, OSTRAK_HEALTH_PATH);
    EXPECT_EQ(0u, answer.find("HTTP/1.1 200")) << answer;
    EXPECT_NE(std::string::npos, answer.find("Content-Type: application/json")) << answer;
    EXPECT_NE(std::string::npos, answer.find("{\"state\":\"ready\",\"services\":" + echo)) << answer;

    // The repository gone: the reload fails and the running configuration goes on serving.
    fs::rename(repository.path(), repository.path() + ".moved");
    EXPECT_EQ(OSTRAK_FAILURE, ostrak_http_server_reload(env, server));
    fs::rename(repository.path() + ".moved", repository.path());
    answer = get(port, OSTRAK_HEALTH_PATH);
    EXPECT_EQ(0u, answer.find("HTTP/1.1 200")) << answer;
    EXPECT_EQ(0u, get(port, "/ostrak/services/EchoService?wsdl").find("HTTP/1.1 200"));
    // And a reload that works keeps serving too.
    EXPECT_EQ(OSTRAK_SUCCESS, ostrak_http_server_reload(env, server));
    EXPECT_EQ(0u, get(port, OSTRAK_HEALTH_PATH).find("HTTP/1.1 200"));

    ostrak_http_server_stop(env, server);
    EXPECT_EQ("", get(port, OSTRAK_HEALTH_PATH));
}

// Every request is served by a whole configuration, the old or the new one, while reloads
// replace it over and over (the sanitizer build sees any use of a freed one).
TEST_F(ServerOverEcho, RequestsGoOnWhileTheRepositoryIsReadAgain) {
    start(4);
    ASSERT_EQ(OSTRAK_SUCCESS, ostrak_http_server_warm_up(env, server));

    std::atomic<bool> reloading{true};
    std::atomic<int> served{0}, failed{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < 4; ++i) {
        clients.emplace_back([&] {
            while (reloading) {
                const bool ok =
                    get(port, "/ostrak/services/EchoService?wsdl").find("HTTP/1.1 200") == 0 &&
                    get(port, OSTRAK_HEALTH_PATH).find("HTTP/1.1 200") == 0;
                ++(ok ? served : failed);
            }
        });
    }
    // Reloads go on until the clients have been answered during them: on a busy machine twenty
    // reloads can be over before a client thread has sent its first request.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int reloads = 0; reloads < 20 || (served < 40 && std::chrono::steady_clock::now() < deadline);
         ++reloads) {
        EXPECT_EQ(OSTRAK_SUCCESS, ostrak_http_server_reload(env, server));
    }
    reloading = false;
    for (std::thread& client : clients) {
        client.join();
    }
    EXPECT_GT(served.load(), 0);
    EXPECT_EQ(0, failed.load());
}

} // namespace
