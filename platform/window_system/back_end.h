// What the window-system core asks of the back end that speaks to the
// display (today x11/, which defines each of these): the functions the core
// reaches the back end through, to become entries of one table of
// operations filled by whichever back end runs.
#pragma once

struct DeviceContext;

// The device context that stands for the whole screen, set up on first use;
// null without a display.
DeviceContext* ScreenDc();
