#pragma once

// Regrava is built with hidden symbols; the fitting classes are exported whole, private
// members included, so a caller links against exactly the classes of the public headers.
#define REGRAVA_API __attribute__((visibility("default")))
