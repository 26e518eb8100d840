// What every test file parses: the standard headers and GoogleTest with its mocks.
#pragma once

#include "PrecompiledStd.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
