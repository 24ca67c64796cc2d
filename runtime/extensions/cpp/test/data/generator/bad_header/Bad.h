// Bad: a header that does not compile.
class Bad {
public:
    virtual int f(int value) = 0
};
