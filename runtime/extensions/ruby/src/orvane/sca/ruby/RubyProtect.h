// RubyProtect: calls into the interpreter under rb_protect, so that a Ruby exception never
// unwinds through C++ frames.
#ifndef ORVANE_SCA_RUBY_RUBYPROTECT_H
#define ORVANE_SCA_RUBY_RUBYPROTECT_H

#include <ruby.h>

#include <string>
#include <type_traits>

namespace orvane {
namespace sca {
namespace ruby {

// What Ruby raised inside a protected call. The interpreter's error has been cleared.
class RubyError {
public:
    RubyError(std::string className, std::string message, std::string location);

    const std::string& getClassName() const { return className; }
    const std::string& getMessage() const { return message; }
    // The first line of the backtrace ("file:line:in `method'"), empty when there is none.
    const std::string& getLocation() const { return location; }
    // "Class: message", followed by " (location)" when there is one.
    std::string describe() const;

private:
    std::string className;
    std::string message;
    std::string location;
};

namespace detail {
// Runs call(work) under rb_protect: a Ruby exception becomes RubyError, a C++ exception thrown
// by call passes on once the protected frame has been left.
VALUE protectCall(VALUE (*call)(void*), void* work);
} // namespace detail

// Runs work (a callable returning VALUE) on the interpreter thread under rb_protect; see
// detail::protectCall. work should hold no C++ object with a destructor while it calls Ruby.
template <class Work>
VALUE protect(Work&& work) {
    using Callable = std::remove_reference_t<Work>;
    return detail::protectCall([](void* callable) -> VALUE { return (*static_cast<Callable*>(callable))(); },
                               &work);
}

// A String of the bytes, marked as UTF-8.
VALUE newRubyString(const char* data, std::size_t size);
inline VALUE newRubyString(const std::string& text) {
    return newRubyString(text.data(), text.size());
}
// The bytes of a String, or of to_s of any other object.
std::string rubyText(VALUE value);
// The interned ID of a name.
ID rubyId(const char* name);

} // namespace ruby
} // namespace sca
} // namespace orvane

#endif
