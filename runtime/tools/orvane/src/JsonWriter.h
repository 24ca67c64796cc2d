// JsonWriter: compact JSON onto a stream, with the commas and escapes kept right.
#ifndef ORVANE_TOOLS_JSONWRITER_H
#define ORVANE_TOOLS_JSONWRITER_H

#include <iosfwd>
#include <string>
#include <vector>

namespace orvane {
namespace tools {

class JsonWriter {
public:
    explicit JsonWriter(std::ostream& out) : out(out) {}

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // Inside an object: the key of the value that follows.
    void key(const char* name);
    void value(const std::string& text);
    void value(long number);
    void value(bool flag);
    template <class T>
    void field(const char* name, const T& item) {
        key(name);
        value(item);
    }
    void field(const char* name, const char* text) { field(name, std::string(text)); }

private:
    void separate();

    std::ostream& out;
    // Per open container: whether it has an item yet.
    std::vector<bool> started;
    bool afterKey = false;
};

} // namespace tools
} // namespace orvane

#endif
