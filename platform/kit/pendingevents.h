#pragma once
// The one way the program lets pending events run in the middle of a step (a popup painted
// before a slow call, a layout settled before it is measured). Bus messages that arrive
// meanwhile wait until the step is over (QCopChannel::DeliveryHold), and so do socket
// notifiers, so a burst of messages can never nest their handlers inside each other.

namespace Ezx {

enum class PendingEvents {
    All, // repaints, layouts, timers and the user's input
    NoUserInput, // the same without the user's input (a key stays for the dialog that follows)
};

void runPendingEvents(PendingEvents which = PendingEvents::All);

// Whether the code running now runs inside runPendingEvents() in the middle of a step, with no
// event loop (a dialog's) waiting in between. A bus message delivered then broke the hold.
bool insidePendingStep();

} // namespace Ezx
