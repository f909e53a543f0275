// Scaling FLTK's own windows to the screen's resolution (widget_scale.h; the layer's notes: platform/README.md).
#include "platform/dialogs/widget_scale.h"

#include <FL/Fl_Browser_.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input_.H>
#include <FL/Fl_Menu_.H>
#include <FL/Fl_Widget.H>

#include <cmath>
#include <vector>

namespace {

struct Placed {
  Fl_Widget* Widget;
  int X, Y, W, H;
};

// The widgets under `group`, each before its own children, with the places
// they have now (FLTK's widget places are relative to their window).
void Collect(Fl_Group& group, std::vector<Placed>& widgets) {
  for (int i = 0; i < group.children(); ++i) {
    Fl_Widget* child = group.child(i);
    widgets.push_back({child, child->x(), child->y(), child->w(), child->h()});
    if (Fl_Group* inner = child->as_group()) Collect(*inner, widgets);
  }
}

int Scaled(int value, double factor) { return static_cast<int>(std::lround(value * factor)); }

void ScaleFonts(Fl_Widget& widget, double factor) {
  widget.labelsize(Scaled(widget.labelsize(), factor));
  if (auto* input = dynamic_cast<Fl_Input_*>(&widget)) input->textsize(Scaled(input->textsize(), factor));
  if (auto* browser = dynamic_cast<Fl_Browser_*>(&widget)) browser->textsize(Scaled(browser->textsize(), factor));
  if (auto* menu = dynamic_cast<Fl_Menu_*>(&widget)) menu->textsize(Scaled(menu->textsize(), factor));
}

}  // namespace

void ScaleWindowLayout(Fl_Window& window, double factor) {
  if (factor == 1.0) return;
  std::vector<Placed> widgets;
  Collect(window, widgets);
  window.size(Scaled(window.w(), factor), Scaled(window.h(), factor));
  ScaleFonts(window, factor);
  // A group's resize moves its children by its own rules; each child is
  // placed after its group, so the last word is the scaled place.
  for (const Placed& placed : widgets) {
    placed.Widget->resize(Scaled(placed.X, factor), Scaled(placed.Y, factor), Scaled(placed.W, factor),
                          Scaled(placed.H, factor));
    ScaleFonts(*placed.Widget, factor);
  }
  window.init_sizes();
  for (const Placed& placed : widgets) {
    if (Fl_Group* group = placed.Widget->as_group()) group->init_sizes();
  }
}
