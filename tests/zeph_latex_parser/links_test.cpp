#include <gtest/gtest.h>

#include "parse_helpers.h"
