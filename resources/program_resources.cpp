// The program's resources: the configuration dialog, the saver's icon and its
// name (their numbers: resource_ids.h).
#include "platform/module_resources/resource_table.h"
#include "resources/resource_ids.h"

#include <cstddef>

namespace {

// The images of resources/icon100-*.png (drawn by resources/draw_icon.py).
const unsigned char Icon100Png32[] = {
#include "icon100-32.inc"
};
// The included file supplies the initialiser, so the array is as long as the bytes listed there
// and a redrawn icon needs no length changed by hand.
const unsigned char Icon100Png64[] = {
#include "icon100-64.inc"
};

// Window style values of the template's control kinds.
constexpr DWORD GroupBoxStyle = 0x50000007;
// Check boxes, push buttons and sliders share the upper half 0x5001; the low bits, whose meaning
// depends on the window class, tell the kinds apart.
constexpr DWORD CheckBoxStyle = 0x50010003;
constexpr DWORD PushButtonStyle = 0x50010000;
// Differs from PushButtonStyle in the lowest bit alone. Only OK has it, as a dialog has one
// default button, the one that Enter presses.
constexpr DWORD DefaultPushButtonStyle = 0x50010001;
// Numbers and file paths share this style. It does not include ES_NUMBER (0x2000), so the boxes
// accept any characters, the decimal point of an angle or a size among them.
constexpr DWORD EditStyle = 0x50810080;
constexpr DWORD SliderStyle = 0x50010018;
constexpr DWORD LabelStyle = 0x50020000;
// Used by the dialog's first item, which has a null text and names its icon by resource number
// instead.
constexpr DWORD IconStyle = 0x50001003;

// One class serves group boxes, check boxes and push buttons, so an item's style must be chosen
// along with its class.
constexpr const char* Button = "Button";
constexpr const char* Edit = "Edit";
constexpr const char* Static = "Static";
// On Windows this class comes from the common controls library and must be registered before the
// dialog is created, or the creation fails.
constexpr const char* Trackbar = "msctls_trackbar32";

// The 50 controls of the configuration dialog in template (tab) order.
const DialogItemTemplate ConfigDialogItems[] = {
    {Static, IconStyle, 0, DialogNoId, 105, 5, 20, 20, nullptr, IDI_PROGRAM_ICON},
    {Button, DefaultPushButtonStyle, WS_EX_CLIENTEDGE, IDOK, 200, 0, 45, 15, "OK", 0},
    {Button, PushButtonStyle, WS_EX_CLIENTEDGE, IDCANCEL, 200, 16, 45, 15, "Cancel", 0},
    {Static, LabelStyle, 0, DialogNoId, 5, 5, 95, 8, "Zorvane OpenGL Screen Saver", 0},
    {Static, LabelStyle, 0, DialogNoId, 135, 5, 30, 8, "Revision:", 0},
    {Static, LabelStyle, 0, DialogNoId, 175, 5, 11, 8, "1.8", 0},
    {Button, GroupBoxStyle, 0, DialogNoId, 5, 30, 239, 38, "Zorvane Angle", 0},
    {Button, CheckBoxStyle, 0, IDC_ANIMATE_ROTATION, 195, 40, 41, 10, "Animate", 0},
    {Edit, EditStyle, 0, IDC_ROTATION, 12, 40, 78, 12, "", 0},
    {Static, LabelStyle, 0, DialogNoId, 10, 56, 54, 8, "Animation Speed", 0},
    {Trackbar, SliderStyle, 0, IDC_ROTATION_SPEED, 66, 54, 171, 10, "Slider1", 0},
    {Button, GroupBoxStyle, 0, DialogNoId, 6, 70, 238, 38, "Helix Angle", 0},
    {Button, CheckBoxStyle, 0, IDC_ANIMATE_DELTA_ANGLE, 195, 80, 41, 10, "Animate", 0},
    {Edit, EditStyle, 0, IDC_DELTA_ANGLE, 12, 80, 78, 12, "", 0},
    {Static, LabelStyle, 0, DialogNoId, 11, 96, 54, 8, "Animation Speed", 0},
    {Trackbar, SliderStyle, 0, IDC_DELTA_ANGLE_SPEED, 67, 94, 167, 10, "Slider1", 0},
    {Static, LabelStyle, 0, DialogNoId, 5, 15, 95, 8, "Zorvane project", 0},
    {Button, GroupBoxStyle, 0, DialogNoId, 5, 200, 238, 42, "Colour Properties", 0},
    {Button, CheckBoxStyle, 0, IDC_ANIMATE_COLOR, 195, 208, 41, 10, "Animate", 0},
    {Trackbar, SliderStyle, 0, IDC_COLOR_SPEED, 11, 210, 179, 10, "Slider1", 0},
    {Button, CheckBoxStyle, 0, IDC_ANIMATE_PARTICLE, 194, 160, 41, 10, "Animate", 0},
    {Trackbar, SliderStyle, 0, IDC_PARTICLE_SPEED, 35, 161, 154, 10, "Slider1", 0},
    {Button, CheckBoxStyle, 0, IDC_CHROMA_DEPTH, 11, 224, 142, 10, "ChromaDepth(tm) 3-D Mode (see below)", 0},
    {Static, LabelStyle, 0, DialogNoId, 95, 42, 26, 8, "degrees", 0},
    {Static, LabelStyle, 0, DialogNoId, 95, 82, 26, 8, "degrees", 0},
    {Button, GroupBoxStyle, 0, DialogNoId, 5, 110, 238, 38, "Camera Angle", 0},
    {Button, CheckBoxStyle, 0, IDC_ANIMATE_CAMERA_ANGLE, 195, 120, 41, 10, "Animate", 0},
    {Edit, EditStyle, 0, IDC_CAMERA_ANGLE, 11, 120, 78, 12, "", 0},
    {Static, LabelStyle, 0, DialogNoId, 11, 136, 54, 8, "Animation Speed", 0},
    {Trackbar, SliderStyle, 0, IDC_CAMERA_ANGLE_SPEED, 67, 134, 167, 10, "Slider1", 0},
    {Button, CheckBoxStyle, 0, IDC_USE_LIGHTING, 180, 225, 55, 10, "Use Lighting", 0},
    {Button, GroupBoxStyle, 0, DialogNoId, 5, 150, 238, 50, "Particle Properties", 0},
    {Static, LabelStyle, 0, DialogNoId, 10, 160, 22, 8, "Speed", 0},
    {Static, LabelStyle, 0, DialogNoId, 80, 175, 28, 8, "Min Size", 0},
    {Edit, EditStyle, 0, IDC_MIN_SIZE, 115, 175, 40, 14, "", 0},
    {Edit, EditStyle, 0, IDC_MAX_SIZE, 195, 175, 40, 14, "", 0},
    {Static, LabelStyle, 0, DialogNoId, 160, 175, 30, 8, "Max Size", 0},
    {Static, LabelStyle, 0, DialogNoId, 10, 175, 16, 8, "Num", 0},
    {Edit, EditStyle, 0, IDC_NUM_PARTICLES, 30, 175, 45, 14, "", 0},
    {Static, LabelStyle, 0, DialogNoId, 135, 15, 54, 8, "see README", 0},
    {Static, LabelStyle, 0, DialogNoId, 95, 120, 26, 8, "degrees", 0},
    {Button, GroupBoxStyle, 0, DialogNoId, 5, 245, 240, 40, "Particle Texture", 0},
    {Edit, EditStyle, 0, IDC_TEXTURE, 10, 265, 65, 14, "", 0},
    {Button, PushButtonStyle, 0, IDC_BROWSE_TEXTURE, 80, 265, 40, 14, "Browse...", 0},
    {Static, LabelStyle, 0, DialogNoId, 40, 290, 172, 8, "View it through ChromaDepth 3-D glasses.", 0},
    {Static, LabelStyle, 0, DialogNoId, 10, 300, 220, 8, "Free software; see the licence that comes with it.", 0},
    {Edit, EditStyle, 0, IDC_ALPHA_TEXTURE, 130, 265, 65, 14, "", 0},
    {Button, PushButtonStyle, 0, IDC_BROWSE_ALPHA_TEXTURE, 200, 265, 40, 14, "Browse...", 0},
    {Static, LabelStyle, 0, DialogNoId, 10, 255, 38, 8, "Colour BMP", 0},
    {Static, LabelStyle, 0, DialogNoId, 130, 255, 36, 8, "Alpha BMP", 0},
};
// Stops the build when a control is added or removed without a look at the count. The 50 in
// Dialogs below is a separate literal and has to change with this one, because dialog_template_rc
// prints items up to that count.
static_assert(sizeof(ConfigDialogItems) / sizeof(ConfigDialogItems[0]) == 50);

// The size of 247 by 313 dialog units just encloses the controls, whose edges reach 245 to the
// right (OK: 200 + 45) and 308 down (the licence line: 300 + 8). A control moved beyond that needs
// a larger template. The language 1033 is split by dialog_template_rc into LANGUAGE 9, 1.
const DialogTemplate Dialogs[] = {
    {IDD_CONFIG_DIALOG, 1033, 0x90C800C0, 0x00040080, 0, 0, 247, 313, "Zorvane OpenGL Screen Saver Configuration", 8, 0,
     0, 1, "MS Sans Serif", ConfigDialogItems, 50},
};

// sizeof gives the byte counts because both names are still arrays here; through a pointer it
// would give the pointer's size.
const IconImage Icon100Images[] = {
    {32, Icon100Png32, sizeof(Icon100Png32)},
    {64, Icon100Png64, sizeof(Icon100Png64)},
};

// The 2 is the number of entries in Icon100Images and is kept in step by hand, as no assertion
// covers it. The id is the one the dialog's icon item refers to, so both must name the same
// resource.
const IconResource Icons[] = {
    {IDI_PROGRAM_ICON, Icon100Images, 2},
};

const StringResource Strings[] = {
    {IDS_DESCRIPTION, "Zorvane"},
};

}  // namespace

// A const at namespace scope is local to its file unless declared extern, so the keyword lets
// other files link to this table. The tables above have no outside linkage and are reached through
// these pointers. Each number is the entry count of the table before it: a second dialog left out
// of the count would not be printed by dialog_template_rc.
extern const ModuleResources ProgramResources = {Dialogs, 1, Icons, 1, Strings, 1};
