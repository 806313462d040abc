#pragma once
// The page's way to save a PDF where the player chooses: the bound function
// vaelmoorSavePdf(requestId, suggestedName, base64Pdf), answered later by
// window.__vaelmoorSaveDone(requestId, result).

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "window/browser_window.h"
#include "window/save_dialog.h"

namespace vaelmoor {

using SaveDialog = std::function<SaveDialogChoice(void* owner, std::string_view suggestedName)>;

// Standard Base64 with padding; line breaks are skipped. Nothing on any other deviation.
std::optional<std::string> decodeBase64(std::string_view text);

// The script that hands the result to the page. Both parts are JSON, with < > & escaped,
// so no request id can end the string or the script early.
std::string completionScript(std::string_view requestId, const nlohmann::json& result);

// The bound function. Checks the arguments and the PDF data; on success queues the save job
// (dialog, write, completion script) on the window's UI thread and returns "". Otherwise the
// error text for the page's promise, and no callback follows.
std::string acceptSavePdf(BrowserWindow& window, const nlohmann::json& args,
                          SaveDialog dialog = saveFileDialog);

// The save job itself: shows the dialog, writes the file, reports the outcome to the page.
void runSaveJob(BrowserWindow& window, const SaveDialog& dialog, const std::string& requestId,
                const std::string& suggestedName, const std::string& pdf);

}  // namespace vaelmoor
