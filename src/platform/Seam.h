#pragma once

#include <atomic>

// A process-wide service that tests can replace. Each service interface
// derives from Seam<Interface>; the platform layer registers its default
// object and tests install fakes with Seam<Interface>::ScopedOverride.
// A service may be asked for from any thread: the replacement is published
// whole to every thread that asks after it was put in place.
template <class Interface> class Seam {
public:
    virtual ~Seam() = default;

    static Interface& instance() {
        if (Interface* replacement = s_override.load(std::memory_order_acquire))
            return *replacement;
        return defaultInstance();
    }

    // Installs a replacement for as long as the guard lives.
    class ScopedOverride {
    public:
        explicit ScopedOverride(Interface* replacement) : m_previous(s_override.load()) {
            s_override.store(replacement, std::memory_order_release);
        }
        ~ScopedOverride() { s_override.store(m_previous, std::memory_order_release); }
        ScopedOverride(const ScopedOverride&) = delete;
        ScopedOverride& operator=(const ScopedOverride&) = delete;

    private:
        Interface* m_previous;
    };

    // Replaces the service for the rest of the process (the desktop layer
    // installs its widget-based services this way at start-up).
    static void install(Interface* replacement) {
        s_override.store(replacement, std::memory_order_release);
    }

private:
    static Interface& defaultInstance();
    static inline std::atomic<Interface*> s_override = nullptr;
};
