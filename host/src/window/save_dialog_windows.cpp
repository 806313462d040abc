// The Save As dialog through comdlg32's GetSaveFileNameW.

#include "window/save_dialog.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <commdlg.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/windows_text.h"

namespace vaelmoor {
namespace {

using platform::wide;

// Counted in UTF-16 units with the terminating zero, so a name or path can have at most 1023.
constexpr std::size_t kFileBufferUnits = 1024;
// OFN_NOCHANGEDIR keeps browsing in the dialog from moving the process's working folder, on which
// relative paths depend. OFN_OVERWRITEPROMPT is what asks before a file is replaced.
constexpr DWORD kDialogFlags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR |
                               OFN_OVERWRITEPROMPT;
static_assert(kDialogFlags == 0x8080A);
static_assert(sizeof(OPENFILENAMEW) == 152, "the 64-bit layout of OPENFILENAMEW");

// FOLDERID_Downloads, spelled out so that no uuid library is needed.
constexpr GUID kDownloadsFolder = {
    0x374DE290, 0x123F, 0x4565, {0x91, 0x64, 0x39, 0xC4, 0x92, 0x5E, 0x46, 0x7B}};

// Filter pairs, each part zero-terminated, the list ended by one more zero.
constexpr wchar_t kFilter[] = L"PDF files (*.pdf)\0*.pdf\0";

bool forbiddenInFileName(wchar_t c) {
  return c < 0x20 || std::wstring_view(L"<>:\"/\\|?*").find(c) != std::wstring_view::npos;
}

}  // namespace

std::wstring dialogFileName(std::string_view suggestedName, std::size_t bufferUnits) {
  std::wstring name = wide(suggestedName);
  for (auto& c : name) {
    if (forbiddenInFileName(c)) c = L'_';
  }
  if (name.empty()) name = L"Vaelmoor_Character_Sheet.pdf";
  // With 1024 units, a name of 1100 is cut to 1023. A bufferUnits of 0 means no limit.
  if (bufferUnits > 0 && name.size() > bufferUnits - 1) {
    std::size_t keep = bufferUnits - 1;
    // Never end on the first half of a surrogate pair.
    if (keep > 0 && name[keep - 1] >= 0xD800 && name[keep - 1] <= 0xDBFF) --keep;
    name.resize(keep);
  }
  return name;
}

std::filesystem::path downloadsDir() {
  PWSTR known = nullptr;
  std::filesystem::path dir;
  if (SUCCEEDED(SHGetKnownFolderPath(kDownloadsFolder, 0, nullptr, &known)) && known && *known) {
    dir = std::filesystem::path(known);
  }
  CoTaskMemFree(known);  // also after a failure, as the call may have allocated
  if (!dir.empty()) return dir;
  const wchar_t* profile = _wgetenv(L"USERPROFILE");
  return std::filesystem::path(profile ? profile : L"") / L"Downloads";
}

SaveDialogChoice saveFileDialog(void* owner, std::string_view suggestedName) {
  // The dialog reads the suggested name from this buffer and writes the chosen path back into it.
  // The zero fill terminates the copied name.
  std::vector<wchar_t> file(kFileBufferUnits, L'\0');
  const std::wstring name = dialogFileName(suggestedName, kFileBufferUnits);
  std::copy(name.begin(), name.end(), file.begin());
  // A named variable, because ofn keeps only the pointer and the text must live until the dialog
  // returns.
  const std::wstring initialDir = downloadsDir().wstring();

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = static_cast<HWND>(owner);
  ofn.lpstrFilter = kFilter;
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrInitialDir = initialDir.c_str();
  ofn.lpstrTitle = L"Save character sheet";
  // Added by the dialog to a name typed without an extension; given without the dot.
  ofn.lpstrDefExt = L"pdf";
  ofn.Flags = kDialogFlags;

  SaveDialogChoice choice;
  if (GetSaveFileNameW(&ofn)) {
    // Built from the pointer, so the path ends at the first zero and not at the buffer's full
    // length.
    choice.path = std::filesystem::path(std::wstring(file.data()));
    choice.chosen = true;
    return choice;
  }
  // GetSaveFileNameW returns zero for a cancel as well as for a failure. Code 0 means the user
  // cancelled, and the choice stays empty without an error.
  if (DWORD code = CommDlgExtendedError(); code != 0) {
    choice.error = "Windows Save As dialog failed (code " + std::to_string(code) + ")";
  }
  return choice;
}

}  // namespace vaelmoor
