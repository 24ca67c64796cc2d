// Hidden: an interface with a pure virtual method that is not public.
class Hidden {
public:
    virtual ~Hidden() = default;
    virtual int f(int value) = 0;

private:
    virtual int g(int value) = 0;
};
