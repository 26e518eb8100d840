#pragma once

// A plain record of ten doubles that the program exports so that modules built against it
// share its layout and code. The program gives the fields no meaning of its own and
// creates no instance.
class CMeltTemInfo
{
public:
    static constexpr int kFieldCount = 10;

    CMeltTemInfo();
    CMeltTemInfo(const CMeltTemInfo& source);
    void operator=(const CMeltTemInfo& source);
    ~CMeltTemInfo();

    double m_dValue[kFieldCount];
};
