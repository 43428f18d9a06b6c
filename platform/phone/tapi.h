#pragma once
// The telephony client: IMEI and baseband version, answered from the phone state. Queries need
// an open client (TAPI_CLIENT_Init) and fail with an error code when the state value is empty.
// On failure the caller's buffer holds an empty text. The char* forms write at most size
// bytes including the terminating NUL, cutting a longer text.

#include <QByteArray>

#include <cstddef>

enum TAPI_RESULT : int {
    TAPI_SUCCESS = 0,
    TAPI_ERROR_NOT_INITIALISED = 1,
    TAPI_ERROR_NO_VALUE = 2,
    TAPI_ERROR_BAD_BUFFER = 3,
};

int TAPI_CLIENT_Init(int, int);
int TAPI_CLIENT_Fini();

// Latin-1 text without a terminating NUL.
int TAPI_ACCE_GetImei(QByteArray &imei);
int TAPI_ACCE_GetBpVersionInfo(QByteArray &version);

int TAPI_ACCE_GetImei(char *buffer, std::size_t size);
int TAPI_ACCE_GetBpVersionInfo(char *buffer, std::size_t size);
