#pragma once
// A component that is made the first time it is used rather than at start: used like the owning
// pointer it stands for (*p, p->), it is built by the function given on the first such use.

#include <functional>
#include <memory>

template <typename T> class TOnFirstUse
{
public:
    explicit TOnFirstUse(std::function<std::unique_ptr<T>()> make) : m_make(std::move(make)) {}
    T &operator*() { return Get(); }
    T *operator->() { return &Get(); }
    bool Made() const { return m_object != nullptr; }
    // Destroys what was made; a later use makes it again.
    void reset() { m_object.reset(); }

private:
    T &Get()
    {
        if (!m_object)
            m_object = m_make();
        return *m_object;
    }
    std::function<std::unique_ptr<T>()> m_make;
    std::unique_ptr<T> m_object;
};
