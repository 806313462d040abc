#pragma once
// WebKitGTK and GTK are loaded when the window opens, not linked: a program started in the
// browser or headless carries none of their weight, and one binary runs with or without
// them installed. The headers give every function its exact type.

#ifndef G_DISABLE_CAST_CHECKS
#define G_DISABLE_CAST_CHECKS  // the cast macros would call the libraries' type functions
#endif
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

// Function-like macros that would bypass the loaded pointers.
#undef g_object_ref
#undef g_signal_connect
#undef g_object_ref_sink

// clang-format off
#define VAELMOOR_GTK_CALLS(X) \
  X(g_free) \
  X(g_get_user_special_dir) \
  X(g_idle_add) \
  X(g_main_loop_new) \
  X(g_main_loop_quit) \
  X(g_main_loop_run) \
  X(g_main_loop_unref) \
  X(g_object_new) \
  X(g_object_ref) \
  X(g_object_ref_sink) \
  X(g_object_unref) \
  X(g_source_remove) \
  X(gdk_pixbuf_loader_close) \
  X(gdk_pixbuf_loader_get_pixbuf) \
  X(gdk_pixbuf_loader_new) \
  X(gdk_pixbuf_loader_write) \
  X(gtk_container_add) \
  X(gtk_dialog_run) \
  X(gtk_dialog_set_default_response) \
  X(gtk_file_chooser_add_filter) \
  X(gtk_file_chooser_dialog_new) \
  X(gtk_file_chooser_get_filename) \
  X(gtk_file_chooser_set_current_folder) \
  X(gtk_file_chooser_set_current_name) \
  X(gtk_file_chooser_set_do_overwrite_confirmation) \
  X(gtk_file_chooser_set_local_only) \
  X(gtk_file_filter_add_pattern) \
  X(gtk_file_filter_new) \
  X(gtk_file_filter_set_name) \
  X(gtk_init_check) \
  X(gtk_message_dialog_new) \
  X(gtk_widget_destroy) \
  X(gtk_widget_grab_focus) \
  X(gtk_widget_show_all) \
  X(gtk_window_maximize) \
  X(gtk_window_new) \
  X(gtk_window_set_default_size) \
  X(gtk_window_set_destroy_with_parent) \
  X(gtk_window_set_icon) \
  X(gtk_window_set_modal) \
  X(gtk_window_set_position) \
  X(gtk_window_set_title) \
  X(jsc_value_get_context) \
  X(jsc_value_is_string) \
  X(jsc_value_new_null) \
  X(jsc_value_to_string) \
  X(webkit_script_message_reply_ref) \
  X(webkit_script_message_reply_return_error_message) \
  X(webkit_script_message_reply_return_value) \
  X(webkit_script_message_reply_unref) \
  X(webkit_settings_set_enable_developer_extras) \
  X(webkit_settings_set_javascript_can_open_windows_automatically) \
  X(webkit_user_content_manager_add_script) \
  X(webkit_user_content_manager_new) \
  X(webkit_user_content_manager_register_script_message_handler_with_reply) \
  X(webkit_user_script_new) \
  X(webkit_user_script_unref) \
  X(webkit_web_context_new_with_website_data_manager) \
  X(webkit_web_view_evaluate_javascript) \
  X(webkit_web_view_get_settings) \
  X(webkit_web_view_load_uri) \
  X(webkit_website_data_manager_new) \
  X(g_signal_connect_data) \
  X(webkit_web_view_get_type) \

// clang-format on

namespace vaelmoor {

struct GtkCalls {
#define VAELMOOR_DECLARE(name) decltype(&::name) name = nullptr;
  VAELMOOR_GTK_CALLS(VAELMOOR_DECLARE)
#undef VAELMOOR_DECLARE
};

// The library's functions, loaded on the first call; null when WebKitGTK 4.1 is not
// installed here (the window mode then reports no window).
const GtkCalls* gtkCalls();

}  // namespace vaelmoor
