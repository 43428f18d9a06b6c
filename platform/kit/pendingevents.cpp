#include "pendingevents.h"

#include "qcopchannel.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace Ezx {

namespace {

// A step inside a step inside a step... still lets events run; deeper ones return at once, so
// nothing that posts events from its own handler can nest without bound.
constexpr int MaxDepth = 4;
int depth = 0;

} // namespace

void runPendingEvents(PendingEvents which)
{
    if (depth >= MaxDepth)
        return;
    ++depth;
    const QCopChannel::DeliveryHold hold;
    QEventLoop::ProcessEventsFlags flags = QEventLoop::ExcludeSocketNotifiers;
    if (which == PendingEvents::NoUserInput)
        flags |= QEventLoop::ExcludeUserInputEvents;
    QCoreApplication::processEvents(flags);
    --depth;
}

} // namespace Ezx
