#include <gtest/gtest.h>

#include "platform/ui/tests/UiTestSupport.h"
