// The host's one state record, SaverHostState (saver_host_state.h).
#include "host/saver_host_state.h"

constinit SaverHostStateRecord SaverHostState{};
