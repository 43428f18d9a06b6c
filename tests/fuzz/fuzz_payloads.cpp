// Message payloads: the Qt 2 decoders and the decoders of every message the program and the
// simulator read, on any bytes. Input: one byte choosing the message, then its data.

#include "fuzzcheck.h"
#include "keystate.h"
#include "messagetext.h"
#include "qt2codec.h"

#include <QDataStream>

#include <cstdint>
#include <iterator>

namespace {

constexpr const char *Messages[] = {
    "keyMsg(int,int)",
    "key(int,int,int)",
    "screenshot(QString)",
    "sliderStatusChanged(int)",
    "askReturnToIdle(int)",
    "signalThemeChange()",
    "signalLanguageChange()",
    "launchApp",
    "UPDATE_MUSIC",
    "UPDATE_SCREEN",
    "killall(QString)",
    "play(QString)",
    "quit()",
    "LEFT",
    "unknown",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray message(Messages[data[0] % std::size(Messages)]);
    const QByteArray payload(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    // Each decoder in turn, as a reader that does not trust the length fields.
    for (int decoder = 0; decoder < 5; ++decoder) {
        QDataStream in(payload);
        in.setByteOrder(QDataStream::BigEndian);
        for (int field = 0; field < 64 && in.status() == QDataStream::Ok && !in.atEnd(); ++field) {
            switch ((decoder + field) % 5) {
            case 0:
                FUZZ_CHECK(Qt2::readCString(in).size() <= payload.size());
                break;
            case 1:
                FUZZ_CHECK(Qt2::readString(in).size() <= payload.size());
                break;
            case 2:
                Qt2::readUuid(in);
                break;
            case 3:
                Qt2::readInt(in);
                break;
            default:
                Qt2::readCString(in);
                Qt2::readInt(in);
                break;
            }
        }
    }
    const std::optional<KeyState::HardKey> key = KeyState::decodeHardKey(message, payload);
    FUZZ_CHECK(!key || payload.size() >= 8);
    Sim::describeData(message, payload);
    Sim::formatMessage(QStringLiteral("EZX/Application/x"), message, payload);
    return 0;
}
