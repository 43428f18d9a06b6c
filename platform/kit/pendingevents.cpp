#include "pendingevents.h"

#include "qcopchannel.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>

namespace Ezx {

namespace {

// A step inside a step inside a step... still lets events run; deeper ones return at once, so
// nothing that posts events from its own handler can nest without bound.
constexpr int MaxDepth = 4;
int depth = 0;
// How often an event loop waited; a step notes the count as it starts.
quint64 waits = 0;
quint64 waitsAtStart[MaxDepth] = {};

void countWaits()
{
    static bool connected = false;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (connected || !dispatcher)
        return;
    connected = true;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [] { ++waits; });
}

} // namespace

void runPendingEvents(PendingEvents which)
{
    if (depth >= MaxDepth)
        return;
    countWaits();
    waitsAtStart[depth] = waits;
    ++depth;
    const QCopChannel::DeliveryHold hold;
    QEventLoop::ProcessEventsFlags flags = QEventLoop::ExcludeSocketNotifiers;
    if (which == PendingEvents::NoUserInput)
        flags |= QEventLoop::ExcludeUserInputEvents;
    QCoreApplication::processEvents(flags);
    --depth;
}

bool insidePendingStep()
{
    return depth > 0 && waits == waitsAtStart[depth - 1];
}

} // namespace Ezx
