#include "host/saver_host_state.h"

// Everything zero except the verification tick, which says "none yet".
constinit SaverHostStateRecord SaverHostState{nullptr, FALSE, nullptr, FALSE,   FALSE,   FALSE,  nullptr,
                                              nullptr, 0,     nullptr, nullptr, nullptr, {0, 0}, NoVerifyTick};
