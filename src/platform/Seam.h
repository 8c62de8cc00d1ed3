#pragma once

// A process-wide service that tests can replace. Each service interface
// derives from Seam<Interface>; the platform layer registers its default
// object and tests install fakes with Seam<Interface>::ScopedOverride.
template <class Interface>
class Seam {
public:
    virtual ~Seam() = default;

    static Interface& instance()
    {
        if (s_override)
            return *s_override;
        return defaultInstance();
    }

    // Installs a replacement for as long as the guard lives.
    class ScopedOverride {
    public:
        explicit ScopedOverride(Interface* replacement) : m_previous(s_override)
        {
            s_override = replacement;
        }
        ~ScopedOverride() { s_override = m_previous; }
        ScopedOverride(const ScopedOverride&) = delete;
        ScopedOverride& operator=(const ScopedOverride&) = delete;

    private:
        Interface* m_previous;
    };

    // Replaces the service for the rest of the process (the desktop layer
    // installs its widget-based services this way at start-up).
    static void install(Interface* replacement) { s_override = replacement; }

private:
    static Interface& defaultInstance();
    static inline Interface* s_override = nullptr;
};
