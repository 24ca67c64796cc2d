// Tests of the logger, its writers, the trace guard and the start-up configuration.
#include "CapturingLogWriter.h"

#include "orvane/sca/util/DefaultLogWriter.h"
#include "orvane/sca/util/FileLogWriter.h"
#include "orvane/sca/util/Logger.h"
#include "orvane/sca/util/TraceScope.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Tests logging from two sides. Tests inside this process capture lines, or call writers directly
// and read back their output; the load-time tests start a probe program instead, because the level
// is read from the environment when the library loads, which has already happened here. runProbe
// builds the probe's environment from environ, which POSIX leaves to the program to declare, and
// probeLines gives the output to expect. The Logger's level and writer are shared by the whole
// process, so a test that replaces the writer must put a usable one back.
extern char** environ;

using orvane::sca::DefaultLogWriter;
using orvane::sca::FileLogWriter;
using orvane::sca::Logger;
using orvane::sca::LogWriter;
using orvane::sca::TraceScope;
using orvane::sca::test::CapturedLog;
using orvane::sca::test::LogLine;

namespace {

// Opens the file afresh on each call, so it sees just what writers have flushed by then. A file
// that cannot be opened reads as empty.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// A file name in the test's temporary directory, removed when the object goes.
class TemporaryFile {
public:
    // The process id keeps test runs going on at the same time apart. Removing the file first
    // matters because the file writer appends, so leftovers would show up in the comparison.
    explicit TemporaryFile(const std::string& stem)
        : path(testing::TempDir() + stem + "." + std::to_string(getpid())) {
        std::remove(path.c_str());
    }
    ~TemporaryFile() { std::remove(path.c_str()); }
    const std::string path;
};

TEST(LoggerTest, WritesOnlyMessagesNotAboveTheLevel) {
    // Pairs a logger level with the message levels that must get through: at 3 these are 0 to 3,
    // and at -1 not even level 0 passes.
    const struct {
        int level;
        std::vector<int> written;
    } cases[] = {{0, {0}}, {3, {0, 1, 2, 3}}, {-1, {}}};
    for (const auto& c : cases) {
        CapturedLog log(c.level);
        for (int level = 0; level <= 5; ++level) {
            Logger::log(level, "plain");
            Logger::logArgs(level, "formatted %d", level);
        }
        std::vector<LogLine> expected;
        for (int level : c.written) {
            expected.push_back({level, "plain"});
            expected.push_back({level, "formatted " + std::to_string(level)});
        }
        EXPECT_EQ(log.lines, expected) << "level " << c.level;
    }
}

TEST(LoggerTest, LogArgsTruncatesToItsBuffer) {
    CapturedLog log(0);
    const std::string longText(3000, 'x');
    // The text is 3001 characters long with its "!", but a buffer of 1024 keeps 1023 and the
    // terminator, so the "!" must be lost.
    Logger::logArgs(0, "%s!", longText.c_str());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].message, std::string(Logger::messageBufferSize - 1, 'x'));
}

TEST(LoggerTest, SetLogWriterOwnsTheWriterAndReadsTheEnvironmentForDefaults) {
    struct TrackedWriter : LogWriter {
        explicit TrackedWriter(bool& destroyed) : destroyed(destroyed) {}
        ~TrackedWriter() override { destroyed = true; }
        void log(int, const char*) override {}
        // Refers to a variable of the test, since the writer itself is gone by the time its
        // deletion is checked.
        bool& destroyed;
    };
    bool destroyed = false;
    auto* writer = new TrackedWriter(destroyed);
    Logger::setLogWriter(writer);
    // Installing the current writer again must not delete it, or the Logger would be left with a
    // dangling pointer.
    Logger::setLogWriter(writer);
    EXPECT_FALSE(destroyed);

    // The default chosen now follows the environment of this moment.
    TemporaryFile file("setlogwriter.log");
    setenv("ORVANE_SCACPP_LOG", file.path.c_str(), 1);
    Logger::setLogWriter(nullptr);
    // The variable matters only during the call above, so it is cleared at once; the file writer
    // already chosen stays in place.
    unsetenv("ORVANE_SCACPP_LOG");
    EXPECT_TRUE(destroyed);
    Logger::log(0, "to the file");
    EXPECT_EQ(readFile(file.path), "to the file\n");
    // Deletes the file writer before the temporary file is removed. With the variable unset, a
    // DefaultLogWriter takes over for later tests.
    Logger::setLogWriter(nullptr);
}

TEST(LogWriterTest, FileWriterIndentsAppendsAndFlushesEachLine) {
    TemporaryFile file("writer.log");
    // This unnamed stream closes at the end of the statement, so its line is in the file before
    // the writer opens it.
    std::ofstream(file.path) << "earlier content\n";
    FileLogWriter writer(file.path);
    writer.log(0, "zero");
    writer.log(1, "one");
    writer.log(3, "three");
    writer.log(-2, "negative");
    // Read while the writer is still open: every line must already be flushed.
    EXPECT_EQ(readFile(file.path), "earlier content\nzero\n  one\n      three\nnegative\n");
}

TEST(LogWriterTest, DefaultWriterWritesIndentedLinesToStandardOutput) {
    std::stringstream captured;
    std::streambuf* saved = std::cout.rdbuf(captured.rdbuf());
    DefaultLogWriter writer;
    writer.log(2, "two");
    writer.log(0, "zero");
    // Restored before the check, so that a failure report reaches the real output and std::cout
    // does not keep a buffer that is about to be destroyed.
    std::cout.rdbuf(saved);
    EXPECT_EQ(captured.str(), "    two\nzero\n");
}

TEST(LogWriterTest, FileWriterUnderConcurrentUseKeepsEveryLineWhole) {
    TemporaryFile file("threads.log");
    constexpr int threadCount = 8;
    constexpr int linesPerThread = 400;
    {
        FileLogWriter writer(file.path);
        std::vector<std::thread> threads;
        for (int t = 0; t < threadCount; ++t) {
            // The thread number is captured by value because the loop goes on changing it; the
            // writer can be captured by reference because all threads are joined before it is
            // destroyed.
            threads.emplace_back([&writer, t] {
                for (int i = 0; i < linesPerThread; ++i) {
                    const std::string message =
                        "thread " + std::to_string(t) + " line " + std::to_string(i);
                    writer.log(2, message.c_str());
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
    }
    std::istringstream content(readFile(file.path));
    std::vector<int> nextLine(threadCount, 0);
    std::string line;
    int count = 0;
    while (std::getline(content, line)) {
        int t = -1, i = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "    thread %d line %d", &t, &i), 2) << line;
        ASSERT_TRUE(t >= 0 && t < threadCount) << line;
        // A thread starts a line only after its previous one was written, so its numbers must rise
        // by one from 0, however the threads interleave. A lost or doubled line breaks the
        // sequence.
        EXPECT_EQ(i, nextLine[t]++) << line;
        ++count;
    }
    // Catches lines missing from the end of a thread's run, which the sequence check cannot see: 8
    // times 400 makes 3200.
    EXPECT_EQ(count, threadCount * linesPerThread);
}

TEST(TraceScopeTest, TracesEntryAndExitOnlyWhenTracingIsOn) {
    {
        CapturedLog log(1);
        {
            // The inner block ends the trace before the lines are compared, so the exit line is
            // already there.
            TraceScope trace("Sample::operation");
            Logger::log(1, "inside");
        }
        EXPECT_EQ(log.lines, (std::vector<LogLine>{{1, "Entering: Sample::operation"},
                                                   {1, "inside"},
                                                   {1, "Exiting: Sample::operation"}}));
    }
    CapturedLog log(0);
    { TraceScope trace("Sample::operation"); }
    EXPECT_TRUE(log.lines.empty());
}

// Runs the probe program with the two logging variables set as given (null: unset) and
// returns what it wrote on standard output.
std::string runProbe(const char* logging, const char* logFile) {
    std::vector<std::string> settings;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // The 17 characters compared are the common start of both variable names, so one test
        // drops both inherited settings and null really means unset.
        if (std::strncmp(*entry, "ORVANE_SCACPP_LOG", 17) != 0) {
            settings.emplace_back(*entry);
        }
    }
    if (logging != nullptr) {
        settings.push_back(std::string("ORVANE_SCACPP_LOGGING=") + logging);
    }
    if (logFile != nullptr) {
        settings.push_back(std::string("ORVANE_SCACPP_LOG=") + logFile);
    }
    // These pointers lead into the strings of settings, so that vector must not change from here
    // until the probe has been started.
    std::vector<char*> envp;
    for (std::string& setting : settings) {
        envp.push_back(setting.data());
    }
    envp.push_back(nullptr);

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The probe's standard output becomes the pipe's write end, and its copy of the read end is
    // closed.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    char program[] = ORVANE_LOGGING_PROBE;
    char* argv[] = {program, nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While this process holds a write end, read never reports the end of the data and the loop
    // below would hang.
    close(pipeEnds[1]);
    std::string output;
    char buffer[512];
    ssize_t got;
    // Reads to the end before waiting for the probe: waiting first could block for good if the
    // probe had filled the pipe. If no probe was started, the pipe has no writer and the loop ends
    // at once.
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        output.append(buffer, static_cast<size_t>(got));
    }
    close(pipeEnds[0]);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << program;
        return {};
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return output;
}

std::string probeLines(int upToLevel) {
    std::string lines;
    for (int level = 0; level <= upToLevel; ++level) {
        lines += std::string(2 * level, ' ') + "line " + std::to_string(level) + "\n";
    }
    return lines;
}

TEST(LoggingAtLoadTest, LevelIsReadFromTheEnvironment) {
    // The probe writes levels 0 to 5, so 5 stands for any higher level: the twenty-digit value is
    // clamped to INT_MAX and lets all six lines through. In the same way -7 is expected as -1,
    // since both silence everything. "2abc" stops at the first letter and gives 2, and "word" has
    // no digits and gives 0.
    const struct {
        const char* value;
        int level;
    } cases[] = {{nullptr, 0}, {"3", 3},    {"  +3", 3},
                 {"2abc", 2},  {"word", 0}, {"", 0},
                 {"-1", -1},   {" -7", -1}, {"99999999999999999999", 5}};
    for (const auto& c : cases) {
        EXPECT_EQ(runProbe(c.value, nullptr), probeLines(c.level))
            << "ORVANE_SCACPP_LOGGING=" << (c.value ? c.value : "(unset)");
    }
}

TEST(LoggingAtLoadTest, LogFileFromTheEnvironmentIsAppendedTo) {
    TemporaryFile file("atload.log");
    std::ofstream(file.path) << "kept\n";
    // Empty standard output shows that the lines went to the file instead of being written to
    // both.
    EXPECT_EQ(runProbe("1", file.path.c_str()), "");
    EXPECT_EQ(readFile(file.path), "kept\n" + probeLines(1));
}

} // namespace
