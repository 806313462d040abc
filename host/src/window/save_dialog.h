#pragma once
// The system's Save As dialog for a PDF the page hands over: comdlg32's on Windows, a GTK
// file chooser beside the WebKitGTK window.

#include <filesystem>
#include <string>
#include <string_view>

namespace vaelmoor {

struct SaveDialogChoice {
  std::filesystem::path path;  // the file the user chose, when `chosen`
  bool chosen = false;         // false and no error: the user cancelled
  std::string error;           // the dialog could not be shown
};

// Shows the dialog, modal to `owner` (a window handle, may be null), starting in the
// Downloads folder with `suggestedName` (UTF-8) filled in. The dialog itself asks before
// replacing a file.
SaveDialogChoice saveFileDialog(void* owner, std::string_view suggestedName);

// The name the dialog starts with, in UTF-8: the characters Windows forbids in file names
// (and control characters) become "_"; an empty name becomes the default sheet name. The
// same on every system, so a sheet gets the same name wherever it is saved.
std::string dialogName(std::string_view suggestedName);

// The same name for comdlg32: the characters Windows forbids in file names become "_";
// an empty name becomes the default sheet name. UTF-16 with room for its terminating zero in
// a buffer of `bufferUnits`.
std::wstring dialogFileName(std::string_view suggestedName, std::size_t bufferUnits);

// The user's Downloads folder; "%USERPROFILE%\Downloads" when the system does not say.
std::filesystem::path downloadsDir();

}  // namespace vaelmoor
