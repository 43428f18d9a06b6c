// A 64-bit count braced into a time_t: fine where time_t has 64 bits, an error on 32-bit ARM.
#include <QtGlobal>

#include <sys/time.h>

timeval stampBefore(qint64 now, qint64 secondsAgo)
{
    return { now - secondsAgo, 0 };
}
