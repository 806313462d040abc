// Where no window can exist, nothing ever asks for the dialog; this keeps the bridge whole.

#include "window/save_dialog.h"

#include <cstdlib>

namespace vaelmoor {

SaveDialogChoice saveFileDialog(void* /*owner*/, std::string_view /*suggestedName*/) {
  return {.error = "This system has no Save As dialog"};
}

std::filesystem::path downloadsDir() {
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home ? home : "") / "Downloads";
}

}  // namespace vaelmoor
