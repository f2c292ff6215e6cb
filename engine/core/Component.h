#pragma once
// Components: see ComponentBase.h for the hooks and Node.h for the handles.
#include "engine/core/Node.h"
