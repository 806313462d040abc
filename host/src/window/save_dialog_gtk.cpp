// The Save As dialog as a GTK file chooser, modal to the WebKitGTK window: it starts in
// Downloads with the suggested name, offers a PDF filter, asks before replacing a file and
// refuses folders that do not exist; a name without extension gets ".pdf".

#include "window/save_dialog.h"

#include <gtk/gtk.h>

#include <cstdlib>
#include <system_error>

namespace vaelmoor {
namespace {

bool confirmReplace(GtkWindow* parent, const std::filesystem::path& path) {
  GtkWidget* ask = gtk_message_dialog_new(
      parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      GTK_MESSAGE_QUESTION, GTK_BUTTONS_YES_NO, "%s already exists.\nDo you want to replace it?",
      path.filename().c_str());
  g_object_ref(ask);
  const int response = gtk_dialog_run(GTK_DIALOG(ask));
  gtk_widget_destroy(ask);
  g_object_unref(ask);
  return response == GTK_RESPONSE_YES;
}

}  // namespace

std::filesystem::path downloadsDir() {
  if (const char* dir = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD); dir && *dir) {
    return dir;
  }
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home ? home : "") / "Downloads";
}

SaveDialogChoice saveFileDialog(void* owner, std::string_view suggestedName) {
  SaveDialogChoice choice;
  GtkWindow* parent = owner ? GTK_WINDOW(owner) : nullptr;
  GtkWidget* dialog = gtk_file_chooser_dialog_new(
      "Save character sheet", parent, GTK_FILE_CHOOSER_ACTION_SAVE, "_Cancel",
      GTK_RESPONSE_CANCEL, "_Save", GTK_RESPONSE_ACCEPT, nullptr);
  if (!dialog) {
    choice.error = "The Save As dialog could not be opened";
    return choice;
  }
  // Kept alive by our reference even when closing the main window destroys it.
  g_object_ref_sink(dialog);
  auto* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  GtkFileFilter* pdfs = gtk_file_filter_new();
  gtk_file_filter_set_name(pdfs, "PDF files (*.pdf)");
  gtk_file_filter_add_pattern(pdfs, "*.pdf");
  gtk_file_chooser_add_filter(chooser, pdfs);
  std::error_code ec;
  if (const auto start = downloadsDir(); std::filesystem::is_directory(start, ec)) {
    gtk_file_chooser_set_current_folder(chooser, start.c_str());
  }
  gtk_file_chooser_set_current_name(chooser, dialogName(suggestedName).c_str());

  for (;;) {
    if (gtk_dialog_run(GTK_DIALOG(dialog)) != GTK_RESPONSE_ACCEPT) break;
    gchar* file = gtk_file_chooser_get_filename(chooser);
    if (!file) break;
    std::filesystem::path path(file);
    g_free(file);
    if (!path.has_extension()) {
      // The chooser confirmed the name as typed; the name we write needs its own answer.
      path += ".pdf";
      if (std::filesystem::exists(path, ec) && !confirmReplace(GTK_WINDOW(dialog), path)) {
        gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
        continue;
      }
    }
    choice.path = std::move(path);
    choice.chosen = true;
    break;
  }
  gtk_widget_destroy(dialog);
  g_object_unref(dialog);
  return choice;
}

}  // namespace vaelmoor
