// Over: an interface whose method name is overloaded.
class Over {
public:
    virtual ~Over() = default;
    virtual int f(int value) = 0;
    virtual int f(double value) = 0;
};
