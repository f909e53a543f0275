// FLTK 1.3 reads its options (visible focus, tooltips, ...) on first use
// from $HOME/.fltk/fltk.org/fltk.prefs and /etc/fltk/fltk.org/fltk.prefs,
// and writes both files back, making them where they are missing (the
// system's one too, when run by root); its file chooser keeps favourites
// and its check boxes in $HOME/.fltk/fltk.org/filechooser.prefs. The
// program writes nothing outside its settings file's folder, and that
// version of FLTK has no switch for either: its option setter reads the
// files first, and both places are private members. So the dialogs set
// those members before FLTK looks at them, reaching them through the one
// door C++ leaves open to private names, the template arguments of an
// explicit instantiation (checked against FLTK's header by the compiler).
#include "platform/dialogs/fltk_preferences.h"

#include <FL/Fl.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_Preferences.H>

namespace {

// AddressOf(Tag{}) is the address of the private static member that the
// explicit instantiation below names for Tag.
template <typename Tag, typename Tag::Type Address>
struct PrivateMember {
  friend typename Tag::Type AddressOf(Tag) { return Address; }
};

struct OptionsTag {
  using Type = unsigned char (*)[Fl::OPTION_LAST];
  friend Type AddressOf(OptionsTag);
};
struct OptionsReadTag {
  using Type = unsigned char*;
  friend Type AddressOf(OptionsReadTag);
};
struct ChooserPreferencesTag {
  using Type = Fl_Preferences**;
  friend Type AddressOf(ChooserPreferencesTag);
};
template struct PrivateMember<OptionsTag, &Fl::options_>;
template struct PrivateMember<OptionsReadTag, &Fl::options_read_>;
template struct PrivateMember<ChooserPreferencesTag, &Fl_File_Chooser::prefs_>;

}  // namespace

void KeepFltkPreferencesOutOfFiles() {
  static bool kept = false;
  if (kept) return;
  kept = true;
  unsigned char* options = *AddressOf(OptionsTag{});
  unsigned char& optionsRead = *AddressOf(OptionsReadTag{});
  if (optionsRead == 0) {
    // The defaults Fl.H documents for each option.
    options[Fl::OPTION_ARROW_FOCUS] = 0;
    options[Fl::OPTION_VISIBLE_FOCUS] = 1;
    options[Fl::OPTION_DND_TEXT] = 1;
    options[Fl::OPTION_SHOW_TOOLTIPS] = 1;
    options[Fl::OPTION_FNFC_USES_GTK] = 1;
    optionsRead = 1;
  }
  Fl_Preferences*& chooserPreferences = *AddressOf(ChooserPreferencesTag{});
  if (chooserPreferences == nullptr) {
    // A store under /dev/null, a file, below which nothing can be made, even
    // by root: it starts empty and its writes fail quietly.
    static Fl_Preferences nowhere("/dev/null", "fltk.org", "filechooser");
    chooserPreferences = &nowhere;
  }
}
