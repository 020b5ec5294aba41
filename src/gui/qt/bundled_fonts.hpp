#pragma once
// Fonts shipped beside the program (a "fonts" folder next to the executable, as in the Windows
// zip): made known to Qt before anything is drawn, so the statement embeds DejaVu Sans and the
// receipt preview uses DejaVu Sans Mono on a machine that lacks them; DejaVu Sans, when shipped,
// becomes the interface font. Where there is no such folder (a Linux install, whose fontconfig
// has the fonts) nothing changes.
namespace veltora::gui::qt {

// Once per process, after the Qt application exists.
void register_bundled_fonts();

}  // namespace veltora::gui::qt
