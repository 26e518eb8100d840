#pragma once

#include "platform/CString.h"

#include <cstdint>

// One dye of a user's channel table in the configuration database.
class CDBDyeInfo
{
public:
    CDBDyeInfo() = default;
    CDBDyeInfo(const CString& userName, std::int32_t channel, const CString& dyeName, std::uint32_t colour)
        : m_strUserName(userName), m_strDyeName(dyeName), m_nChannel(channel), m_crColor(colour)
    {
    }

    const CString& GetUserName() const { return m_strUserName; }
    void SetUserName(const CString& name) { m_strUserName = name; }
    const CString& GetDyeName() const { return m_strDyeName; }
    void SetDyeName(const CString& name) { m_strDyeName = name; }
    // Channel number, 1 for the first channel of the instrument.
    std::int32_t GetChannel() const { return m_nChannel; }
    void SetChannel(std::int32_t channel) { m_nChannel = channel; }
    // Colour of the dye's curves and wells, 0x00BBGGRR.
    std::uint32_t GetColor() const { return m_crColor; }
    void SetColor(std::uint32_t colour) { m_crColor = colour; }

    bool operator==(const CDBDyeInfo& other) const = default;

private:
    CString m_strUserName;
    CString m_strDyeName;
    std::int32_t m_nChannel = 0;
    std::uint32_t m_crColor = 0;
};
