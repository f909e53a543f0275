// The settings as a load without a settings file leaves them.
#pragma once

// Fills SaverSettings from the default texts of the key table.
void ApplyDefaultSettings();
