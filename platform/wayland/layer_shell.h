// The layer shell's generated header, for C++: it names one argument
// `namespace`, a C++ keyword, which is renamed while it is read.
#pragma once

#define namespace layer_namespace
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace
