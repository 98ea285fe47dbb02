#include "core/build_config.h"
