#pragma once

class QWidget;

// Keeps a window usable while another window of the program is
// application-modal (a chooser window waits in its own event loop for the
// whole of a document's decision). Qt blocks every window that is neither
// the modal window nor hangs from it; an exempted window is made to hang
// from the modal window that would block it, and so takes clicks and keys.
// It keeps hanging from the modal window on top as sheets and alerts come
// and go over the chooser. Used for the tray icon, which must raise a
// minimised chooser window, for the preferences window that the tray's menu
// opens at any time, and for the change log that the chooser's Help menu
// opens.
namespace ModalExemption {

void apply(QWidget* window);

} // namespace ModalExemption
