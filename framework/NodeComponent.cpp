#include "framework/NodeComponent.h"

// The base is header-only; this unit makes sure the header stands alone.
