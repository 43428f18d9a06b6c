#pragma once
// The phone's memory as its kernel tells it in /proc/meminfo. The demo phone's /proc holds
// this file rather than the PC's: the idle screen's system figures then show a phone's memory,
// the same on every PC, and "ezxphone memory" changes it.

#include <QByteArray>
#include <QString>

namespace Sim {

inline constexpr char MemInfoFile[] = "/proc/meminfo";
// What the demo phone starts with: 13 MB free (counting the buffers) of 48 MB, no swap.
inline constexpr qint64 DemoFreeKb = 13312;
inline constexpr qint64 DemoSwapKb = 0;

// A meminfo whose free memory (free plus buffers, as the idle screen counts it) and free swap
// are these many kB, in the layout of the phone's kernel.
QByteArray phoneMemInfo(qint64 freeKb, qint64 swapKb);

// Writes it as the phone's /proc/meminfo (a host path is made from the device root); a /proc
// that is a link (an older copy of the demo phone shared the PC's) becomes a folder of its
// own. False with the reason in error.
bool writePhoneMemInfo(qint64 freeKb, qint64 swapKb, QString *error);

} // namespace Sim
