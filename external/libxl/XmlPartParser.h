#pragma once

#include <string>
#include <string_view>

namespace libxl {

class ZipReader;

// Streams one XML part of a workbook through expat. Element and attribute names arrive without their
// namespace, so prefixed and unprefixed files read alike.
class XmlPartParser
{
public:
    virtual ~XmlPartParser() = default;
    bool parse(ZipReader& zip, const std::string& part, std::string& error);

protected:
    using Attributes = const char**;

    virtual void onStart(std::string_view name, Attributes attributes) = 0;
    virtual void onEnd(std::string_view name) = 0;
    virtual void onText(std::string_view /*text*/) {}

    // Stops the parse; parse() then returns false with this message.
    void fail(std::string message);
    bool failed() const { return !m_failure.empty(); }
    static const char* attribute(Attributes attributes, std::string_view name);

private:
    static void startHandler(void* self, const char* name, const char** attributes);
    static void endHandler(void* self, const char* name);
    static void textHandler(void* self, const char* text, int length);

    void* m_parser = nullptr;
    std::string m_failure;
};

} // namespace libxl
