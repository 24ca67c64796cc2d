// RubyModule: what the library defines inside the interpreter: the module SCA with
// locateService, and the entry points Ruby calls.
#include "orvane/sca/ruby/RubyModule.h"

#include "orvane/sca/core/OrvaneRuntimeException.h"
#include "orvane/sca/core/SCARuntime.h"
#include "orvane/sca/model/Component.h"
#include "orvane/sca/model/Composite.h"
#include "orvane/sca/ruby/RubyImplementation.h"
#include "orvane/sca/ruby/RubyInterpreter.h"
#include "orvane/sca/ruby/RubyProtect.h"
#include "orvane/sca/ruby/RubyServiceProxy.h"

#include "commonj/sdo/SDORuntimeException.h"

#include <ruby/thread.h>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

namespace orvane {
namespace sca {
namespace ruby {

namespace {

// The first look-up loads the application on its own thread, which holds the interpreter lock
// that the Ruby components' scripts need. Look-ups of other Ruby threads meanwhile wait
// without that lock: waiting for the runtime's own with it held would keep the loading thread
// from ever getting it back.
struct FirstLoad {
    std::mutex mutex;
    std::condition_variable finished;
    std::atomic<bool> done{false};
    bool started = false;
    std::thread::id loader;
};

// Never destroyed: a Ruby thread may still wait on it while the process exits.
FirstLoad& firstLoad() {
    static FirstLoad* state = new FirstLoad;
    return *state;
}

void* waitForFirstLoad(void*) {
    FirstLoad& state = firstLoad();
    std::unique_lock<std::mutex> lock(state.mutex);
    state.finished.wait(lock, [&] { return state.done.load(); });
    return nullptr;
}

// Returns when the application is loaded or its load failed (which the look-up then
// reports), or at once on the loading thread itself (a script that looks up while required).
// False, for a look-up that would wait for ever: one made while a component script is
// required for a load that another thread runs (a C++ program's), which waits for this one.
bool loadApplicationOnce() {
    FirstLoad& state = firstLoad();
    if (RubyImplementation::isRequiringScript()) {
        std::lock_guard<std::mutex> hold(state.mutex);
        if (!state.started || state.loader != std::this_thread::get_id()) {
            return false;
        }
    }
    if (state.done.load(std::memory_order_acquire)) {
        return true;
    }
    std::unique_lock<std::mutex> lock(state.mutex);
    if (state.done.load() || (state.started && state.loader == std::this_thread::get_id())) {
        return true;
    }
    if (state.started) {
        lock.unlock();
        rb_thread_call_without_gvl(waitForFirstLoad, nullptr, nullptr, nullptr);
        return true;
    }
    state.started = true;
    state.loader = std::this_thread::get_id();
    lock.unlock();
    try {
        SCARuntime::getInstance()->getDefaultComponent();
    } catch (...) {
        // Reported by the look-up, which meets the same failure.
    }
    lock.lock();
    state.done.store(true);
    lock.unlock();
    state.finished.notify_all();
    return true;
}

// The proxy of the named service; otherwise nil, with the RuntimeError to raise in *error
// ("Service not found: " + name, or why the application could not be loaded).
VALUE locateService(VALUE name, VALUE* error) noexcept {
    try {
        const std::string serviceName = rubyText(name);
        std::string failure;
        if (!loadApplicationOnce()) {
            failure = "SCA.locateService(" + serviceName +
                      ") cannot be called while component scripts are loaded (at the top level "
                      "of a component's script): call it from a method";
        } else {
            try {
                model::Component* component = SCARuntime::getInstance()->getDefaultComponent();
                auto* composite = dynamic_cast<model::Composite*>(component->getType());
                model::Service* service =
                    composite != nullptr ? composite->findComponentService(serviceName) : nullptr;
                if (service != nullptr) {
                    return static_cast<VALUE>((new RubyServiceProxy(service))->getRubyProxy());
                }
                failure = "Service not found: " + serviceName;
            } catch (const OrvaneRuntimeException& e) {
                failure = std::string(e.getEClassName()) + ": " + e.getMessageText();
            } catch (const commonj::sdo::SDORuntimeException& e) {
                failure = std::string(e.getEClassName()) + ": " + e.getMessageText();
            }
        }
        *error = protect([&] {
            return rb_exc_new(rb_eRuntimeError, failure.data(), static_cast<long>(failure.size()));
        });
    } catch (const RubyError& e) {
        const std::string text = e.describe();
        *error = rb_exc_new(rb_eRuntimeError, text.data(), static_cast<long>(text.size()));
    } catch (...) {
        *error = rb_exc_new_cstr(rb_eRuntimeError, "SCA.locateService failed");
    }
    return Qnil;
}

} // namespace

void defineRubyModules() {
    protect([] {
        VALUE sca = rb_define_module("SCA");
        rb_define_module_function(sca, "locateService",
                                  reinterpret_cast<VALUE (*)(ANYARGS)>(orvane_sca_ruby_locateService),
                                  1);
        return Qnil;
    });
}

} // namespace ruby
} // namespace sca
} // namespace orvane

// The Ruby entry points hold no C++ object while they may raise, so that the interpreter's
// exceptions leave them cleanly.
extern "C" void Init_orvane_sca_ruby() {
    orvane::sca::ruby::RubyInterpreter::adoptCurrentThread();
    VALUE sca = rb_define_module("SCA");
    rb_define_module_function(sca, "locateService",
                              reinterpret_cast<VALUE (*)(ANYARGS)>(orvane_sca_ruby_locateService), 1);
}

extern "C" void Init_liborvane_sca_ruby() {
    Init_orvane_sca_ruby();
}

extern "C" VALUE orvane_sca_ruby_locateService(VALUE, VALUE name) {
    StringValue(name);
    VALUE error = Qnil;
    VALUE proxy = orvane::sca::ruby::locateService(name, &error);
    if (!NIL_P(error)) {
        rb_exc_raise(error);
    }
    return proxy;
}

extern "C" VALUE orvane_sca_ruby_proxy_initialize(VALUE self, VALUE proxy) {
    rb_ivar_set(self, rb_intern("@cppProxy"), proxy);
    return self;
}

extern "C" VALUE orvane_sca_ruby_proxy_method_missing(int argc, VALUE* argv, VALUE self) {
    orvane::sca::ruby::RubyServiceProxy* proxy =
        orvane::sca::ruby::RubyServiceProxy::fromRuby(rb_ivar_get(self, rb_intern("@cppProxy")));
    if (rb_block_given_p()) {
        rb_block_proc();
    }
    if (argc < 1) {
        rb_raise(rb_eArgError, "no method name given");
    }
    VALUE error = Qnil;
    VALUE result = proxy->methodMissing(argc, argv, &error);
    if (RB_TYPE_P(error, T_CLASS)) {
        rb_raise(error, "The call through the service proxy failed");
    }
    if (!NIL_P(error)) {
        rb_exc_raise(error);
    }
    return result;
}
