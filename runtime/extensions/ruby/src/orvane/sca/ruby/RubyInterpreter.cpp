// RubyInterpreter: the embedded Ruby interpreter and the one thread that runs every call into it.
#include "orvane/sca/ruby/RubyInterpreter.h"

#include "orvane/sca/core/SystemConfigurationException.h"
#include "orvane/sca/ruby/RubyModule.h"
#include "orvane/sca/ruby/RubyProtect.h"
#include "orvane/sca/util/Logger.h"

#include <ruby.h>
#include <ruby/thread.h>

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

// Exported by the interpreter: whether the calling thread is a Ruby thread holding the lock
// that lets it run Ruby code.
extern "C" int ruby_thread_has_gvl_p(void);

namespace orvane {
namespace sca {
namespace ruby {

namespace {

static_assert(sizeof(VALUE) == sizeof(RubyValue), "RubyValue must hold a VALUE");

// A call handed to the interpreter thread; it lives on the stack of the waiting caller, who
// may leave as soon as done is set.
struct Job {
    void (*call)(void*);
    void* work;
    std::exception_ptr error;
    std::atomic<bool> done{false};
    bool callerSleeps = false; // guarded by the dispatcher's mutex
};

struct Dispatcher {
    std::mutex mutex;
    std::condition_variable jobAdded;
    std::condition_variable jobDone;
    std::deque<Job*> queue;
    // The queue's length, read without the mutex while the interpreter thread looks for work.
    std::atomic<std::size_t> pending{0};
    bool interpreterSleeps = false;
    // Set by the interpreter when it wants the waiting interpreter thread back (interrupts).
    bool wakeRequested = false;
    bool startFinished = false;
    std::string startError;
};

// Never destroyed: the interpreter thread keeps waiting on it while the process exits.
Dispatcher& dispatcher() {
    static Dispatcher* instance = new Dispatcher;
    return *instance;
}

// A hand-off costs two thread wake-ups when both sides sleep; each side first watches for the
// other for a few microseconds, which keeps a stream of calls off the futex.
constexpr int spinRounds = 2000;

inline void relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

template <class Condition>
bool spinUntil(Condition condition) {
    for (int round = 0; round < spinRounds; ++round) {
        if (condition()) {
            return true;
        }
        relax();
    }
    return condition();
}

std::atomic<bool> interpreterStarted{false};
std::once_flag startOnce;
VALUE documentClassValue = Qnil;

constexpr std::size_t interpreterStackSize = 16 * 1024 * 1024;

void execute(Job* job) {
    try {
        job->call(job->work);
    } catch (...) {
        job->error = std::current_exception();
    }
    Dispatcher& shared = dispatcher();
    bool callerSleeps = false;
    {
        std::lock_guard<std::mutex> lock(shared.mutex);
        callerSleeps = job->callerSleeps;
        job->done.store(true, std::memory_order_release); // job may be gone from here on
    }
    if (callerSleeps) {
        shared.jobDone.notify_all();
    }
}

// Runs without the interpreter lock, so that Ruby threads of components run meanwhile.
void* waitForJob(void*) {
    Dispatcher& shared = dispatcher();
    spinUntil([&] { return shared.pending.load(std::memory_order_acquire) != 0; });
    std::unique_lock<std::mutex> lock(shared.mutex);
    shared.interpreterSleeps = true;
    shared.jobAdded.wait(lock, [&] { return !shared.queue.empty() || shared.wakeRequested; });
    shared.interpreterSleeps = false;
    if (shared.queue.empty()) {
        shared.wakeRequested = false;
        return nullptr;
    }
    Job* job = shared.queue.front();
    shared.queue.pop_front();
    shared.pending.fetch_sub(1, std::memory_order_relaxed);
    return job;
}

void wakeWaiter(void*) {
    Dispatcher& shared = dispatcher();
    {
        std::lock_guard<std::mutex> lock(shared.mutex);
        shared.wakeRequested = true;
    }
    shared.jobAdded.notify_all();
}

// The service loop. Holds no C++ object, so that an interrupt raised by rb_thread_check_ints
// (a Ruby thread being killed) may leave it.
VALUE serveJobs(void*) {
    for (;;) {
        // The variant that checks no interrupts after waiting, so a job taken is never lost.
        Job* job = static_cast<Job*>(rb_thread_call_without_gvl2(waitForJob, nullptr, wakeWaiter,
                                                                 nullptr));
        if (job != nullptr) {
            execute(job);
        } else {
            rb_thread_check_ints();
        }
    }
    return Qnil;
}

VALUE serveJobsProtected(VALUE) {
    return serveJobs(nullptr);
}

void loadDocumentClass() {
    try {
        // Through Kernel#require, which RubyGems extends to find bundled gems such as REXML.
        VALUE feature = newRubyString(std::string("rexml/document"));
        protect([&] { return rb_funcall(rb_cObject, rb_intern("require"), 1, feature); });
        documentClassValue = protect([] { return rb_path2class("REXML::Document"); });
        rb_gc_register_mark_object(documentClassValue);
    } catch (const RubyError& e) {
        Logger::logArgs(0, "RubyInterpreter: REXML could not be loaded: %s", e.describe().c_str());
    }
}

// The handlers a C++ host relies on (its own, a sanitizer's, the default ones); the
// interpreter installs its own for these while it starts. Its SIGVTALRM handler is part of
// how it wakes its threads and stays.
constexpr int hostSignals[] = {SIGINT, SIGTERM, SIGHUP,  SIGQUIT, SIGPIPE, SIGSEGV, SIGBUS,
                               SIGILL, SIGFPE,  SIGUSR1, SIGUSR2, SIGALRM, SIGCHLD, SIGSYS};
constexpr std::size_t hostSignalCount = sizeof(hostSignals) / sizeof(hostSignals[0]);

void finishStart(const std::string& error) {
    Dispatcher& shared = dispatcher();
    {
        std::lock_guard<std::mutex> lock(shared.mutex);
        shared.startError = error;
        shared.startFinished = true;
    }
    shared.jobDone.notify_all();
}

void* interpreterMain(void*) {
    RUBY_INIT_STACK;
    struct sigaction saved[hostSignalCount];
    for (std::size_t i = 0; i < hostSignalCount; ++i) {
        sigaction(hostSignals[i], nullptr, &saved[i]);
    }
    const int setupState = ruby_setup();
    if (setupState != 0) {
        finishStart("The Ruby interpreter could not be started (state " +
                    std::to_string(setupState) + ")");
        return nullptr;
    }
    // The arguments of `ruby -e ""`: sets up the load path and loads RubyGems, which the
    // bundled gems (REXML among them) need.
    static char name[] = "ruby", option[] = "-e", program[] = "";
    char* arguments[] = {name, option, program, nullptr};
    void* node = ruby_options(3, arguments);
    int status = 0;
    const bool optionsRead = ruby_executable_node(node, &status) != 0;
    for (std::size_t i = 0; i < hostSignalCount; ++i) {
        sigaction(hostSignals[i], &saved[i], nullptr);
    }
    if (!optionsRead) {
        finishStart("The Ruby interpreter could not be started (status " +
                    std::to_string(status) + ")");
        return nullptr;
    }
    interpreterStarted.store(true, std::memory_order_release);
    loadDocumentClass();
    defineRubyModules();
    finishStart("");
    for (;;) {
        int state = 0;
        rb_protect(serveJobsProtected, Qnil, &state);
        if (state != 0) {
            rb_set_errinfo(Qnil);
        }
    }
    return nullptr;
}

void startOwnedInterpreter() {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, interpreterStackSize);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    const int created = pthread_create(&thread, &attributes, interpreterMain, nullptr);
    pthread_attr_destroy(&attributes);
    if (created != 0) {
        finishStart("The Ruby interpreter thread could not be created (error " +
                    std::to_string(created) + ")");
        return;
    }
    Dispatcher& shared = dispatcher();
    std::unique_lock<std::mutex> lock(shared.mutex);
    shared.jobDone.wait(lock, [&] { return shared.startFinished; });
    if (!shared.startError.empty()) {
        Logger::logArgs(0, "RubyInterpreter: %s", shared.startError.c_str());
    }
}

void adoptInterpreter() {
    interpreterStarted.store(true, std::memory_order_release);
    loadDocumentClass();
    try {
        protect([] { return rb_thread_create(serveJobs, nullptr); });
    } catch (const RubyError& e) {
        Logger::logArgs(0, "RubyInterpreter: no thread serves calls from other threads: %s",
                        e.describe().c_str());
    }
    finishStart("");
}

} // namespace

bool RubyInterpreter::onInterpreterThread() {
    return interpreterStarted.load(std::memory_order_acquire) && ruby_thread_has_gvl_p() != 0;
}

void RubyInterpreter::adoptCurrentThread() {
    std::call_once(startOnce, adoptInterpreter);
}

RubyValue RubyInterpreter::documentClass() {
    return documentClassValue;
}

void RubyInterpreter::handOff(void (*call)(void*), void* work) {
    std::call_once(startOnce, startOwnedInterpreter);
    Dispatcher& shared = dispatcher();
    Job job;
    job.call = call;
    job.work = work;
    std::unique_lock<std::mutex> lock(shared.mutex);
    if (!shared.startError.empty()) {
        const std::string error = shared.startError;
        lock.unlock();
        throw SystemConfigurationException(error.c_str());
    }
    shared.queue.push_back(&job);
    shared.pending.fetch_add(1, std::memory_order_release);
    const bool interpreterSleeps = shared.interpreterSleeps;
    lock.unlock();
    if (interpreterSleeps) {
        shared.jobAdded.notify_one();
    }
    if (!spinUntil([&] { return job.done.load(std::memory_order_acquire); })) {
        lock.lock();
        job.callerSleeps = true;
        shared.jobDone.wait(lock, [&] { return job.done.load(std::memory_order_acquire); });
        lock.unlock();
    }
    if (job.error) {
        std::rethrow_exception(job.error);
    }
}

} // namespace ruby
} // namespace sca
} // namespace orvane
