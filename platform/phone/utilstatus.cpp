/*
 * Answers each query with one number from the phone state, or its built-in default when missing.
 */
#include "utilstatus.h"

#include "phonestate.h"

using namespace Ezx;

int UTIL_GetKeypadLockStatus()
{
    return PhoneState::number(PhoneState::KeypadLock);
}

int UTIL_GetSliderStatus()
{
    return PhoneState::number(PhoneState::Slider);
}

int UTIL_GetPhoneInCall()
{
    return PhoneState::number(PhoneState::InCall);
}
