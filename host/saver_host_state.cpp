#include "host/saver_host_state.h"

constinit SaverHostStateRecord SaverHostState{};
