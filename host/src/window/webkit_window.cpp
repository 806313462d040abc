// The WebKitGTK backend: a GTK 3 top-level window holding one WebKitWebView. Bound functions
// are script message handlers with replies; the page calls them through a small shim that
// the user content manager puts into every page before its own scripts run.

#include "window/gtk_calls.h"

#include <deque>
#include <map>
#include <mutex>
#include <span>

#include "embedded_tree.h"
#include "window/browser_window.h"

namespace vaelmoor {

// The program's icon, drawn at build time (the same drawing as the Windows icon resource).
std::span<const EmbeddedFile> iconTree();

namespace {

const GtkCalls* G = nullptr;  // set once the library is loaded

void connect(gpointer instance, const char* signal, GCallback handler, gpointer data) {
  G->g_signal_connect_data(instance, signal, handler, data, nullptr, GConnectFlags(0));
}

class WebKitWindow;

struct Binding {
  WebKitWindow* window;
  BrowserWindow::BoundFunction fn;
};

class WebKitWindow final : public BrowserWindow {
 public:
  explicit WebKitWindow(const WindowOptions& options) {
    const std::string data = options.userDataDir.string();
    const std::string cache = (options.userDataDir / "cache").string();
    WebKitWebsiteDataManager* manager = G->webkit_website_data_manager_new(
        "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
    WebKitWebContext* context = G->webkit_web_context_new_with_website_data_manager(manager);
    G->g_object_unref(manager);
    content_ = G->webkit_user_content_manager_new();
    view_ = WEBKIT_WEB_VIEW(G->g_object_new(G->webkit_web_view_get_type(), "web-context", context,
                                         "user-content-manager", content_, nullptr));
    G->g_object_unref(context);
    WebKitSettings* settings = G->webkit_web_view_get_settings(view_);
    G->webkit_settings_set_enable_developer_extras(settings, FALSE);
    G->webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);

    window_ = G->gtk_window_new(GTK_WINDOW_TOPLEVEL);
    G->gtk_window_set_title(GTK_WINDOW(window_), options.title.c_str());
    G->gtk_window_set_default_size(GTK_WINDOW(window_), options.width, options.height);
    G->gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER);
    setIcon();
    G->gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                       static_cast<WebKitWindow*>(self)->closed();
                     }), this);
    // Keys go to the page whenever the window has the focus.
    connect(window_, "focus-in-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer view) -> gboolean {
                       G->gtk_widget_grab_focus(GTK_WIDGET(view));
                       return FALSE;
                     }), view_);
    G->gtk_widget_show_all(window_);
    G->gtk_widget_grab_focus(GTK_WIDGET(view_));
  }

  ~WebKitWindow() override { destroy(); }

  void* handle() override { return window_; }

  void bind(const std::string& name, BoundFunction fn) override {
    if (!G->webkit_user_content_manager_register_script_message_handler_with_reply(
            content_, name.c_str(), nullptr)) {
      return;
    }
    auto& binding = bindings_[name];
    binding = std::make_unique<Binding>(Binding{this, std::move(fn)});
    const std::string signal = "script-message-with-reply-received::" + name;
    connect(content_, signal.c_str(), G_CALLBACK(onCall), binding.get());
    // The arguments travel as one JSON text; a rejection carries the error's text itself.
    const std::string quoted = nlohmann::json(name).dump();
    const std::string shim =
        "(() => { const channel = window.webkit.messageHandlers[" + quoted + "];"
        " window[" + quoted + "] = function (...args) {"
        " return channel.postMessage(JSON.stringify(args)).then("
        " () => null,"
        " (e) => Promise.reject(e && typeof e.message === 'string' ? e.message : String(e)));"
        " }; })();";
    WebKitUserScript* script = G->webkit_user_script_new(
        shim.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    G->webkit_user_content_manager_add_script(content_, script);
    G->webkit_user_script_unref(script);
  }

  void navigate(const std::string& address) override {
    if (!closed_) G->webkit_web_view_load_uri(view_, address.c_str());
  }

  void dispatch(std::function<void()> job) override {
    std::lock_guard lock(mu_);
    if (closed_) return;
    jobs_.push_back(std::move(job));
    scheduleLocked();
  }

  void eval(const std::string& script) override {
    if (closed_) return;
    G->webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr,
                                        nullptr, nullptr);
  }

  void maximize() override {
    if (!closed_) G->gtk_window_maximize(GTK_WINDOW(window_));
  }

  void run() override {
    if (closed_) return;
    loop_ = G->g_main_loop_new(nullptr, FALSE);
    G->g_main_loop_run(loop_);
    G->g_main_loop_unref(loop_);
    loop_ = nullptr;
  }

  void destroy() override {
    if (!closed_) G->gtk_widget_destroy(window_);  // runs closed()
    std::lock_guard lock(mu_);
    if (pump_) G->g_source_remove(pump_);
    pump_ = 0;
    jobs_.clear();
  }

 private:
  void setIcon() {
    for (const auto& file : iconTree()) {
      GdkPixbufLoader* loader = G->gdk_pixbuf_loader_new();
      const auto* bytes = reinterpret_cast<const guchar*>(file.bytes.data());
      if (G->gdk_pixbuf_loader_write(loader, bytes, file.bytes.size(), nullptr) &&
          G->gdk_pixbuf_loader_close(loader, nullptr)) {
        if (GdkPixbuf* icon = G->gdk_pixbuf_loader_get_pixbuf(loader)) {
          G->gtk_window_set_icon(GTK_WINDOW(window_), icon);
        }
      } else {
        G->gdk_pixbuf_loader_close(loader, nullptr);
      }
      G->g_object_unref(loader);
    }
  }

  void closed() {
    {
      std::lock_guard lock(mu_);
      closed_ = true;
      jobs_.clear();  // a save still waiting is dropped with the window
    }
    if (loop_) G->g_main_loop_quit(loop_);
  }

  void scheduleLocked() {
    if (!pump_) pump_ = G->g_idle_add(pumpOne, this);
  }

  // One job per turn of the loop. A job that opens a dialog runs a nested loop; jobs queued
  // meanwhile wait until it has returned, so they keep their order behind it.
  static gboolean pumpOne(gpointer self) {
    auto* w = static_cast<WebKitWindow*>(self);
    std::function<void()> job;
    {
      std::lock_guard lock(w->mu_);
      w->pump_ = 0;
      if (w->busy_ || w->jobs_.empty()) return G_SOURCE_REMOVE;
      job = std::move(w->jobs_.front());
      w->jobs_.pop_front();
      w->busy_ = true;
    }
    job();
    std::lock_guard lock(w->mu_);
    w->busy_ = false;
    if (!w->jobs_.empty() && !w->closed_) w->scheduleLocked();
    return G_SOURCE_REMOVE;
  }

  static gboolean onCall(WebKitUserContentManager*, JSCValue* value,
                         WebKitScriptMessageReply* reply, gpointer data) {
    auto* binding = static_cast<Binding*>(data);
    nlohmann::json args;
    if (G->jsc_value_is_string(value)) {
      gchar* text = G->jsc_value_to_string(value);
      args = nlohmann::json::parse(text ? text : "", nullptr, false);
      G->g_free(text);
    }
    std::string error = args.is_array() ? binding->fn(args) : "the arguments could not be read";
    // The settlement waits behind whatever the function queued.
    G->webkit_script_message_reply_ref(reply);
    JSCContext* context = JSC_CONTEXT(G->g_object_ref(G->jsc_value_get_context(value)));
    binding->window->dispatch([reply, context, error = std::move(error)] {
      if (error.empty()) {
        JSCValue* null = G->jsc_value_new_null(context);
        G->webkit_script_message_reply_return_value(reply, null);
        G->g_object_unref(null);
      } else {
        G->webkit_script_message_reply_return_error_message(reply, error.c_str());
      }
      G->webkit_script_message_reply_unref(reply);
      G->g_object_unref(context);
    });
    return TRUE;
  }

  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  WebKitUserContentManager* content_ = nullptr;
  GMainLoop* loop_ = nullptr;
  std::map<std::string, std::unique_ptr<Binding>> bindings_;

  std::mutex mu_;  // the queue may be fed from other threads
  std::deque<std::function<void()>> jobs_;
  guint pump_ = 0;
  bool busy_ = false;
  bool closed_ = false;
};

}  // namespace

std::unique_ptr<BrowserWindow> createBrowserWindow(const WindowOptions& options) {
  // No WebKitGTK here, or no display (a server, a console session): no window; the caller
  // uses a browser.
  G = gtkCalls();
  if (!G || !G->gtk_init_check(nullptr, nullptr)) return nullptr;
  return std::make_unique<WebKitWindow>(options);
}

}  // namespace vaelmoor
