/*
 * Answers telephony queries from the phone state while the process-wide open flag is set. Init and
 * Fini only switch that flag, without counting, so one Fini closes the client however often Init
 * was called. The buffer forms build on the QByteArray query.
 */
#include "tapi.h"

#include "phonestate.h"

#include <algorithm>
#include <cstring>

using namespace Ezx;

namespace {

// The process's one telephony connection, as the platform's client library keeps it.
bool clientOpen = false;

int query(const char *key, QByteArray &out)
{
    // Cleared first so that no earlier text survives a failure.
    out.clear();
    if (!clientOpen)
        return TAPI_ERROR_NOT_INITIALISED;
    out = PhoneState::text(key).toLatin1();
    return out.isEmpty() ? TAPI_ERROR_NO_VALUE : TAPI_SUCCESS;
}

int query(const char *key, char *buffer, std::size_t size)
{
    if (!buffer || size == 0)
        return TAPI_ERROR_BAD_BUFFER;
    QByteArray text;
    const int result = query(key, text);
    // One byte is kept for the NUL: a 15-digit IMEI needs size 16, and size 8 gets 7 digits. After
    // a failed query the length is 0 and only the NUL is written.
    const std::size_t length = std::min<std::size_t>(std::size_t(text.size()), size - 1);
    std::memcpy(buffer, text.constData(), length);
    buffer[length] = '\0';
    return result;
}

} // namespace

int TAPI_CLIENT_Init(int, int)
{
    clientOpen = true;
    return TAPI_SUCCESS;
}

int TAPI_CLIENT_Fini()
{
    clientOpen = false;
    return TAPI_SUCCESS;
}

int TAPI_ACCE_GetImei(QByteArray &imei)
{
    return query(PhoneState::Imei, imei);
}

int TAPI_ACCE_GetBpVersionInfo(QByteArray &version)
{
    return query(PhoneState::BpVersion, version);
}

int TAPI_ACCE_GetImei(char *buffer, std::size_t size)
{
    return query(PhoneState::Imei, buffer, size);
}

int TAPI_ACCE_GetBpVersionInfo(char *buffer, std::size_t size)
{
    return query(PhoneState::BpVersion, buffer, size);
}
