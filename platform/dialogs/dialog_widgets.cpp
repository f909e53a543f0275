// Widgets for group boxes, check boxes, push buttons, edits, sliders, labels
// and icons, drawn in the dialog's font.
#include "platform/dialogs/dialog_widgets.h"

#include "platform/dialogs/dialog_messages.h"
#include "platform/module_resources/icon_pixels.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Slider.H>
#include <FL/fl_draw.H>

#include <algorithm>

namespace {

// Runs the dialog manager's click notification for the control in user data.
void ClickCallback(Fl_Widget*, void* data) { NotifyClicked(*static_cast<DialogControl*>(data)); }

// A frame around related controls with its caption set into the top edge.
class GroupBoxWidget : public Fl_Widget {
 public:
  GroupBoxWidget(int x, int y, int w, int h, const DialogControl& control, int indent)
      : Fl_Widget(x, y, w, h), m_Control(control), m_Indent(indent) {}

  void draw() override {
    fl_font(labelfont(), labelsize());
    const int textHeight = fl_height();
    const int top = y() + textHeight / 2;
    draw_box(FL_ENGRAVED_FRAME, x(), top, w(), h() - (top - y()), color());
    const std::string& text = m_Control.Text;
    if (text.empty()) return;
    const int textWidth = static_cast<int>(fl_width(text.c_str()) + 0.5);
    const int pad = labelsize() / 4 + 1;
    fl_color(color());
    fl_rectf(x() + m_Indent - pad, y(), textWidth + 2 * pad, textHeight);
    fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
    fl_draw(text.c_str(), x() + m_Indent, y(), textWidth, textHeight, FL_ALIGN_LEFT | FL_ALIGN_INSIDE, nullptr, 0);
  }

 private:
  const DialogControl& m_Control;
  int m_Indent;
};

// Left-aligned static text, wrapped at word boundaries like the platform's.
class LabelWidget : public Fl_Widget {
 public:
  LabelWidget(int x, int y, int w, int h, const DialogControl& control) : Fl_Widget(x, y, w, h), m_Control(control) {}

  void draw() override {
    fl_font(labelfont(), labelsize());
    fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
    fl_draw(m_Control.Text.c_str(), x(), y(), w(), h(), FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP, nullptr,
            0);
  }

 private:
  const DialogControl& m_Control;
};

// Space works a focused button as the platform's buttons do: pressed while
// the key is down, clicked when it comes up (a check box then toggles).
// NOTE: FLTK's own buttons act on the key going down; when that ends the
// dialog, the release goes astray and FLTK loses the next dialog's space.
template <class Button>
class SpaceReleaseButton : public Button {
 public:
  SpaceReleaseButton(int x, int y, int w, int h, bool toggles) : Button(x, y, w, h), m_Toggles(toggles) {}

  int handle(int event) override {
    const bool space = Fl::event_key() == ' ' && (Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META)) == 0;
    if (event == FL_KEYBOARD && space && Fl::focus() == this) {
      m_SpaceDown = true;
      if (!m_Toggles) Button::value(1);
      return 1;
    }
    if (event == FL_KEYUP && space && m_SpaceDown) {
      m_SpaceDown = false;
      Button::value(m_Toggles ? !Button::value() : 0);
      Button::do_callback();
      return 1;
    }
    if (event == FL_UNFOCUS && m_SpaceDown) {
      m_SpaceDown = false;
      if (!m_Toggles) Button::value(0);
    }
    return Button::handle(event);
  }

 private:
  bool m_Toggles;
  bool m_SpaceDown = false;
};

// A push button; the default one carries a dark outer frame.
class PushButtonWidget : public SpaceReleaseButton<Fl_Button> {
 public:
  PushButtonWidget(int x, int y, int w, int h, bool isDefault)
      : SpaceReleaseButton<Fl_Button>(x, y, w, h, false), m_IsDefault(isDefault) {}

  void draw() override {
    Fl_Button::draw();
    if (m_IsDefault) {
      fl_color(active_r() ? FL_FOREGROUND_COLOR : fl_inactive(FL_FOREGROUND_COLOR));
      fl_rect(x(), y(), w(), h());
    }
  }

 private:
  bool m_IsDefault;
};

using CheckBoxWidget = SpaceReleaseButton<Fl_Check_Button>;

// An icon resource shown at the screen's icon size in a sunken frame.
class IconWidget : public Fl_Widget {
 public:
  IconWidget(int x, int y, int w, int h, Fl_Boxtype frame, std::vector<std::uint8_t> rgba, int side)
      : Fl_Widget(x, y, w, h), m_Pixels(std::move(rgba)), m_Side(side) {
    box(frame);
    if (!m_Pixels.empty()) m_Image = std::make_unique<Fl_RGB_Image>(m_Pixels.data(), side, side, 4);
  }

  void draw() override {
    draw_box();
    if (m_Image) {
      m_Image->draw(x() + (w() - m_Side) / 2, y() + (h() - m_Side) / 2);
    }
  }

 private:
  std::vector<std::uint8_t> m_Pixels;  // the image's pixels; Fl_RGB_Image only points at them
  int m_Side;
  std::unique_ptr<Fl_RGB_Image> m_Image;
};

}  // namespace

double CaptionFittingBaseX(const DialogTemplate& dialogTemplate, const DialogFont& font) {
  double baseX = font.Base.X;
  fl_font(FL_HELVETICA, font.PixelSize);
  for (int i = 0; i < dialogTemplate.ItemCount; ++i) {
    const DialogItemTemplate& item = dialogTemplate.Items[i];
    if (item.Text == nullptr || *item.Text == '\0' || item.Width <= 0) continue;
    // Room a control needs beside its caption, in pixels.
    double beside = 0;
    switch (ControlKindOf(item)) {
      case ControlKind::Label:
        break;
      case ControlKind::CheckBox:
        beside = font.PixelSize + 6;  // the box and the gaps around it
        break;
      case ControlKind::GroupBox:
        beside = 2 * font.Base.X + 2;  // the indent on both sides
        break;
      default:
        continue;
    }
    const double needed = fl_width(item.Text) + beside;
    baseX = std::max(baseX, 4.0 * needed / item.Width);
  }
  return baseX;
}

DialogWindow::DialogWindow(int x, int y, int width, int height, DialogRecord& dialog)
    : Fl_Double_Window(x, y, width, height), m_Dialog(dialog) {}

int DialogWindow::handle(int event) {
  // Enter and Escape act when the key comes up, like the buttons' space.
  const int key = Fl::event_key();
  const bool modifiers = (Fl::event_state() & (FL_CTRL | FL_ALT | FL_META)) != 0;
  const bool enter = (key == FL_Enter || key == FL_KP_Enter) && !modifiers;
  const bool escape = key == FL_Escape && !modifiers;
  switch (m_Keys.Take(event, key, enter || escape)) {
    case KeyReleaseAction::Held:
      return 1;
    case KeyReleaseAction::Released:
      if (enter) {
        PressEnter(m_Dialog);
      } else {
        PressEscape(m_Dialog);
      }
      return 1;
    case KeyReleaseAction::NotTaken:
      break;
  }
  return Fl_Double_Window::handle(event);
}

void CreateControlWidget(DialogControl& control, const DialogItemTemplate& item, const DialogRecord& dialog) {
  const DialogBaseUnits base = dialog.Font.Base;
  const int x = DialogUnitsToPixelsX(item.X, base);
  const int y = DialogUnitsToPixelsY(item.Y, base);
  const int w = DialogUnitsToPixelsX(item.Width, base);
  const int h = DialogUnitsToPixelsY(item.Height, base);
  const int size = dialog.Font.PixelSize;

  Fl_Widget* widget = nullptr;
  switch (control.Kind) {
    case ControlKind::GroupBox:
      widget = new GroupBoxWidget(x, y, w, h, control, static_cast<int>(base.X));
      break;
    case ControlKind::CheckBox: {
      auto* check = new CheckBoxWidget(x, y, w, h, true);
      check->copy_label(FltkLabelText(control.Text).c_str());
      check->callback(ClickCallback, &control);
      widget = check;
      break;
    }
    case ControlKind::PushButton: {
      auto* button = new PushButtonWidget(x, y, w, h, control.IsDefault);
      button->copy_label(FltkLabelText(control.Text).c_str());
      button->callback(ClickCallback, &control);
      widget = button;
      break;
    }
    case ControlKind::Edit: {
      auto* input = new Fl_Input(x, y, w, h);
      input->textfont(FL_HELVETICA);
      input->textsize(size);
      input->value(control.Text.c_str());
      widget = input;
      break;
    }
    case ControlKind::Slider: {
      auto* slider = new Fl_Slider(x, y, w, h);
      slider->type((item.Style & TBS_VERT) != 0 ? FL_VERT_NICE_SLIDER : FL_HOR_NICE_SLIDER);
      slider->box(FL_FLAT_BOX);
      slider->bounds(control.RangeMin, control.RangeMax);
      slider->step(1);
      slider->value(control.RangeMin);
      widget = slider;
      break;
    }
    case ControlKind::Label:
      widget = new LabelWidget(x, y, w, h, control);
      break;
    case ControlKind::Icon: {
      // The platform sizes an icon control to the icon: 32 pixels at the base
      // resolution, plus its frame.
      const int side = MulDivRounded(32, DialogDotsPerInch(), BaseDotsPerInch);
      const bool sunken = (item.Style & SS_SUNKEN) != 0;
      const int frame = sunken ? 1 : 0;
      std::vector<std::uint8_t> rgba;
      if (item.Text == nullptr) LoadIconRgba(MAKEINTRESOURCEA(item.TextResource), side, rgba);
      widget = new IconWidget(x, y, side + 2 * frame, side + 2 * frame, sunken ? FL_THIN_DOWN_FRAME : FL_NO_BOX,
                              std::move(rgba), side);
      break;
    }
    case ControlKind::Other:
      widget = new LabelWidget(x, y, w, h, control);
      break;
  }
  widget->labelfont(FL_HELVETICA);
  widget->labelsize(size);
  if ((item.Style & WS_DISABLED) != 0) widget->deactivate();
  if ((item.Style & WS_VISIBLE) == 0) widget->hide();
  control.Widget = widget;
}
