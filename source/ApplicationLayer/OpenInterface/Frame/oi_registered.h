#pragma once
// The registration of an implementation of one of the interfaces the open interface asks other
// subsystems through: the registered one (not owned) or, until one is registered, a stand-in.

template <class Interface> class OIRegistered {
public:
    explicit OIRegistered(Interface& standIn) : m_standIn(standIn), m_current(&standIn) {}
    // Null restores the stand-in.
    void Set(Interface* implementation) {
        m_current = implementation != nullptr ? implementation : &m_standIn;
    }
    Interface& Get() const { return *m_current; }

private:
    Interface& m_standIn;
    Interface* m_current;
};
