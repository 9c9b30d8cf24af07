#pragma once
// The category key ids live with the folder counters in the report tree's layer.
#include "model/CategoryKeys.h"
