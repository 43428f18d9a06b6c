#pragma once
// What the dialer and profile popups do when they close: the desktop's cancelcall().

namespace Popups {

void closed();

} // namespace Popups
