// The sample SOAP clients calculator_ws_client and account_ws_client: their help texts, the
// request they build from the defaults, calls to a running engine and failed calls.
#include "TestServer.h"

#include <gtest/gtest.h>
#include <ostrak/ostrak_error.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string binDir = ORVANE_WS_TEST_INSTALL_ROOT "/bin/";

struct ClientRun {
    int status = -1;
    std::string out;
    std::string log; // the client's log file in its working directory
};

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class SampleClientsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::string base = ORVANE_WS_TEST_LOG_DIR "/ws_clients." + std::to_string(getpid());
        workDir = base + ".dir";
        std::system(("rm -rf '" + workDir + "' && mkdir -p '" + workDir + "'").c_str());
        serverLog = base + ".server.log";
        server = new orvane_ws_test::Server(serverLog);
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
        std::remove(serverLog.c_str());
        std::system(("rm -rf '" + workDir + "'").c_str());
    }
    void SetUp() override { ASSERT_FALSE(server->base.empty()) << "the server did not start"; }

    // Runs the client in the working directory (where it writes its log), with arguments
    // that need no quoting.
    static ClientRun run(const std::string& program, const std::string& arguments,
                   const char* logName) {
        const std::string logPath = workDir + "/" + logName;
        std::remove(logPath.c_str());
        ClientRun result;
        const std::string command =
            "cd '" + workDir + "' && exec '" + binDir + program + "' " + arguments;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[4096];
            size_t read = 0;
            while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
                result.out.append(buffer, read);
            }
            const int status = pclose(pipe);
            result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        result.log = readFile(logPath);
        return result;
    }
    static ClientRun calculator(const std::string& arguments) {
        return run("calculator_ws_client", arguments, "CalculatorService_blocking.log");
    }
    static ClientRun account(const std::string& arguments) {
        return run("account_ws_client", arguments, "GrandLedger_blocking.log");
    }

    static orvane_ws_test::Server* server;
    static std::string serverLog;
    static std::string workDir;
};

orvane_ws_test::Server* SampleClientsTest::server = nullptr;
std::string SampleClientsTest::serverLog;
std::string SampleClientsTest::workDir;

TEST_F(SampleClientsTest, HelpPrintsTheDefaultsAndSendsNothing) {
    const std::string note = "NOTE: command line arguments must appear in given order, with "
                             "trailing ones being optional\n";
    ClientRun calc = calculator("-h");
    EXPECT_EQ(calc.status, 0);
    EXPECT_EQ(calc.out, "Usage : " + binDir + "calculator_ws_client [operation] [param1] [param2] "
                        "[endpoint_url]\nuse -h for help\ndefault operation add\ndefault param1 "
                        "40\ndefault param2 8\ndefault endpoint_url "
                        "http://localhost:9090/ostrak/services/CalculatorService\n" + note);
    EXPECT_EQ(calc.log.find("Sending"), std::string::npos) << calc.log;

    ClientRun report = account("-h extra arguments");
    EXPECT_EQ(report.status, 0);
    EXPECT_EQ(report.out, "Usage : " + binDir + "account_ws_client [operation] [param1] "
                          "[endpoint_url]\nuse -h for help\ndefault param1 C-1001\ndefault "
                          "endpoint_url http://localhost:9090/ostrak/services/AccountService\n" +
                          note);
    EXPECT_EQ(report.log.find("Sending"), std::string::npos) << report.log;
}

TEST_F(SampleClientsTest, WithoutArgumentsTheDefaultRequestGoesToTheDefaultAddress) {
    // Whether something answers on port 9090 here is not up to the test: only what was sent.
    ClientRun calc = calculator("");
    EXPECT_EQ(calc.out.rfind("Using endpoint : "
                             "http://localhost:9090/ostrak/services/CalculatorService\n\n"
                             "Invoking operation add with params 40 and 8\n",
                             0),
              0u)
        << calc.out;
    EXPECT_NE(calc.log.find("Sending OM node in XML : <ns1:add xmlns:ns1=\"http://sample/"
                            "calculator\"><ns1:a>40</ns1:a><ns1:b>8</ns1:b></ns1:add> \n"),
              std::string::npos)
        << calc.log;

    ClientRun report = account("");
    EXPECT_EQ(report.out.rfind("Using endpoint : "
                               "http://localhost:9090/ostrak/services/AccountService\n\n"
                               "Invoking operation getAccountReport with param C-1001 \n",
                               0),
              0u)
        << report.out;
    EXPECT_NE(report.log.find("Sending OM node in XML : <ns1:getAccountReport xmlns:ns1=\"http:"
                              "//sample/grandledger\"><ns1:customerID>C-1001</ns1:customerID>"
                              "</ns1:getAccountReport> \n"),
              std::string::npos)
        << report.log;
}

TEST_F(SampleClientsTest, CallsToTheEngineGetTheirAnswers) {
    // The default request, at the test server's address instead of port 9090.
    ClientRun sum = calculator("add 40 8 " + server->base + "CalculatorService");
    EXPECT_EQ(sum.status, 0) << sum.out << sum.log;
    EXPECT_NE(sum.out.find("\nResult = 48\n"), std::string::npos) << sum.out;
    ClientRun defaultReport = account("getAccountReport C-1001 " + server->base + "AccountService");
    EXPECT_EQ(defaultReport.status, 0) << defaultReport.out << defaultReport.log;
    EXPECT_NE(defaultReport.out.find(":total>53293.62<"), std::string::npos) << defaultReport.out;

    // The stub is driven with the operation add; the element names mul, and mul is served.
    ClientRun product = calculator("mul 6 7 " + server->base + "CalculatorService");
    EXPECT_EQ(product.status, 0) << product.out << product.log;
    EXPECT_NE(product.out.find("\nOM returned = <ns1:mulResponse"), std::string::npos)
        << product.out;
    EXPECT_NE(product.out.find("\nResult = 42\n"), std::string::npos) << product.out;
    EXPECT_NE(product.log.find("Sending OM node in XML : <ns1:mul "), std::string::npos);

    ClientRun quotient = calculator("div 22 7 " + server->base + "CalculatorService");
    EXPECT_EQ(quotient.status, 0);
    EXPECT_NE(quotient.out.find("\nResult = 3\n"), std::string::npos) << quotient.out;

    for (const char* service : {"AccountService", "GrandLedgerService"}) {
        SCOPED_TRACE(service);
        ClientRun report = account("getAccountReport C-1002 " + server->base + service);
        EXPECT_EQ(report.status, 0) << report.out << report.log;
        EXPECT_NE(report.out.find("\nOM returned = <ns1:getAccountReportResponse"),
                  std::string::npos)
            << report.out;
        EXPECT_NE(report.out.find(":customerName>Charles Babbage<"), std::string::npos)
            << report.out;
    }
}

TEST_F(SampleClientsTest, AFailedCallPrintsFailedAndExitsWithOne) {
    struct Case {
        const char* what;
        bool calculatorClient;
        std::string arguments;
        int error; // in the client's log line
    };
    // Port 9 (discard) is privileged and not served on a test machine.
    const Case cases[] = {
        {"unreachable address", true, "add 1 2 http://127.0.0.1:9/ostrak/services/Calculator",
         OSTRAK_ERROR_CONNECTION_REFUSED},
        {"no http address", false, "getAccountReport C-1001 ftp://127.0.0.1/AccountService",
         OSTRAK_ERROR_INVALID_PARAM},
        {"unknown operation (a SOAP fault)", true, "pow 2 3 " + server->base + "CalculatorService",
         OSTRAK_ERROR_SOAP_FAULT},
        {"unknown customer (a SOAP fault)", false,
         "getAccountReport C-9 " + server->base + "AccountService", OSTRAK_ERROR_SOAP_FAULT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClientRun result = c.calculatorClient ? calculator(c.arguments) : account(c.arguments);
        EXPECT_EQ(result.status, 1) << result.out;
        const std::string failed =
            c.calculatorClient ? "Calculator stub invoke FAILED!\n" : "Account stub invoke FAILED!\n";
        ASSERT_GE(result.out.size(), failed.size()) << result.out;
        EXPECT_EQ(result.out.substr(result.out.size() - failed.size()), failed) << result.out;
        EXPECT_EQ(result.out.find("OM returned"), std::string::npos) << result.out;
        EXPECT_NE(result.log.find("Stub invoke FAILED: Error code: " + std::to_string(c.error) +
                                  " :: "),
                  std::string::npos)
            << result.log;
    }
}

} // namespace
