// RubyInterpreter: the embedded Ruby interpreter and the one thread that runs every call into it.
#ifndef ORVANE_SCA_RUBY_RUBYINTERPRETER_H
#define ORVANE_SCA_RUBY_RUBYINTERPRETER_H

#include <cstdint>
#include <type_traits>

namespace orvane {
namespace sca {
namespace ruby {

// Ruby's VALUE, kept out of the headers that do not need the interpreter's own.
using RubyValue = std::uintptr_t;

// Ruby runs on one thread. In a C++ process that is a thread of this library, started by the
// first call (16 MiB of stack; the host's signal handlers are kept). In a Ruby process that
// loaded the library, it is the script's thread, and a Ruby thread of the library serves the
// calls of other threads whenever the script lets other Ruby threads run.
class RubyInterpreter {
public:
    // Runs work() with the interpreter and returns when it has finished: directly on a thread
    // that holds the interpreter (a Ruby component calling a Ruby component), otherwise handed
    // to the interpreter thread while the caller waits. Whatever work throws passes on to the
    // caller. Throws SystemConfigurationException when the interpreter could not be started.
    template <class Work>
    static void run(Work& work) {
        using Callable = std::remove_reference_t<Work>;
        if (onInterpreterThread()) {
            work();
        } else {
            handOff([](void* callable) { (*static_cast<Callable*>(callable))(); }, &work);
        }
    }

    // True on a thread that may call the interpreter now.
    static bool onInterpreterThread();

    // For a Ruby process that loads the library: the calling thread (which holds the
    // interpreter) becomes the interpreter thread, unless the interpreter is already this
    // library's own.
    static void adoptCurrentThread();

    // REXML::Document, or nil when it could not be loaded.
    static RubyValue documentClass();

private:
    static void handOff(void (*call)(void*), void* work);
};

} // namespace ruby
} // namespace sca
} // namespace orvane

#endif
