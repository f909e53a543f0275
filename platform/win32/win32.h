// The Windows-style interface that everything above platform/ is written
// against: handle and record types, message and style numbers with their
// documented values, and the USER/GDI/WGL/kernel operations the saver calls.
// On Windows they are the platform's own, from its headers; elsewhere the
// stand-in below declares them, only what the program uses. The X11/GLX back
// end in platform/x11 implements most of the stand-in; the kernel services
// live in platform/win32, the resource lookups (LoadIconA, LoadStringA) in
// platform/module_resources, the profile functions in platform/profile,
// dialogs in platform/dialogs. After both come our own names, which
// platform/windows implements on Windows.
#pragma once

#include <cstddef>
#include <cstdint>

#ifdef _WIN32
// The platform's headers, without the parts the program does not use and
// without the min and max macros; the ANSI names (no UNICODE).
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#undef UNICODE
#include <windows.h>
// The trackbar's messages, the file-open dialog, the input context handle.
#include <commctrl.h>
#include <commdlg.h>
#include <imm.h>

// Our own: the profile functions with a bare file name placed in the user's
// application-data folder (%APPDATA%\Zorvane\) instead of the Windows
// folder, which a standard user cannot write (platform/windows/user_profile).
// The program calls them by the platform's names.
DWORD GetUserProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, DWORD size, LPCSTR fileName);
BOOL WriteUserProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
#define GetPrivateProfileStringA GetUserProfileStringA
#define WritePrivateProfileStringA WriteUserProfileStringA
#else

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = unsigned int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using INT_PTR = std::intptr_t;
using LONG_PTR = std::intptr_t;
using ATOM = WORD;
using COLORREF = DWORD;
using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef WINAPI
#define WINAPI
#endif

// Handles are opaque pointers. A window handle's value is a number the
// window system gives out (HwndFromId, below, says how it meets X's ids).
// The macro's argument is a name, not an expression: it takes no parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define ZORVANE_DECLARE_HANDLE(name) \
  struct name##__;                   \
  using name = name##__*
// NOLINTEND(bugprone-macro-parentheses)
ZORVANE_DECLARE_HANDLE(HWND);
ZORVANE_DECLARE_HANDLE(HINSTANCE);
ZORVANE_DECLARE_HANDLE(HDC);
ZORVANE_DECLARE_HANDLE(HGLRC);
ZORVANE_DECLARE_HANDLE(HICON);
ZORVANE_DECLARE_HANDLE(HCURSOR);
ZORVANE_DECLARE_HANDLE(HBRUSH);
ZORVANE_DECLARE_HANDLE(HMENU);
ZORVANE_DECLARE_HANDLE(HKEY);
ZORVANE_DECLARE_HANDLE(HIMC);
ZORVANE_DECLARE_HANDLE(HPALETTE);
ZORVANE_DECLARE_HANDLE(HBITMAP);
ZORVANE_DECLARE_HANDLE(HMONITOR);
#undef ZORVANE_DECLARE_HANDLE
using HMODULE = HINSTANCE;
using HANDLE = void*;
using HGDIOBJ = void*;
using FARPROC = void (*)();

#define LOWORD(l) (static_cast<WORD>(static_cast<std::uintptr_t>(l) & 0xFFFF))
#define HIWORD(l) (static_cast<WORD>((static_cast<std::uintptr_t>(l) >> 16) & 0xFFFF))
#define MAKEWPARAM(lo, hi) \
  (static_cast<WPARAM>((static_cast<DWORD>(lo) & 0xFFFF) | ((static_cast<DWORD>(hi) & 0xFFFF) << 16)))
#define MAKELPARAM(lo, hi) \
  (static_cast<LPARAM>((static_cast<DWORD>(lo) & 0xFFFF) | ((static_cast<DWORD>(hi) & 0xFFFF) << 16)))
#define MAKEINTRESOURCEA(i) (reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(static_cast<WORD>(i))))
#define IS_INTRESOURCE(p) ((reinterpret_cast<std::uintptr_t>(p) >> 16) == 0)
#define RGB(r, g, b) (static_cast<COLORREF>((BYTE)(r) | ((WORD)(BYTE)(g) << 8) | ((DWORD)(BYTE)(b) << 16)))

struct POINT {
  LONG x;
  LONG y;
};
struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
using LPRECT = RECT*;
using LPPOINT = POINT*;

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};
using LPMSG = MSG*;

using WNDPROC = LRESULT(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = INT_PTR(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void(CALLBACK*)(HWND, UINT, std::uintptr_t, DWORD);

struct WNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};

struct CREATESTRUCTA {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
};
using LPCREATESTRUCTA = CREATESTRUCTA*;
using LPCREATESTRUCT = CREATESTRUCTA*;

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};

// 40 bytes, as the platform lays it out.
struct PIXELFORMATDESCRIPTOR {
  WORD nSize;
  WORD nVersion;
  DWORD dwFlags;
  BYTE iPixelType;
  BYTE cColorBits;
  BYTE cRedBits;
  BYTE cRedShift;
  BYTE cGreenBits;
  BYTE cGreenShift;
  BYTE cBlueBits;
  BYTE cBlueShift;
  BYTE cAlphaBits;
  BYTE cAlphaShift;
  BYTE cAccumBits;
  BYTE cAccumRedBits;
  BYTE cAccumGreenBits;
  BYTE cAccumBlueBits;
  BYTE cAccumAlphaBits;
  BYTE cDepthBits;
  BYTE cStencilBits;
  BYTE cAuxBuffers;
  BYTE iLayerType;
  BYTE bReserved;
  DWORD dwLayerMask;
  DWORD dwVisibleMask;
  DWORD dwDamageMask;
};
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40);

// A display monitor's rectangle and work area in screen coordinates.
struct MONITORINFO {
  DWORD cbSize;
  RECT rcMonitor;
  RECT rcWork;
  DWORD dwFlags;
};
using LPMONITORINFO = MONITORINFO*;
static_assert(sizeof(MONITORINFO) == 40);
using MONITORENUMPROC = BOOL(CALLBACK*)(HMONITOR, HDC, LPRECT, LPARAM);

// 148 bytes, as the platform lays it out.
struct OSVERSIONINFOA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  char szCSDVersion[128];
};
static_assert(sizeof(OSVERSIONINFOA) == 148);

// Window messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_QUERYDRAGICON = 0x0037;
constexpr UINT WM_POWER = 0x0048;
constexpr UINT WM_HELP = 0x0053;
constexpr UINT WM_CONTEXTMENU = 0x007B;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_POWERBROADCAST = 0x0218;
constexpr UINT WM_QUERYNEWPALETTE = 0x030F;
constexpr UINT WM_PALETTECHANGED = 0x0311;
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

constexpr WPARAM PWR_CRITICALRESUME = 3;

// The kind of size change WM_SIZE reports (its lParam: LOWORD the new client
// width, HIWORD the height).
constexpr WPARAM SIZE_RESTORED = 0;

// Key-state and button flags of mouse messages.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

// System commands.
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_NEXTWINDOW = 0xF040;
constexpr WPARAM SC_PREVWINDOW = 0xF050;
constexpr WPARAM SC_SCREENSAVE = 0xF140;

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_OWNDC = 0x0020;

// Window styles.
constexpr DWORD WS_POPUP = 0x80000000u;
constexpr DWORD WS_CHILD = 0x40000000u;
constexpr DWORD WS_VISIBLE = 0x10000000u;
constexpr DWORD WS_DISABLED = 0x08000000u;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000u;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000u;
constexpr DWORD WS_CAPTION = 0x00C00000u;
constexpr DWORD WS_BORDER = 0x00800000u;
constexpr DWORD WS_SYSMENU = 0x00080000u;
constexpr DWORD WS_GROUP = 0x00020000u;
constexpr DWORD WS_TABSTOP = 0x00010000u;
constexpr DWORD WS_EX_TOPMOST = 0x00000008u;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080u;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200u;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000u;

// The platform's path size, its NUL included: a path has at most 259 bytes.
constexpr int MAX_PATH = 260;

constexpr int GWL_HINSTANCE = -6;
constexpr int GWLP_HINSTANCE = -6;
constexpr int SW_SHOWNORMAL = 1;

// Monitor flags.
constexpr DWORD MONITORINFOF_PRIMARY = 0x00000001;

// Stock objects.
constexpr int BLACK_BRUSH = 4;

// Region kinds that GetClipBox reports.
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;

// PeekMessage flags.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

// Pixel formats.
constexpr DWORD PFD_DOUBLEBUFFER = 0x00000001;
constexpr DWORD PFD_DRAW_TO_WINDOW = 0x00000004;
constexpr DWORD PFD_SUPPORT_OPENGL = 0x00000020;
constexpr BYTE PFD_TYPE_RGBA = 0;
constexpr BYTE PFD_MAIN_PLANE = 0;

// Version query.
constexpr DWORD VER_PLATFORM_WIN32s = 0;
constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

// System parameters.
constexpr UINT SPI_SCREENSAVERRUNNING = 97;

// Registry.
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u)))
constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_MORE_DATA = 234;
constexpr DWORD REG_DWORD = 4;

// Window classes and windows.
ATOM RegisterClassA(const WNDCLASSA* wc);
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
BOOL DestroyWindow(HWND window);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL GetClientRect(HWND window, LPRECT rect);
BOOL ClientToScreen(HWND window, LPPOINT point);
HWND GetParent(HWND window);
BOOL IsWindow(HWND window);
HWND FindWindowA(LPCSTR className, LPCSTR windowName);
BOOL SetForegroundWindow(HWND window);
HWND GetForegroundWindow();
LONG GetWindowLongA(HWND window, int index);
LONG_PTR GetWindowLongPtrA(HWND window, int index);
BOOL SetWindowTextA(HWND window, LPCSTR text);
int GetWindowTextA(HWND window, LPSTR buffer, int maxCount);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
HWND GetDlgItem(HWND dialog, int id);
HICON LoadIconA(HINSTANCE instance, LPCSTR name);  // platform/module_resources
HGDIOBJ GetStockObject(int object);

// Message loop.
BOOL GetMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax);
BOOL PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
UINT RegisterWindowMessageA(LPCSTR name);

// Timers.
std::uintptr_t SetTimer(HWND window, std::uintptr_t id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND window, std::uintptr_t id);

// Painting and device contexts.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
HDC GetDC(HWND window);  // null window: a context on the whole screen
int ReleaseDC(HWND window, HDC dc);
int GetClipBox(HDC dc, LPRECT rect);
HWND WindowFromDC(HDC dc);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
UINT RealizePalette(HDC dc);

// Display monitors (platform/window_system/monitors.cpp). On X they are the server's
// RandR monitors, else its Xinerama heads, else one monitor the size of the
// screen; exactly one of them is primary. A monitor handle stands for the
// monitor as the last enumeration found it. Only a null device context is
// enumerated.
BOOL EnumDisplayMonitors(HDC dc, const RECT* clip, MONITORENUMPROC proc, LPARAM data);
BOOL GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info);

// Cursor.
HCURSOR SetCursor(HCURSOR cursor);
BOOL GetCursorPos(LPPOINT point);

// Time.
DWORD GetTickCount();
void Sleep(DWORD ms);

// Version, registry, system state.
BOOL GetVersionExA(OSVERSIONINFOA* info);
LONG RegOpenKeyA(HKEY key, LPCSTR subKey, HKEY* result);
LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);
LONG RegCloseKey(HKEY key);
BOOL SystemParametersInfoA(UINT action, UINT uiParam, LPVOID pvParam, UINT winIni);

// Run-time modules.
HMODULE LoadLibraryA(LPCSTR name);
HMODULE GetModuleHandleA(LPCSTR name);  // null name: the program itself
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);

// Process.
LPSTR GetCommandLineA();
LPSTR CharNextA(LPCSTR text);
[[noreturn]] void ExitProcess(UINT exitCode);

// WGL on GLX.
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor);
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* descriptor);
HGLRC wglCreateContext(HDC dc);
BOOL wglMakeCurrent(HDC dc, HGLRC context);
HDC wglGetCurrentDC();
BOOL SwapBuffers(HDC dc);

// Profile (INI) functions (platform/profile). The bare file name is placed in
// the per-user configuration directory.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, DWORD size,
                               LPCSTR fileName);
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

// Dialogs (platform/dialogs).
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM initParam);
// The template is one of the records the program's resources are written in
// (platform/module_resources/resource_table.h), which stand in for the
// platform's packed template. -1 when no dialog can be made (no template, no
// display).
struct DialogTemplate;
INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND owner, DLGPROC proc,
                                LPARAM initParam);
BOOL EndDialog(HWND dialog, INT_PTR result);
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags);
BOOL DeleteObject(HGDIOBJ object);
// Copies string resource id into buffer (at most maxCount - 1 characters and
// a NUL); the number of characters copied, 0 when there is no such string
// (platform/module_resources).
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int maxCount);

constexpr UINT MB_OK = 0x00000000;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT LR_LOADFROMFILE = 0x00000010;
constexpr UINT LR_CREATEDIBSECTION = 0x00002000;

// Buttons, check boxes, edits, sliders.
constexpr WORD BN_CLICKED = 0;
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr WPARAM BST_UNCHECKED = 0;
constexpr WPARAM BST_CHECKED = 1;
constexpr UINT TBM_GETPOS = WM_USER;
constexpr UINT TBM_GETRANGEMIN = WM_USER + 1;
constexpr UINT TBM_GETRANGEMAX = WM_USER + 2;
constexpr UINT TBM_SETPOS = WM_USER + 5;
constexpr UINT TBM_SETRANGE = WM_USER + 6;
constexpr UINT TBM_SETRANGEMIN = WM_USER + 7;
constexpr UINT TBM_SETRANGEMAX = WM_USER + 8;

// Dialog styles (the low byte of a dialog's style value).
constexpr DWORD DS_SETFONT = 0x00000040u;
constexpr DWORD DS_MODALFRAME = 0x00000080u;
constexpr DWORD WS_DLGFRAME = 0x00400000u;
// Button styles.
constexpr DWORD BS_PUSHBUTTON = 0x0;
constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
constexpr DWORD BS_AUTOCHECKBOX = 0x3;
constexpr DWORD BS_GROUPBOX = 0x7;
constexpr DWORD BS_TYPEMASK = 0xF;
// Static styles.
constexpr DWORD SS_LEFT = 0x0;
constexpr DWORD SS_ICON = 0x3;
constexpr DWORD SS_TYPEMASK = 0x1F;
constexpr DWORD SS_SUNKEN = 0x1000;
// Edit styles.
constexpr DWORD ES_AUTOHSCROLL = 0x80;
// Trackbar styles.
constexpr DWORD TBS_VERT = 0x2;
constexpr DWORD TBS_BOTH = 0x8;
constexpr DWORD TBS_NOTICKS = 0x10;

// The file-open dialog (platform/dialogs, on FLTK's file chooser).
constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

// What the file-open dialog is given and what it answers; the fields the
// program uses, in the platform's order.
struct OPENFILENAMEA {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCSTR lpstrFilter;  // pairs of description and patterns, each ended by NUL, the list by a second NUL
  LPSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;  // 1-based; 0 takes the first
  LPSTR lpstrFile;     // in: the initial file name; out: the chosen file's full path
  DWORD nMaxFile;
  LPSTR lpstrFileTitle;  // out: the chosen file's name without its folder
  DWORD nMaxFileTitle;
  LPCSTR lpstrInitialDir;  // null: the current folder
  LPCSTR lpstrTitle;       // null: "Open"
  DWORD Flags;
  WORD nFileOffset;     // out: where the name starts in lpstrFile
  WORD nFileExtension;  // out: where its extension starts (after the dot), or 0
  LPCSTR lpstrDefExt;   // appended, after a dot, to a name given without extension
};

// Shows the file-open dialog, modal. TRUE when the user chose a file and its
// full path fits lpstrFile; FALSE when cancelled, when it does not fit or when
// no dialog can be shown.
BOOL GetOpenFileNameA(OPENFILENAMEA* request);
#endif  // _WIN32

// Converts between a window handle and the number of the window it stands
// for, as the display numbers its windows and as a window's number is given
// on the command line (/p N). On Windows a handle is that number. On X the
// number is the X window id (what `xwininfo -int` prints) and the handle is
// the window system's own (platform/README.md, "Handles and messages"):
// HwndFromId gives the window its handle on first sight, the same one from
// then on, and null for 0; IdFromHwnd gives 0 for a handle that stands for
// no window of the display (a dialog control's).
#ifdef _WIN32
inline HWND HwndFromId(std::uint32_t id) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(id)); }
inline std::uint32_t IdFromHwnd(HWND h) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(h)); }
#else
HWND HwndFromId(std::uint32_t nativeId);
std::uint32_t IdFromHwnd(HWND window);
#endif

// Our own: after each SwapBuffers on the window, its timers are held until
// the given number of microseconds has passed since that swap, on top of any
// hold of the display's own pacing (the later of the two counts); 0 asks for
// no hold after later swaps. So frames that a timer asks for follow each
// other no faster. FALSE for a window that is not ours, and on Windows,
// whose own SwapBuffers holds no timers.
BOOL SetFrameInterval(HWND window, DWORD microseconds);

// Our own: fills the rectangle with one colour (the black fill of an erase).
BOOL FillSolidRectDC(HDC dc, const RECT* rect, COLORREF colour);

// Our own: SIGTERM, SIGINT and SIGHUP end the program the way a close does
// (every top-level window is sent WM_CLOSE; with none the program exits with
// 0). Call it once, first thing in the start-up; a signal that arrives later
// is kept until a loop reads it. FALSE when it cannot be set up. Windows has
// no such signals for a window-subsystem program: there it does nothing.
int InstallTerminationSignals();

// Our own: from this call on, a program that a termination signal ended
// (the windows closed, the settings stored, the static objects destroyed)
// ends by that same signal instead of with its exit code, as screen-saver
// managers expect of the programs they stop: XScreenSaver reports a hack
// that exits by itself, even with 0, as ended abnormally. On Windows it does
// nothing.
void EndByTerminationSignal();

// Our own batch of writes to one profile file, so that a store of many keys
// replaces the file once. While a batch of `fileName` is open,
// WritePrivateProfileStringA checks its arguments and records the write
// (TRUE when they are usable), and GetPrivateProfileStringA in this process
// reads what was recorded. EndProfileWriteBatch then, under the directory's
// lock, applies the writes in order to the file as it is at that moment,
// exactly as single writes would have, and replaces it once, or not at all
// when nothing changed; FALSE when that fails (nothing has changed then) or
// no batch was open. Batches nest: the outermost end writes. On Windows the
// platform's functions write each key as it comes, and the begin and end of a
// batch just succeed.
BOOL BeginProfileWriteBatch(LPCSTR fileName);
BOOL EndProfileWriteBatch(LPCSTR fileName);
