// RubyProtect: calls into the interpreter under rb_protect, so that a Ruby exception never
// unwinds through C++ frames.
#include "orvane/sca/ruby/RubyProtect.h"

#include <exception>
#include <utility>

namespace orvane {
namespace sca {
namespace ruby {

RubyError::RubyError(std::string className, std::string message, std::string location)
    : className(std::move(className)), message(std::move(message)), location(std::move(location)) {}

std::string RubyError::describe() const {
    std::string text = className + ": " + message;
    if (!location.empty()) {
        text += " (" + location + ")";
    }
    return text;
}

namespace {

struct ProtectedCall {
    VALUE (*call)(void*);
    void* work;
    std::exception_ptr error;
};

VALUE runProtected(VALUE data) {
    auto* protectedCall = reinterpret_cast<ProtectedCall*>(data);
    try {
        return protectedCall->call(protectedCall->work);
    } catch (...) {
        protectedCall->error = std::current_exception();
        return Qnil;
    }
}

// [message, first backtrace line or nil] of the exception; raises what those methods raise.
VALUE describeException(VALUE exception) {
    VALUE message = rb_funcall(exception, rb_intern("message"), 0);
    VALUE backtrace = rb_funcall(exception, rb_intern("backtrace"), 0);
    VALUE first = RB_TYPE_P(backtrace, T_ARRAY) && RARRAY_LEN(backtrace) > 0
                      ? rb_ary_entry(backtrace, 0)
                      : Qnil;
    return rb_ary_new_from_args(2, rb_obj_as_string(message),
                                NIL_P(first) ? Qnil : rb_obj_as_string(first));
}

std::string bytesOf(VALUE string) {
    return std::string(RSTRING_PTR(string), static_cast<std::size_t>(RSTRING_LEN(string)));
}

RubyError takeError(int state) {
    VALUE exception = rb_errinfo();
    rb_set_errinfo(Qnil);
    if (NIL_P(exception)) {
        return RubyError("Ruby", "non-local exit from a protected call (state " +
                                     std::to_string(state) + ")",
                         "");
    }
    const std::string className = rb_obj_classname(exception);
    int describeState = 0;
    VALUE described = rb_protect(describeException, exception, &describeState);
    if (describeState != 0) {
        rb_set_errinfo(Qnil);
        return RubyError(className, "(the exception's message could not be read)", "");
    }
    VALUE location = rb_ary_entry(described, 1);
    std::string text = bytesOf(rb_ary_entry(described, 0));
    RB_GC_GUARD(described);
    return RubyError(className, text, NIL_P(location) ? std::string() : bytesOf(location));
}

} // namespace

namespace detail {

VALUE protectCall(VALUE (*call)(void*), void* work) {
    ProtectedCall protectedCall{call, work, nullptr};
    int state = 0;
    VALUE result = rb_protect(runProtected, reinterpret_cast<VALUE>(&protectedCall), &state);
    if (state != 0) {
        throw takeError(state);
    }
    if (protectedCall.error) {
        std::rethrow_exception(protectedCall.error);
    }
    return result;
}

} // namespace detail

VALUE newRubyString(const char* data, std::size_t size) {
    return protect([&] { return rb_utf8_str_new(data, static_cast<long>(size)); });
}

std::string rubyText(VALUE value) {
    VALUE text = protect([&] { return rb_obj_as_string(value); });
    std::string bytes = bytesOf(text);
    RB_GC_GUARD(text);
    return bytes;
}

ID rubyId(const char* name) {
    return static_cast<ID>(protect([&] { return static_cast<VALUE>(rb_intern(name)); }));
}

} // namespace ruby
} // namespace sca
} // namespace orvane
