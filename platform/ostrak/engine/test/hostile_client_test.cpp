// The server against slow, huge and malformed clients over real loopback sockets: each attack
// is held off while valid clients go on being served.
#include "engine/http_server.h"
#include "test_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>

using namespace ostrak_test;
using Clock = std::chrono::steady_clock;

namespace {

const char* const kSoap11Type = "text/xml; charset=utf-8";
const std::string kEchoPath = "/ostrak/services/EchoService";

std::string echoEnvelope(const std::string& text) {
    return soap11("<e:echo xmlns:e=\"urn:orvane:echo\"><e:text>" + text + "</e:text></e:echo>");
}

// A server of its own, with options adjusted for one test and a log of its own.
class Server {
public:
    explicit Server(const std::function<void(ostrak_http_server_options_t&)>& adjust = {},
                    unsigned threads = 4)
        : log_(logPath()), env_((std::remove(log_.c_str()),
                                 ostrak_env_create_all(log_.c_str(), OSTRAK_LOG_LEVEL_DEBUG))) {
        ostrak_http_server_options_t options;
        ostrak_http_server_options_init(&options);
        options.port = 0;
        options.threads = threads;
        if (adjust) {
            adjust(options);
        }
        server_ = ostrak_http_server_create(env_, OSTRAK_TEST_REPOSITORY, &options);
        if (server_ != nullptr && ostrak_http_server_start(env_, server_) == OSTRAK_SUCCESS) {
            port_ = ostrak_http_server_get_port(env_, server_);
        }
    }
    ~Server() {
        ostrak_http_server_free(env_, server_);
        ostrak_env_free(env_);
    }
    unsigned port() const { return port_; }
    std::string log() const {
        std::ifstream in(log_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void expectEchoStillWorks() const {
        RawReply reply =
            rawExchange(port_, httpRequest("POST", kEchoPath, kSoap11Type, echoEnvelope("alive")));
        EXPECT_EQ(reply.status, 200) << reply.body;
        EXPECT_NE(reply.body.find("alive"), std::string::npos) << reply.body;
    }

private:
    // A log file named after the test.
    static std::string logPath() {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        return std::string(OSTRAK_TEST_LOG) + "." + name;
    }

    std::string log_;
    ostrak_env_t* env_;
    ostrak_http_server_t* server_ = nullptr;
    unsigned port_ = 0;
};

// A client connection that sends at its own pace and sees when the server closes it.
class Client {
public:
    explicit Client(unsigned port) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~Client() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool send(const std::string& bytes) {
        return fd_ >= 0 && ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
                               static_cast<ssize_t>(bytes.size());
    }
    // Reads what arrives within timeout_ms; false once the server has closed the connection.
    bool read(std::string& into, int timeout_ms) {
        auto until = Clock::now() + std::chrono::milliseconds(timeout_ms);
        while (fd_ >= 0) {
            int left = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now())
                    .count());
            pollfd polled{fd_, POLLIN, 0};
            if (left <= 0 || poll(&polled, 1, left) <= 0) {
                return true;
            }
            char buffer[65536];
            ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) {
                return false;
            }
            into.append(buffer, static_cast<std::size_t>(n));
        }
        return false;
    }
    // Reads one response with a Content-Length body; its status, or 0.
    int response(std::string& body, int timeout_ms = 10000) {
        std::string all;
        auto until = Clock::now() + std::chrono::milliseconds(timeout_ms);
        while (Clock::now() < until) {
            auto end = all.find("\r\n\r\n");
            if (end != std::string::npos) {
                auto length = all.find("Content-Length: ");
                std::size_t size =
                    length != std::string::npos ? std::stoul(all.substr(length + 16)) : 0;
                if (all.size() >= end + 4 + size) {
                    body = all.substr(end + 4, size);
                    return std::atoi(all.c_str() + 9);
                }
            }
            if (!read(all, 50) && all.find("\r\n\r\n") == std::string::npos) {
                return 0;
            }
        }
        return 0;
    }

private:
    int fd_;
};

// Runs fn on a thread of its own for the scope.
class Background {
public:
    explicit Background(std::function<void()> fn) : thread_(std::move(fn)) {}
    ~Background() { thread_.join(); }

private:
    std::thread thread_;
};

std::string attributes(std::size_t count, const char* name = "a") {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += " " + std::string(name) + std::to_string(i) + "=\"1\"";
    }
    return text;
}

} // namespace

TEST(HostileClients, DocumentsBeyondTheStructuralLimitsAreRefusedBeforeParsing) {
    Server server([](ostrak_http_server_options_t& options) {
        options.max_request_bytes = 4u * 1024 * 1024;
        options.xml_limits.max_text_bytes = 4096;
    });
    ASSERT_NE(server.port(), 0u);
    struct Case {
        const char* what;
        std::string echoed; // inside <e:echo>
        int status;
        const char* says;
    } cases[] = {
        // libxml2 alone takes many seconds over this one.
        {"100,000 attributes", "<e:text" + attributes(100000) + ">x</e:text>", 500,
         "more than 256 attributes"},
        {"at the attribute limit", "<e:text" + attributes(256) + ">x</e:text>", 200, "x"},
        {"namespace declarations", "<e:text" + attributes(65, "xmlns:p") + ">x</e:text>", 500,
         "more than 64 namespaces"},
        // Each copy of a QName-looking text looks its prefix up through every declaration
        // in scope: 5 x 60 of them, nested.
        {"namespace declarations in scope",
         [] {
             std::string nested;
             for (int level = 0; level < 5; ++level) {
                 nested += "<e:w" +
                           attributes(60, ("xmlns:p" + std::to_string(level) + "_").c_str()) + ">";
             }
             nested += "<e:text>p0_0:x</e:text>";
             for (int level = 0; level < 5; ++level) {
                 nested += "</e:w>";
             }
             return nested;
         }(),
         500, "more than 256 namespace declarations in scope"},
        {"a long element name", "<e:" + std::string(1100, 'n') + "/>", 500,
         "a name of an element is longer than 1024 bytes"},
        {"a long text", "<e:text>" + std::string(4097, 't') + "</e:text>", 500,
         "a text node is longer than 4096 bytes"},
        {"a text at the limit", "<e:text>" + std::string(4096, 't') + "</e:text>", 200, "ttt"},
        {"a text in pieces of CDATA",
         "<e:text>" + std::string(2000, 't') + "<![CDATA[" + std::string(2000, 'c') + "]]>" +
             std::string(200, 't') + "</e:text>",
         500, "a text node is longer"},
        {"a long attribute value", "<e:text a=\"" + std::string(5000, 'v') + "\">x</e:text>", 500,
         "an attribute value is longer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawReply reply = rawExchange(
            server.port(),
            httpRequest("POST", kEchoPath, kSoap11Type,
                        soap11("<e:echo xmlns:e=\"urn:orvane:echo\">" + c.echoed + "</e:echo>")));
        EXPECT_EQ(reply.status, c.status) << reply.body.substr(0, 500);
        EXPECT_NE(reply.body.find(c.says), std::string::npos) << reply.body.substr(0, 500);
    }
    server.expectEchoStillWorks();
}

TEST(HostileClients, ASlowRequestHoldsUpNoOtherConnection) {
    Server server({}, 2);
    ASSERT_NE(server.port(), 0u);
    std::atomic<bool> slow_done{false};
    Background slow([&] {
        rawExchange(server.port(), httpRequest("POST", "/ostrak/services/TestService/sleep",
                                               kSoap11Type, soap11("<sleep>1500</sleep>")));
        slow_done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Keep-alive clients on connections of their own, each with requests one after another.
    std::vector<std::thread> clients;
    std::atomic<int> answered{0};
    for (int i = 0; i < 8; ++i) {
        clients.emplace_back([&] {
            Client client(server.port());
            for (int request = 0; request < 3; ++request) {
                std::string body = echoEnvelope("quick");
                client.send("POST " + kEchoPath + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " +
                            kSoap11Type + "\r\nContent-Length: " + std::to_string(body.size()) +
                            "\r\n\r\n" + body);
                std::string reply;
                if (client.response(reply) == 200 && !slow_done) {
                    ++answered;
                }
            }
        });
    }
    for (auto& client : clients) {
        client.join();
    }
    EXPECT_EQ(answered.load(), 24);
    EXPECT_FALSE(slow_done.load());
}

// One worker polls every connection on one thread; several give each connection its own.
class SlowClients : public ::testing::TestWithParam<unsigned> {};
INSTANTIATE_TEST_SUITE_P(Workers, SlowClients, ::testing::Values(1u, 4u));

TEST_P(SlowClients, ConnectionsTooSlowToSendTheirRequestAreClosed) {
    Server server(
        [](ostrak_http_server_options_t& options) {
            options.header_timeout_seconds = 1;
            options.idle_timeout_seconds = 2;
            options.min_body_rate = 1024;
        },
        GetParam());
    ASSERT_NE(server.port(), 0u);
    const std::string head = "POST " + kEchoPath + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    const std::string fast_body = echoEnvelope(std::string(6000, 'b'));
    struct Case {
        const char* what;
        std::string opening;  // sent at once
        std::string trickled; // then one byte every 100 ms
        bool closed;          // whether the server must close it within 5 s
        int trickle_bytes_per_tick;
    } cases[] = {
        // Each byte would reset an idle timeout; the header must still be in after 1 s.
        {"header sent a byte at a time", head, std::string(100, 'X'), true, 1},
        {"body sent a byte at a time",
         head + "Content-Type: text/xml\r\nContent-Length: 5000\r\n\r\n", std::string(100, 'b'),
         true, 1},
        // Slow but above the minimum rate: served.
        {"body at 3 KB/s",
         head + "Content-Type: text/xml\r\nContent-Length: " + std::to_string(fast_body.size()) +
             "\r\nConnection: close\r\n\r\n",
         fast_body, false, 300},
    };
    std::vector<std::thread> clients;
    std::vector<int> outcome(std::size(cases), -1); // 1 closed early, 0 served
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        clients.emplace_back([&, i] {
            const Case& c = cases[i];
            Client client(server.port());
            client.send(c.opening);
            std::string received;
            auto until = Clock::now() + std::chrono::seconds(5);
            std::size_t sent = 0;
            while (Clock::now() < until) {
                if (sent < c.trickled.size()) {
                    std::size_t n =
                        std::min<std::size_t>(c.trickle_bytes_per_tick, c.trickled.size() - sent);
                    client.send(c.trickled.substr(sent, n));
                    sent += n;
                }
                if (!client.read(received, 100)) {
                    outcome[i] = received.find("200 OK") != std::string::npos ? 0 : 1;
                    return;
                }
            }
        });
    }
    for (auto& client : clients) {
        client.join();
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(outcome[i], cases[i].closed ? 1 : 0) << cases[i].what;
    }
    // A kept-alive connection has its idle time for the whole of its next header.
    {
        Client client(server.port());
        std::string body = echoEnvelope("first");
        client.send(head + "Content-Type: text/xml\r\nContent-Length: " +
                    std::to_string(body.size()) + "\r\n\r\n" + body);
        std::string reply;
        ASSERT_EQ(client.response(reply), 200);
        client.send(head);
        bool open = true;
        auto until = Clock::now() + std::chrono::seconds(5);
        while (open && Clock::now() < until) {
            client.send("X");
            open = client.read(reply, 200);
        }
        EXPECT_FALSE(open);
    }
    EXPECT_NE(server.log().find("too slow to send their request were closed"), std::string::npos);
    server.expectEchoStillWorks();
}

TEST(HostileClients, ConnectionsBeyondTheLimitGet503AndSlowOnesMakeRoomForValidClients) {
    Server server([](ostrak_http_server_options_t& options) { options.max_connections = 6; });
    ASSERT_NE(server.port(), 0u);
    {
        // Every connection busy with a request: the next one is told at once.
        std::vector<std::thread> busy;
        for (int i = 0; i < 6; ++i) {
            busy.emplace_back([&] {
                rawExchange(server.port(), httpRequest("POST", "/ostrak/services/TestService/sleep",
                                                       kSoap11Type, soap11("<sleep>1000</sleep>")));
            });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        RawReply refused = rawExchange(
            server.port(), httpRequest("POST", kEchoPath, kSoap11Type, echoEnvelope("refused")));
        EXPECT_EQ(refused.status, 503);
        EXPECT_NE(refused.head.find("Retry-After"), std::string::npos);
        for (auto& each : busy) {
            each.join();
        }
    }
    // Slowloris: many more connections than slots, each sending half a header line and then a
    // byte now and then, and coming back when closed.
    std::atomic<bool> attacking{true};
    std::vector<std::thread> attackers;
    for (int i = 0; i < 20; ++i) {
        attackers.emplace_back([&] {
            while (attacking) {
                Client client(server.port());
                client.send("POST " + kEchoPath + " HTTP/1.1\r\nHo");
                std::string ignored;
                while (attacking && client.send("s") && client.read(ignored, 200)) {
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    int served = 0;
    for (int probe = 0; probe < 10; ++probe) {
        RawReply reply = rawExchange(
            server.port(), httpRequest("POST", kEchoPath, kSoap11Type, echoEnvelope("probe")));
        served += reply.status == 200 ? 1 : 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    attacking = false;
    for (auto& attacker : attackers) {
        attacker.join();
    }
    EXPECT_EQ(served, 10);
    std::string log = server.log();
    EXPECT_NE(log.find("refused with 503 (limit of 6 connections reached)"), std::string::npos);
    EXPECT_NE(log.find("closed to admit new ones"), std::string::npos);
    server.expectEchoStillWorks();
}

TEST(HostileClients, BodiesHeldAtOnceAreBoundedInTotal) {
    Server server([](ostrak_http_server_options_t& options) {
        options.max_request_bytes = 1024 * 1024;
        options.max_buffered_bytes = 1024 * 1024;
    });
    ASSERT_NE(server.port(), 0u);
    const std::string head =
        "POST " + kEchoPath + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\n";
    const std::string body = echoEnvelope(std::string(400000, 'm'));
    const std::string request = head + "Content-Length: " + std::to_string(body.size()) +
                                "\r\nConnection: close\r\n\r\n" + body;
    std::string chunked = head + "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
    for (std::size_t sent = 0; sent < body.size(); sent += 65536) {
        std::string piece = body.substr(sent, 65536);
        char size[16];
        std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
        chunked += size + piece + "\r\n";
    }
    chunked += "0\r\n\r\n";
    {
        // An unfinished upload holds most of the memory for bodies...
        Client holder(server.port());
        holder.send(head + "Content-Length: 800000\r\n\r\n" + std::string(1000, 'h'));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // ...so a request whose body does not fit is refused, announced or not.
        RawReply announced = rawExchange(server.port(), request);
        EXPECT_EQ(announced.status, 503);
        EXPECT_NE(announced.body.find("too many request bodies"), std::string::npos);
        RawReply unannounced = rawExchange(server.port(), chunked);
        EXPECT_EQ(unannounced.status, 503);
        server.expectEchoStillWorks();
    }
    // The holder gone, its share is free again.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(rawExchange(server.port(), request).status, 200);
    EXPECT_EQ(rawExchange(server.port(), chunked).status, 200);
}

TEST(HostileClients, RequestsFramedTwoWaysAreRefusedAndTheConnectionClosed) {
    Server server;
    ASSERT_NE(server.port(), 0u);
    const std::string body = echoEnvelope("framed");
    const std::string head =
        "POST " + kEchoPath + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\n";
    const std::string smuggled = "GET " + kEchoPath + "?wsdl HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    const std::string length = std::to_string(body.size());
    struct Case {
        const char* what;
        std::string request;
        int status;
    } cases[] = {
        {"two different lengths",
         head + "Content-Length: " + length + "\r\nContent-Length: 5\r\n\r\n" + body + smuggled,
         400},
        {"a length and chunks",
         head + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n" + smuggled, 400},
        {"the same length twice",
         head + "Content-Length: " + length + "\r\nContent-Length: " + length +
             "\r\nConnection: close\r\n\r\n" + body,
         200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawReply reply = rawExchange(server.port(), c.request);
        EXPECT_EQ(reply.status, c.status) << reply.head;
        // One response, and nothing served from the bytes after the body.
        EXPECT_EQ(reply.body.find("HTTP/1.1"), std::string::npos) << reply.body;
    }
    server.expectEchoStillWorks();
}

TEST(HostileClients, MalformedRequestLinesAndAddressesAreAnswered) {
    Server server;
    ASSERT_NE(server.port(), 0u);
    const std::string body = echoEnvelope("line");
    struct Case {
        const char* what;
        std::string request;
        int status;
        const char* says;
    } cases[] = {
        {"NUL in the path",
         httpRequest("POST", kEchoPath + "%00/../../etc/passwd", kSoap11Type, body), 404, "NUL"},
        {"HTTP/1.1 without Host",
         "POST " + kEchoPath + " HTTP/1.1\r\nContent-Type: text/xml\r\nContent-Length: " +
             std::to_string(body.size()) + "\r\n\r\n" + body,
         400, "Host"},
        {"HTTP/1.0 without Host",
         "POST " + kEchoPath + " HTTP/1.0\r\nContent-Type: text/xml\r\nContent-Length: " +
             std::to_string(body.size()) + "\r\n\r\n" + body,
         200, "line"},
        {"a request line of one word", "GARBAGE\r\n\r\n", 400, "request line"},
        {"a request line of two words", "hello world\r\n\r\n", 400, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawReply reply = rawExchange(server.port(), c.request);
        EXPECT_EQ(reply.status, c.status) << reply.head << reply.body;
        EXPECT_NE(reply.body.find(c.says), std::string::npos) << reply.body;
    }
    server.expectEchoStillWorks();
}

TEST(HostileClients, RequestBodiesKeepEveryByteAcrossTheirGrowth) {
    ostrak::RequestBody body;
    std::string expected;
    for (std::size_t i = 0; expected.size() < 600 * 1024; ++i) {
        std::string piece(1 + i % 5000, static_cast<char>('a' + i % 26));
        ASSERT_TRUE(body.append(piece.data(), piece.size()));
        expected += piece;
    }
    ASSERT_EQ(body.size(), expected.size());
    EXPECT_EQ(std::string(body.data(), body.size()), expected);
    body.clear();
    EXPECT_EQ(body.size(), 0u);
    EXPECT_TRUE(body.append("x", 1));
    EXPECT_EQ(std::string(body.data(), body.size()), "x");
}
