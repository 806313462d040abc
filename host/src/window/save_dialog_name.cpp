#include "window/save_dialog.h"

namespace vaelmoor {

std::string dialogName(std::string_view suggestedName) {
  std::string name(suggestedName);
  for (auto& c : name) {
    // Bytes below 0x20 are control characters in UTF-8 too; multi-byte characters stay.
    if (static_cast<unsigned char>(c) < 0x20 ||
        std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos) {
      c = '_';
    }
  }
  return name.empty() ? "Vaelmoor_Character_Sheet.pdf" : name;
}

}  // namespace vaelmoor
