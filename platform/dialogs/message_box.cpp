// Message boxes: the text and an OK button in a small modal window, owned
// by (and centred on) the given window.
#include "platform/dialogs/dialog_display.h"
#include "platform/dialogs/dialog_registry.h"
#include "platform/dialogs/key_release.h"
#include "platform/win32/win32.h"
#include "platform/x11/native_window.h"
#include "platform/x11/x11_connection.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <string>

namespace {

// The caption a box shows when the caller gives none.
constexpr const char* DefaultCaption = "Error";

// The message text, drawn as given (no symbol or shortcut markup).
class MessageTextWidget : public Fl_Widget {
 public:
  MessageTextWidget(int x, int y, int w, int h, const std::string& text) : Fl_Widget(x, y, w, h), m_Text(text) {}

  void draw() override {
    fl_font(labelfont(), labelsize());
    fl_color(labelcolor());
    fl_draw(m_Text.c_str(), x(), y(), w(), h(), FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP, nullptr, 0);
  }

 private:
  const std::string& m_Text;
};

// The box's window: Enter, Escape and the close box all answer OK, the only
// button it has. The keys act when they come up, as in the dialogs, so that
// the release does not go astray to the window below.
class MessageWindow : public Fl_Double_Window {
 public:
  MessageWindow(int w, int h, bool& done) : Fl_Double_Window(w, h), m_Done(done) {}

  int handle(int event) override {
    const int key = Fl::event_key();
    const bool answers = key == FL_Enter || key == FL_KP_Enter || key == FL_Escape || key == ' ';
    switch (m_Keys.Take(event, key, answers)) {
      case KeyReleaseAction::Held:
        return 1;
      case KeyReleaseAction::Released:
        m_Done = true;
        return 1;
      case KeyReleaseAction::NotTaken:
        break;
    }
    return Fl_Double_Window::handle(event);
  }

 private:
  bool& m_Done;
  KeyReleaseAction m_Keys;
};

void SetDone(Fl_Widget*, void* done) { *static_cast<bool*>(done) = true; }

// The rectangle a box is centred on: its owner's, else the screen's.
void OwnerRectangle(HWND owner, int& x, int& y, int& w, int& h) {
  x = 0;
  y = 0;
  w = Fl::w();
  h = Fl::h();
  owner = ContainingWindow(owner);
  if (owner == nullptr) return;
  if (DialogRecord* dialog = FindDialog(owner); dialog != nullptr && dialog->Window) {
    x = dialog->Window->x();
    y = dialog->Window->y();
    w = dialog->Window->w();
    h = dialog->Window->h();
    return;
  }
  Window root = None, child = None;
  int rx = 0, ry = 0;
  unsigned int rw = 0, rh = 0, border = 0, depth = 0;
  X11TrapErrors();
  const bool ok = XGetGeometry(fl_display, XWindowOfHandle(owner), &root, &rx, &ry, &rw, &rh, &border, &depth) &&
                  XTranslateCoordinates(fl_display, XWindowOfHandle(owner), root, 0, 0, &rx, &ry, &child);
  if (X11ReleaseErrors() == Success && ok) {
    x = rx;
    y = ry;
    w = static_cast<int>(rw);
    h = static_cast<int>(rh);
  }
}

}  // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT) {
  if (!OpenDialogDisplay()) return 0;
  const std::string message = text != nullptr ? text : "";
  const std::string title = caption != nullptr ? caption : DefaultCaption;
  const DialogFont font = MeasureDialogFont(8);
  const DialogBaseUnits base = font.Base;

  // Text wrapped at about sixty average characters, margins of 10 dialog
  // units, the button 50 by 14 below it.
  fl_font(FL_HELVETICA, font.PixelSize);
  int textW = std::min(DialogUnitsToPixelsX(4 * 60, base), Fl::w() * 3 / 4);
  int textH = 0;
  fl_measure(message.c_str(), textW, textH, 0);
  const int margin = DialogUnitsToPixelsX(10, base);
  const int gap = DialogUnitsToPixelsY(7, base);
  const int buttonW = DialogUnitsToPixelsX(50, base);
  const int buttonH = DialogUnitsToPixelsY(14, base);
  const int width = std::max(textW, buttonW) + 2 * margin;
  const int height = margin + textH + gap + buttonH + gap;

  bool done = false;
  MessageWindow window(width, height, done);
  window.copy_label(title.c_str());
  window.set_modal();
  window.callback(SetDone, &done);
  auto* textWidget = new MessageTextWidget(margin, margin, width - 2 * margin, textH, message);
  textWidget->labelfont(FL_HELVETICA);
  textWidget->labelsize(font.PixelSize);
  auto* ok = new Fl_Button((width - buttonW) / 2, margin + textH + gap, buttonW, buttonH, "OK");
  ok->labelfont(FL_HELVETICA);
  ok->labelsize(font.PixelSize);
  ok->callback(SetDone, &done);
  ok->clear_visible_focus();  // its keys are the window's (see MessageWindow)
  window.end();

  int ox = 0, oy = 0, ow = 0, oh = 0;
  OwnerRectangle(owner, ox, oy, ow, oh);
  window.position(std::max(0, ox + (ow - width) / 2), std::max(0, oy + (oh - height) / 2));
  window.show();
  MarkTransientFor(fl_xid(&window), owner);
  while (!done && window.shown() && !EndRequested()) Fl::wait();
  window.hide();
  Fl::flush();
  return IDOK;
}
