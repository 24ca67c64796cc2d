// GreeterImpl: a component implementation whose component-type file is missing.
#ifndef GREETERIMPL_H
#define GREETERIMPL_H

class GreeterImpl {
public:
    const char* greet(const char* name) { return name; }
};

#endif
