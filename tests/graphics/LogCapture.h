#pragma once
// The shared log capture, under the name this folder's tests use.
#include "tests/support/LogCapture.h"

namespace tarvok_test {

using LogCapture = testsupport::LogCapture;

}  // namespace tarvok_test
