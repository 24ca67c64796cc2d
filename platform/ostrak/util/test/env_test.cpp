// Tests of the environment, the error record and table, and the log.
#include <ostrak/ostrak_util.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A scratch directory removed with its files at the end of the test.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array
        // and not a literal.
        char pattern[] = "/tmp/ostrak_util_test.XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A file that is missing gives no lines rather than an error, so callers check the count before
// they index. The newlines are stripped.
std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Filled through the writer's user_data pointer, so it has to outlive the log that writes to it.
struct CapturedLines {
    std::vector<std::pair<ostrak_log_levels_t, std::string>> lines;
    bool freed = false;
};

// Lambdas without captures convert to the plain function pointers the writer needs, which is why
// the state travels through user_data. The free callback just sets a flag, because the captured
// lines belong to the test.
ostrak_log_writer_t capturingWriter(CapturedLines* captured) {
    ostrak_log_writer_t writer{};
    writer.write = [](void* data, ostrak_log_levels_t level, const char* line) {
        static_cast<CapturedLines*>(data)->lines.emplace_back(level, line);
    };
    writer.free = [](void* data) { static_cast<CapturedLines*>(data)->freed = true; };
    writer.user_data = captured;
    return writer;
}

// Counts blocks handed out minus blocks given back; zero at the end means everything was released.
struct CountingAllocator {
    std::atomic<int> live{0};
};

} // namespace

TEST(Env, BuiltFromPartsLikeTheClientDoesLogsToItsFileAndFreesEverything) {
    TempDir dir;
    const std::string path = dir.file("orvane_client.log");
    CountingAllocator counts;
    ostrak_allocator_functions_t functions{};
    functions.malloc_fn = [](void* data, size_t size) {
        ++static_cast<CountingAllocator*>(data)->live;
        return std::malloc(size);
    };
    // The count stays as it is, since one block replaces another. This balance holds as long as
    // realloc is not used to obtain a first block or to release one.
    functions.realloc_fn = [](void*, void* ptr, size_t size) { return std::realloc(ptr, size); };
    functions.free_fn = [](void* data, void* ptr) {
        --static_cast<CountingAllocator*>(data)->live;
        std::free(ptr);
    };
    functions.user_data = &counts;

    // The allocator comes first because the log and the error record are made from it. The
    // environment then takes over all three, and the single ostrak_env_free below must release
    // them.
    ostrak_allocator_t* allocator = ostrak_allocator_init(&functions);
    ostrak_log_t* log = ostrak_log_create(allocator, nullptr, path.c_str());
    ostrak_error_t* error = ostrak_error_create(allocator);
    ostrak_env_t* env = ostrak_env_create_with_error_log(allocator, error, log);
    ASSERT_NE(env, nullptr);
    // The level is given as a plain number cast to the enumeration; the debug line written below
    // must still pass it.
    ostrak_log_set_level(log, static_cast<ostrak_log_levels_t>(5));
    EXPECT_EQ(ostrak_error_init(), OSTRAK_SUCCESS);
    EXPECT_EQ(ostrak_env_get_allocator(env), allocator);
    EXPECT_EQ(ostrak_env_get_error(env), error);
    EXPECT_EQ(ostrak_env_get_log(env), log);

    // The log call has to stay on the very next line, as this number is compared with the one in
    // the written line.
    const int line = __LINE__ + 1;
    ostrak_log_impl_log_error(log, __FILE__, line, "invoke FAILED: Error code: %d :: %s", 7, "x");
    OSTRAK_LOG_DEBUG(env, "Service found using target endpoint address\n");
    char* copy = ostrak_strdup(env, "kept");
    // Shows that the counting functions are really in use; otherwise the zero checked after the
    // free would prove nothing.
    EXPECT_GT(counts.live.load(), 0);
    OSTRAK_FREE(env, copy);
    ostrak_env_free(env);
    EXPECT_EQ(counts.live.load(), 0);

    const std::vector<std::string> lines = readLines(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("[error] env_test.cpp(" + std::to_string(line) +
                            ") invoke FAILED: Error code: 7 :: x"),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("[debug] env_test.cpp("), std::string::npos) << lines[1];
    // The message was logged with a newline at its end. The last ten characters must be "nt
    // address", so the newline was not kept as part of the line.
    EXPECT_EQ(lines[1].substr(lines[1].size() - 10), "nt address") << "trailing newline dropped";
}

TEST(Env, CreateAllWritesOnlyLinesUpToItsLevel) {
    TempDir dir;
    const std::string path = dir.file("levels.log");
    ostrak_env_t* env = ostrak_env_create_all(path.c_str(), OSTRAK_LOG_LEVEL_INFO);
    ASSERT_NE(env, nullptr);
    // Each message is a single letter, so the last character of a written line tells which call
    // produced it.
    OSTRAK_LOG_CRITICAL(env, "c");
    OSTRAK_LOG_ERROR(env, "e");
    OSTRAK_LOG_WARNING(env, "w");
    OSTRAK_LOG_INFO(env, "i");
    OSTRAK_LOG_DEBUG(env, "d");
    OSTRAK_LOG_TRACE(env, "t");
    EXPECT_TRUE(ostrak_log_is_enabled(ostrak_env_get_log(env), OSTRAK_LOG_LEVEL_INFO));
    EXPECT_FALSE(ostrak_log_is_enabled(ostrak_env_get_log(env), OSTRAK_LOG_LEVEL_DEBUG));
    ostrak_env_free(env);

    std::string levels;
    for (const std::string& line : readLines(path)) {
        levels += line.back();
    }
    // The four letters prove both the cut after info and that the lines are kept in the order of
    // the calls.
    EXPECT_EQ(levels, "cewi");
}

TEST(Env, ChildSharesAllocatorAndLogButKeepsItsOwnError) {
    CapturedLines captured;
    const ostrak_log_writer_t writer = capturingWriter(&captured);
    ostrak_allocator_t* allocator = ostrak_allocator_init(nullptr);
    // No error record is passed in, yet the checks below read one from the parent.
    ostrak_env_t* parent = ostrak_env_create_with_error_log(
        allocator, nullptr, ostrak_log_create(allocator, &writer, nullptr));
    ostrak_env_t* child = ostrak_env_create_child(parent);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(ostrak_env_get_allocator(child), allocator);
    EXPECT_EQ(ostrak_env_get_log(child), ostrak_env_get_log(parent));

    // The failure is set on the child and must leave the parent's record at no error.
    ostrak_env_set_error(child, OSTRAK_ERROR_SERVICE_NOT_FOUND, "no service %s", "Echo");
    EXPECT_EQ(ostrak_error_get_number(ostrak_env_get_error(child)), OSTRAK_ERROR_SERVICE_NOT_FOUND);
    EXPECT_EQ(ostrak_error_get_number(ostrak_env_get_error(parent)), OSTRAK_ERROR_NONE);
    OSTRAK_LOG_INFO(child, "from the child");
    // The child goes first while the parent still logs, so freeing a child must leave the shared
    // log open. The writer is released with the parent, which the two checks of the freed flag pin
    // down.
    ostrak_env_free(child);
    OSTRAK_LOG_INFO(parent, "parent still logs");
    EXPECT_FALSE(captured.freed);
    ostrak_env_free(parent);
    EXPECT_TRUE(captured.freed);
    ASSERT_EQ(captured.lines.size(), 2u);
    EXPECT_EQ(captured.lines[0].first, OSTRAK_LOG_LEVEL_INFO);
    EXPECT_NE(captured.lines[0].second.find("from the child"), std::string::npos);
}

TEST(Error, EveryNumberHasItsOwnTextAndTheRecordKeepsTheDetail) {
    std::set<std::string> texts;
    // OSTRAK_ERROR_LAST is an exclusive bound and has no text of its own. The insert reports false
    // for a text already in the set, so two numbers that share a text fail here.
    for (int number = 0; number < OSTRAK_ERROR_LAST; ++number) {
        const std::string text = ostrak_error_get_number_text(number);
        EXPECT_FALSE(text.empty()) << number;
        EXPECT_TRUE(texts.insert(text).second) << "duplicate text for " << number;
    }
    EXPECT_STREQ(ostrak_error_get_number_text(OSTRAK_ERROR_LAST), "Unknown error");
    EXPECT_STREQ(ostrak_error_get_number_text(-1), "Unknown error");

    ostrak_env_t* env = ostrak_env_create_all(nullptr, OSTRAK_LOG_LEVEL_CRITICAL);
    ostrak_error_t* error = ostrak_env_get_error(env);
    EXPECT_EQ(ostrak_error_get_status(error), OSTRAK_SUCCESS);
    // The call returns OSTRAK_FAILURE although it worked, so a function can set the error and
    // return in one statement.
    EXPECT_EQ(ostrak_env_set_error(env, OSTRAK_ERROR_TIMEOUT, "after %d ms", 250), OSTRAK_FAILURE);
    EXPECT_EQ(ostrak_error_get_number(error), OSTRAK_ERROR_TIMEOUT);
    EXPECT_EQ(ostrak_error_get_status(error), OSTRAK_FAILURE);
    EXPECT_STREQ(ostrak_error_get_message(error), "after 250 ms");

    // Setting a number alone discards the earlier detail "after 250 ms", so an old message cannot
    // be read with a new number.
    ostrak_error_set_number(error, OSTRAK_ERROR_CONNECTION_REFUSED);
    EXPECT_STREQ(ostrak_error_get_message(error), "Connection refused")
        << "falls back to the table";
    ostrak_error_set_message(error, "to 127.0.0.1:1");
    ostrak_error_set_status(error, OSTRAK_FAILURE);
    EXPECT_STREQ(ostrak_error_get_message(error), "to 127.0.0.1:1");
    // Clearing resets the number, the status and the message together.
    ostrak_env_clear_error(env);
    EXPECT_EQ(ostrak_error_get_number(error), OSTRAK_ERROR_NONE);
    EXPECT_EQ(ostrak_error_get_status(error), OSTRAK_SUCCESS);
    EXPECT_STREQ(ostrak_error_get_message(error), "No error");
    ostrak_env_free(env);

    // Reading a null record and setting an error on a null environment are both tolerated; the
    // latter still reports failure.
    EXPECT_STREQ(ostrak_error_get_message(nullptr), "");
    EXPECT_EQ(ostrak_env_set_error(nullptr, OSTRAK_ERROR_IO, "ignored"), OSTRAK_FAILURE);
}

TEST(Log, LinesFromManyThreadsAndLogsOnOneFileNeverInterleave) {
    TempDir dir;
    const std::string path = dir.file("shared.log");
    // Two environments open the same path on their own, so the test covers two separate logs on
    // one file as well as many threads on one log.
    ostrak_env_t* first = ostrak_env_create_all(path.c_str(), OSTRAK_LOG_LEVEL_INFO);
    ostrak_env_t* second = ostrak_env_create_all(path.c_str(), OSTRAK_LOG_LEVEL_INFO);
    // A long payload makes a line that was torn or mixed with another visible at its tail.
    const std::string payload(300, 'x');
    constexpr int threads = 8;
    constexpr int linesPerThread = 200;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // Even threads use the first log and odd ones the second. Each worker has its own child
        // environment, hence its own error record, and frees it when done.
        ostrak_env_t* env = ostrak_env_create_child(t % 2 == 0 ? first : second);
        // env and t change with each round of the loop and are captured by value. The payload can
        // be captured by reference because the workers are joined before it goes out of scope.
        workers.emplace_back([env, t, &payload] {
            for (int i = 0; i < linesPerThread; ++i) {
                OSTRAK_LOG_INFO(env, "thread %d line %d %s end", t, i, payload.c_str());
            }
            ostrak_env_free(env);
        });
    }
    // The parents may be freed only after the joins, since the children still write to the logs
    // they share with them.
    for (std::thread& worker : workers) {
        worker.join();
    }
    ostrak_env_free(first);
    ostrak_env_free(second);

    const std::vector<std::string> lines = readLines(path);
    // 8 threads of 200 lines must give 1600; a lost line or a broken one changes the count.
    ASSERT_EQ(lines.size(), static_cast<size_t>(threads * linesPerThread));
    for (const std::string& line : lines) {
        // The tail is the 300 characters of the payload plus the 4 of " end", so a foreign
        // fragment within the last 304 characters fails the test.
        ASSERT_EQ(line.substr(line.size() - payload.size() - 4), payload + " end") << line;
    }
}

TEST(Log, AFileThatCannotBeOpenedFallsBackToStandardError) {
    ostrak_allocator_t* allocator = ostrak_allocator_init(nullptr);
    // The directory does not exist, so the file cannot be opened, yet a usable log must come back.
    ostrak_log_t* log = ostrak_log_create(allocator, nullptr, "/nonexistent-dir/x/ostrak.log");
    ASSERT_NE(log, nullptr);
    // Standard error is redirected from here to GetCapturedStderr, so the log call has to stand
    // between the two.
    testing::internal::CaptureStderr();
    ostrak_log_impl_log_error(log, nullptr, 0, "still %s", "reported");
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("[error] still reported"), std::string::npos) << written;
    // No environment took these over, so the test frees them itself, the log before the allocator
    // it was made from.
    ostrak_log_free(log);
    ostrak_allocator_free(allocator);

    ostrak_log_impl_log_error(nullptr, __FILE__, __LINE__, "a null log writes nothing");
    EXPECT_EQ(ostrak_log_create(nullptr, nullptr, nullptr), nullptr);
    EXPECT_STREQ(ostrak_log_level_name(OSTRAK_LOG_LEVEL_TRACE), "trace");
}
