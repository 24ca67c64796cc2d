// Basic: a class template, which cannot be an interface.
template <class T>
class Basic {
public:
    virtual ~Basic() = default;
    virtual T get() = 0;
};
