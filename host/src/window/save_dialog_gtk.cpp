// The Save As dialog as a GTK file chooser, modal to the WebKitGTK window: it starts in
// Downloads with the suggested name, offers a PDF filter, asks before replacing a file and
// refuses folders that do not exist; a name without extension gets ".pdf".

#include "window/save_dialog.h"

#include "window/gtk_calls.h"

#include <cstdlib>
#include <system_error>

namespace vaelmoor {
namespace {

bool confirmReplace(const GtkCalls* G, GtkWindow* parent, const std::filesystem::path& path) {
  GtkWidget* ask = G->gtk_message_dialog_new(
      parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      GTK_MESSAGE_QUESTION, GTK_BUTTONS_YES_NO, "%s already exists.\nDo you want to replace it?",
      path.filename().c_str());
  G->g_object_ref(ask);
  const int response = G->gtk_dialog_run(GTK_DIALOG(ask));
  G->gtk_widget_destroy(ask);
  G->g_object_unref(ask);
  return response == GTK_RESPONSE_YES;
}

}  // namespace

std::filesystem::path downloadsDir() {
  const GtkCalls* G = gtkCalls();
  if (const char* dir = G ? G->g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD) : nullptr;
      dir && *dir) {
    return dir;
  }
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home ? home : "") / "Downloads";
}

SaveDialogChoice saveFileDialog(void* owner, std::string_view suggestedName) {
  // Only asked for while the window is open, so the library is loaded by then.
  const GtkCalls* G = gtkCalls();
  SaveDialogChoice choice;
  if (!G) {
    choice.error = "The Save As dialog could not be opened";
    return choice;
  }
  GtkWindow* parent = owner ? GTK_WINDOW(owner) : nullptr;
  GtkWidget* dialog = G->gtk_file_chooser_dialog_new(
      "Save character sheet", parent, GTK_FILE_CHOOSER_ACTION_SAVE, "_Cancel",
      GTK_RESPONSE_CANCEL, "_Save", GTK_RESPONSE_ACCEPT, nullptr);
  if (!dialog) {
    choice.error = "The Save As dialog could not be opened";
    return choice;
  }
  // Kept alive by our reference even when closing the main window destroys it.
  G->g_object_ref_sink(dialog);
  auto* chooser = GTK_FILE_CHOOSER(dialog);
  G->gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  G->gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);
  G->gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  G->gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  G->gtk_file_chooser_set_local_only(chooser, TRUE);
  GtkFileFilter* pdfs = G->gtk_file_filter_new();
  G->gtk_file_filter_set_name(pdfs, "PDF files (*.pdf)");
  G->gtk_file_filter_add_pattern(pdfs, "*.pdf");
  G->gtk_file_chooser_add_filter(chooser, pdfs);
  std::error_code ec;
  if (const auto start = downloadsDir(); std::filesystem::is_directory(start, ec)) {
    G->gtk_file_chooser_set_current_folder(chooser, start.c_str());
  }
  G->gtk_file_chooser_set_current_name(chooser, dialogName(suggestedName).c_str());

  for (;;) {
    if (G->gtk_dialog_run(GTK_DIALOG(dialog)) != GTK_RESPONSE_ACCEPT) break;
    gchar* file = G->gtk_file_chooser_get_filename(chooser);
    if (!file) break;
    std::filesystem::path path(file);
    G->g_free(file);
    if (!path.has_extension()) {
      // The chooser confirmed the name as typed; the name we write needs its own answer.
      path += ".pdf";
      if (std::filesystem::exists(path, ec) && !confirmReplace(G, GTK_WINDOW(dialog), path)) {
        G->gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
        continue;
      }
    }
    choice.path = std::move(path);
    choice.chosen = true;
    break;
  }
  G->gtk_widget_destroy(dialog);
  G->g_object_unref(dialog);
  return choice;
}

}  // namespace vaelmoor
