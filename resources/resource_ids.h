// The numbers of the program's resources: the configuration dialog's
// template and its controls, the icon and the name in the string table. The
// resource script includes this header too (windres runs the C
// preprocessor), so it holds #define lines alone, in the class library's
// style.
#pragma once

// The configuration dialog's template.
#define IDD_CONFIG_DIALOG 2003
// The saver's icon: its windows', the dialog's and zorvane-hack's window's.
#define IDI_PROGRAM_ICON 100
// The name the display settings list.
#define IDS_DESCRIPTION 1

// The configuration dialog's controls (OK and Cancel are IDOK and IDCANCEL).
#define IDC_ROTATION_SPEED 1001
#define IDC_ANIMATE_ROTATION 1002
#define IDC_ANIMATE_DELTA_ANGLE 1003
#define IDC_ROTATION 1004
#define IDC_DELTA_ANGLE 1005
#define IDC_DELTA_ANGLE_SPEED 1006
#define IDC_ANIMATE_COLOR 1007
#define IDC_CHROMA_DEPTH 1008
#define IDC_COLOR_SPEED 1009
#define IDC_ANIMATE_PARTICLE 1010
#define IDC_PARTICLE_SPEED 1011
#define IDC_ANIMATE_CAMERA_ANGLE 1012
#define IDC_CAMERA_ANGLE 1013
#define IDC_CAMERA_ANGLE_SPEED 1014
#define IDC_USE_LIGHTING 1015
#define IDC_MIN_SIZE 1016
#define IDC_MAX_SIZE 1017
#define IDC_NUM_PARTICLES 1018
#define IDC_TEXTURE 1020
#define IDC_BROWSE_TEXTURE 1021
#define IDC_ALPHA_TEXTURE 1022
#define IDC_BROWSE_ALPHA_TEXTURE 1023
