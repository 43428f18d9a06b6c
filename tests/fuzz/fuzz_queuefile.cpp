// Queue files: the reader on anything, and what the writer's encoding makes of what it read.

#include "fuzzcheck.h"
#include "qt2codec.h"
#include "queuefile.h"

#include <QDataStream>
#include <QIODevice>

#include <cstdint>

namespace {

QByteArray encode(const QList<Sim::QueuedMessage> &messages)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    for (const Sim::QueuedMessage &m : messages) {
        Qt2::writeCString(out, m.channel);
        Qt2::writeCString(out, m.message);
        out << quint32(m.data.size());
        out.writeRawData(m.data.constData(), int(m.data.size()));
    }
    return bytes;
}

bool same(const Sim::QueuedMessage &a, const Sim::QueuedMessage &b)
{
    return a.channel == b.channel && a.message == b.message && a.data == b.data;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    bool intact = false;
    const QList<Sim::QueuedMessage> messages = Sim::parseQueue(input, &intact);
    qsizetype total = 0;
    for (const Sim::QueuedMessage &m : messages)
        total += m.channel.size() + m.message.size() + m.data.size();
    // Every byte of a record is the file's: nothing read can be larger than the file.
    FUZZ_CHECK(total <= input.size());

    bool again = false;
    const QList<Sim::QueuedMessage> reread = Sim::parseQueue(encode(messages), &again);
    FUZZ_CHECK(again);
    FUZZ_CHECK(reread.size() == messages.size());
    for (qsizetype i = 0; i < messages.size(); ++i)
        FUZZ_CHECK(same(reread.at(i), messages.at(i)));
    return 0;
}
