#pragma once
// Bluetooth radio power. Powering on also leaves the marker file "/tmp/BT.on", as the phone's
// Bluetooth service does; powering off leaves it for the caller to remove. Both return 0 when
// the state and the marker were written, -1 otherwise.

int BT_PowerOn();
int MBTAPI_CTRL_PowerOff();
