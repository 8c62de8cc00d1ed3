#pragma once

class QWidget;

// Keeps a window usable while another window of the program is
// application-modal (a chooser window waits in its own event loop for the
// whole of a document's decision). Qt blocks every window that is neither
// the modal window nor hangs from it; an exempted window is made to hang
// from the modal window that would block it, and so takes clicks and keys.
// Used for the tray icon, which must raise a minimised chooser window, and
// for the preferences window that the tray's menu opens at any time.
namespace ModalExemption {

void apply(QWidget* window);

} // namespace ModalExemption
