#pragma once

#include <QObject>
#include <QPointer>

#include <type_traits>

#include "inspection/FileClass.h"

// What the details sheet reaches back into: the window it was opened from,
// which takes the record the sheet closes with, shows it again and brings
// back its warning bubble. The sheet knows the window by this alone.
class MoreInfoSheetHost {
public:
    // Each does nothing unless the host has a use for it.
    //
    // The record shown replaces the host's own.
    virtual void setTheFileClass(const FileClassPtr& /*f*/) {}
    // The host fills itself again from its record.
    virtual void SetView(bool /*refreshOnly*/) {}
    // The host shows its warning bubble again, if it has one to show.
    virtual void runAttachedWindow() {}

    // The host window as the sheet holds it: empty once the window is gone,
    // since a window may be destroyed while its sheet still runs.
    class Pointer {
    public:
        template <class Window> Pointer& operator=(Window* window) {
            static_assert(std::is_base_of_v<QObject, Window> &&
                              std::is_base_of_v<MoreInfoSheetHost, Window>,
                          "a host is a window that serves the sheet");
            m_window = window;
            m_host = window;
            return *this;
        }
        MoreInfoSheetHost* get() const { return m_window ? m_host : nullptr; }
        MoreInfoSheetHost* operator->() const { return get(); }
        explicit operator bool() const { return get() != nullptr; }

    private:
        QPointer<QObject> m_window;
        MoreInfoSheetHost* m_host = nullptr;
    };

protected:
    ~MoreInfoSheetHost() = default;
};
