/*
 * Turns X key symbols into virtual-key codes: letters, digits and function keys by their offset
 * within a contiguous range, other keys by a linear search of a constant table. It keeps no state,
 * so the result depends on the symbol alone.
 */
#include "platform/x11/virtual_keys.h"

#include <X11/keysym.h>

namespace {

// Several symbols may share a code: both Shift keys give 0x10, so a code doesn't lead back to one
// symbol.
struct KeyPair {
  KeySym Symbol;
  unsigned VirtualKey;
};

// The keys that have a code of their own, with the platform's values.
constexpr KeyPair NamedKeys[] = {
    {XK_BackSpace, 0x08}, {XK_Tab, 0x09},         {XK_ISO_Left_Tab, 0x09}, {XK_Return, 0x0D},
    {XK_KP_Enter, 0x0D},  {XK_Shift_L, 0x10},     {XK_Shift_R, 0x10},      {XK_Control_L, 0x11},
    {XK_Control_R, 0x11}, {XK_Alt_L, 0x12},       {XK_Alt_R, 0x12},        {XK_Meta_L, 0x12},
    {XK_Meta_R, 0x12},    {XK_Pause, 0x13},       {XK_Caps_Lock, 0x14},    {XK_Escape, 0x1B},
    {XK_space, 0x20},     {XK_Prior, 0x21},       {XK_Next, 0x22},         {XK_End, 0x23},
    {XK_Home, 0x24},      {XK_Left, 0x25},        {XK_Up, 0x26},           {XK_Right, 0x27},
    {XK_Down, 0x28},      {XK_Print, 0x2C},       {XK_Insert, 0x2D},       {XK_Delete, 0x2E},
    {XK_Super_L, 0x5B},   {XK_Super_R, 0x5C},     {XK_Menu, 0x5D},         {XK_KP_Multiply, 0x6A},
    {XK_KP_Add, 0x6B},    {XK_KP_Subtract, 0x6D}, {XK_KP_Decimal, 0x6E},   {XK_KP_Divide, 0x6F},
    {XK_Num_Lock, 0x90},  {XK_Scroll_Lock, 0x91},
};

}  // namespace

unsigned VirtualKeyFromKeysym(KeySym symbol) {
  // Both cases of a letter give one code: XK_c is 2 past XK_a, so it returns 'A' + 2, 0x43.
  if (symbol >= XK_a && symbol <= XK_z) return 'A' + static_cast<unsigned>(symbol - XK_a);
  if (symbol >= XK_A && symbol <= XK_Z) return 'A' + static_cast<unsigned>(symbol - XK_A);
  if (symbol >= XK_0 && symbol <= XK_9) return '0' + static_cast<unsigned>(symbol - XK_0);
  // Keypad digits stay distinct from the main row: XK_KP_5 gives 0x65, XK_5 gives 0x35.
  if (symbol >= XK_KP_0 && symbol <= XK_KP_9) return 0x60 + static_cast<unsigned>(symbol - XK_KP_0);
  if (symbol >= XK_F1 && symbol <= XK_F24) return 0x70 + static_cast<unsigned>(symbol - XK_F1);
  for (const KeyPair& pair : NamedKeys) {
    if (pair.Symbol == symbol) return pair.VirtualKey;
  }
  return 0xFF;
}

bool IsAltKeysym(KeySym symbol) {
  // These are the four symbols that NamedKeys maps to 0x12; a change to one list needs the other
  // changed too.
  return symbol == XK_Alt_L || symbol == XK_Alt_R || symbol == XK_Meta_L || symbol == XK_Meta_R;
}
