#pragma once

#include "platform/CString.h"

// How results reach the laboratory information system. Only the server address and port take
// part in the upload; the other fields keep their defaults for the whole run.
struct tagLisSetting
{
    int bEnabled = 0;
    double dReceiveWaitSeconds = 5.0;
    int nMaxTransmissions = 3;
    int nConnectionKind = 1; // 1 serial port, 0 TCP/IP
    CString strSerialPort = u"COM1";
    int nDataBits = 8;
    double dStopBits = 1.0;
    int nBaudRate = 9600;
    CString strServerIp = u"127.0.0.1";
    CString strServerPort = u"21110";
};
