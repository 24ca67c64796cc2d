// JsonWriter: compact JSON onto a stream, with the commas and escapes kept right.
#include "JsonWriter.h"

#include <cstdio>
#include <ostream>

namespace orvane {
namespace tools {

void JsonWriter::separate() {
    if (afterKey) {
        afterKey = false;
        return;
    }
    if (!started.empty()) {
        if (started.back()) {
            out << ',';
        }
        started.back() = true;
    }
}

void JsonWriter::beginObject() {
    separate();
    out << '{';
    started.push_back(false);
}

void JsonWriter::endObject() {
    started.pop_back();
    out << '}';
}

void JsonWriter::beginArray() {
    separate();
    out << '[';
    started.push_back(false);
}

void JsonWriter::endArray() {
    started.pop_back();
    out << ']';
}

void JsonWriter::key(const char* name) {
    value(std::string(name));
    out << ':';
    afterKey = true;
}

void JsonWriter::value(const std::string& text) {
    separate();
    out << '"';
    for (const char c : text) {
        switch (c) {
        case '"':
            out << "\\\"";
            break;
        case '\\':
            out << "\\\\";
            break;
        case '\n':
            out << "\\n";
            break;
        case '\r':
            out << "\\r";
            break;
        case '\t':
            out << "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
                out << escaped;
            } else {
                out << c;
            }
        }
    }
    out << '"';
}

void JsonWriter::value(long number) {
    separate();
    out << number;
}

void JsonWriter::value(bool flag) {
    separate();
    out << (flag ? "true" : "false");
}

} // namespace tools
} // namespace orvane
