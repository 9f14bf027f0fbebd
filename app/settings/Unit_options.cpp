#include "settings/Unit_options.h"
