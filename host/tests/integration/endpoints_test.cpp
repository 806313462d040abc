// The reserved endpoints, the guard and the save and export files, against the real
// executable.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "host_process.h"
#include "raw_http.h"

namespace vaelmoor::test {
namespace {

using namespace std::chrono_literals;

const std::string kRetired =
    "{\"error\":\"The PDF sheet is now generated inside the app. Reload the page (Ctrl+F5).\"}\n";
const std::string kNotAllowed = "{\"error\":\"Method not allowed.\"}\n";

httplib::Result send(httplib::Client& client, const std::string& method, const std::string& path,
                     const std::string& body = "", const httplib::Headers& headers = {}) {
  if (method == "GET") return client.Get(path.c_str(), headers);
  if (method == "HEAD") return client.Head(path.c_str(), headers);
  if (method == "POST") return client.Post(path.c_str(), headers, body, "application/json");
  if (method == "PUT") return client.Put(path.c_str(), headers, body, "application/json");
  if (method == "DELETE") return client.Delete(path.c_str(), headers, body, "application/json");
  if (method == "OPTIONS") return client.Options(path.c_str(), headers);
  return client.Patch(path.c_str(), headers, body, "application/json");
}

struct EndpointCase {
  std::string method;
  std::string path;
  int status;
  std::string body;
};

class Endpoints : public ::testing::TestWithParam<EndpointCase> {};

TEST_P(Endpoints, AnswerWithTheirStatusAndBody) {
  Host host;
  auto client = host.client();
  const EndpointCase& c = GetParam();
  auto res = send(*client, c.method, c.path);
  ASSERT_TRUE(res) << c.method << " " << c.path;
  EXPECT_EQ(res->status, c.status) << c.method << " " << c.path;
  EXPECT_EQ(res->body, c.method == "HEAD" ? "" : c.body) << c.method << " " << c.path;
  EXPECT_EQ(res->get_header_value("X-Content-Type-Options"), "nosniff");
  if (c.body.starts_with("{")) {
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(res->get_header_value("Cache-Control"), "no-store");
  }
  if (c.status == 204) {
    EXPECT_FALSE(res->has_header("Content-Type"));
    EXPECT_FALSE(res->has_header("Content-Length"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Endpoints,
    ::testing::Values(
        EndpointCase{"GET", "/__version", 200, "{\"version\":\"2.9.91\"}\n"},
        EndpointCase{"POST", "/__version", 405, kNotAllowed},
        EndpointCase{"PUT", "/__version", 405, kNotAllowed},
        EndpointCase{"HEAD", "/__version", 405, ""},
        // Only the page's POST may keep the host alive or stop it: a GET can come from any
        // page on this computer (an image on another site, a link).
        EndpointCase{"GET", "/__heartbeat", 405, kNotAllowed},
        EndpointCase{"POST", "/__heartbeat", 204, ""},
        EndpointCase{"DELETE", "/__heartbeat", 405, kNotAllowed},
        EndpointCase{"HEAD", "/__heartbeat", 405, ""},
        EndpointCase{"GET", "/__shutdown", 405, kNotAllowed},
        EndpointCase{"PUT", "/__shutdown", 405, kNotAllowed},
        EndpointCase{"GET", "/__save_pdf_native", 410, kRetired},
        EndpointCase{"POST", "/__save_pdf_native", 410, kRetired},
        EndpointCase{"OPTIONS", "/__render_pdf", 410, kRetired},
        EndpointCase{"GET", "/__render_pdf", 410, kRetired},
        EndpointCase{"PUT", "/__app_save", 405, kNotAllowed},
        EndpointCase{"DELETE", "/__app_save", 405, kNotAllowed},
        EndpointCase{"HEAD", "/__app_save", 405, ""},
        EndpointCase{"GET", "/__app_save", 404, "404 page not found\n"},
        EndpointCase{"GET", "/__export", 405, kNotAllowed},
        EndpointCase{"PATCH", "/__export", 405, kNotAllowed},
        EndpointCase{"GET", "/__version/", 404, "404 page not found\n"},
        EndpointCase{"POST", "/__heartbeat/", 404, "404 page not found\n"},
        EndpointCase{"GET", "/no/such/file.js", 404, "404 page not found\n"}));

// ---- the guard ----

struct GuardCase {
  std::string method;
  std::string host;    // Host header; "" sends none
  std::string origin;  // Origin header; "" sends none
  int status;
  std::string body;  // "" when not checked
};

class Guard : public ::testing::TestWithParam<GuardCase> {};

TEST_P(Guard, RefusesForeignHostsAndCrossOriginWrites) {
  Host host;
  const GuardCase& c = GetParam();
  const std::string port = std::to_string(host.port());
  auto fill = [&](std::string s) {
    for (auto pos = s.find("PORT"); pos != std::string::npos; pos = s.find("PORT")) {
      s.replace(pos, 4, port);
    }
    return s;
  };
  std::string request = c.method + " /__heartbeat HTTP/1.1\r\n";
  if (!c.host.empty()) request += "Host: " + fill(c.host) + "\r\n";
  if (!c.origin.empty()) request += "Origin: " + fill(c.origin) + "\r\n";
  request += "Content-Length: 0\r\n\r\n";
  const std::string reply = rawExchange(host.port(), request);
  EXPECT_EQ(statusOf(reply), c.status) << c.method << " Host=" << c.host << " Origin=" << c.origin;
  if (!c.body.empty()) EXPECT_EQ(bodyOf(reply), c.body);
  EXPECT_EQ(headerOf(reply, "X-Content-Type-Options"), "nosniff");
}

const std::string kCrossOrigin = "{\"error\":\"Cross-origin writes are not allowed.\"}\n";
const std::string kForeignHost =
    "{\"error\":\"Requests must be addressed to this computer's loopback address.\"}\n";

INSTANTIATE_TEST_SUITE_P(
    Rows, Guard,
    ::testing::Values(
        GuardCase{"POST", "127.0.0.1:PORT", "", 204, ""},
        GuardCase{"POST", "127.0.0.1:PORT", "http://127.0.0.1:PORT", 204, ""},
        GuardCase{"POST", "localhost:PORT", "http://localhost:PORT", 204, ""},
        GuardCase{"POST", "[::1]:PORT", "http://[::1]:PORT", 204, ""},
        // The comparison is textual: localhost is not 127.0.0.1.
        GuardCase{"POST", "127.0.0.1:PORT", "http://localhost:PORT", 403, kCrossOrigin},
        GuardCase{"POST", "127.0.0.1:PORT", "https://127.0.0.1:PORT", 403, kCrossOrigin},
        GuardCase{"POST", "127.0.0.1:PORT", "null", 403, kCrossOrigin},
        GuardCase{"POST", "127.0.0.1:PORT", "http://evil.example", 403, kCrossOrigin},
        // Only POST is checked for its origin (the route itself then refuses other methods).
        GuardCase{"GET", "127.0.0.1:PORT", "http://evil.example", 405, kNotAllowed},
        GuardCase{"PUT", "127.0.0.1:PORT", "http://evil.example", 405, kNotAllowed},
        // A page on another site that resolves its own name to 127.0.0.1 (DNS rebinding)
        // sends a matching Origin, but not a loopback Host.
        GuardCase{"POST", "evil.example:PORT", "http://evil.example:PORT", 403, kForeignHost},
        GuardCase{"GET", "evil.example:PORT", "", 403, kForeignHost},
        GuardCase{"GET", "127.0.0.1", "", 403, kForeignHost},
        GuardCase{"GET", "127.0.0.1:1", "", 403, kForeignHost},
        GuardCase{"GET", "LOCALHOST:PORT", "", 403, kForeignHost},
        GuardCase{"GET", "", "", 403, kForeignHost}));

TEST(Guard, AForgedWriteChangesNothing) {
  Host host;
  auto client = host.client();
  auto res = client->Post("/__app_save", {{"Origin", "http://evil.example"}},
                          "{\"characters\":[],\"treasureVault\":[]}", "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 403);
  EXPECT_FALSE(std::filesystem::exists(host.savePath()));
}

// ---- the embedded web tree ----

TEST(BootPage, IsServedAtTheRootWithItsHeaders) {
  Host host;
  auto client = host.client();
  auto res = client->Get("/");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, readFile(std::filesystem::path(VAELMOOR_WEB_DIR) / "index.html"));
  EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(res->get_header_value("Cache-Control"), "no-store");
  EXPECT_EQ(res->get_header_value("X-Content-Type-Options"), "nosniff");
  EXPECT_EQ(res->get_header_value("Accept-Ranges"), "bytes");
  EXPECT_FALSE(res->has_header("Last-Modified"));

  res = client->Get("/index.html");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 301);
  EXPECT_EQ(res->get_header_value("Location"), "./");

  res = client->Get("/", {{"Range", "bytes=0-14"}});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 206);
  EXPECT_EQ(res->body, readFile(std::filesystem::path(VAELMOOR_WEB_DIR) / "index.html").substr(0, 15));
}

// ---- the portable save file ----

const std::string kEmptySave = "{\"characters\":[],\"treasureVault\":[]}";

TEST(AppSave, RoundTripsTheBodyByteForByte) {
  Host host;
  auto client = host.client();
  // A name with a broken emoji (a lone surrogate escape) and raw non-ASCII text.
  const std::string body =
      "{ \"version\": 2, \"characters\": [{\"name\": \"Ysolde \\ud83d\", \"title\": "
      "\"Lady of Wrenhollow \xe2\x9c\xa8\"}],\n  \"treasureVault\": [], \"savedAt\": \"now\" }";
  auto res = client->Post("/__app_save", body, "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_TRUE(res->body.starts_with("{\"modified\":")) << res->body;
  EXPECT_TRUE(res->body.ends_with(",\"ok\":true,\"size\":" + std::to_string(body.size()) + "}\n"))
      << res->body;
  EXPECT_EQ(readFile(host.savePath()), body);

  res = client->Get("/__app_save");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, body);
  EXPECT_EQ(res->get_header_value("Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(res->get_header_value("Cache-Control"), "no-store");
}

TEST(AppSave, RefusedBodiesLeaveThePreviousFile) {
  Host host;
  auto client = host.client();
  ASSERT_EQ(client->Post("/__app_save", kEmptySave, "application/json")->status, 200);
  const struct {
    std::string body;
    std::string error;
  } refusals[] = {
      {"[]", "Invalid save JSON."},
      {"{\"characters\":[],", "Invalid save JSON."},
      {"", "Invalid save JSON."},
      {"{\"characters\":[],\"treasureVault\":null}",
       "Save must contain characters and treasureVault arrays."},
      {"{\"characters\":[]}", "Save must contain characters and treasureVault arrays."},
      {"{\"characters\":{},\"treasureVault\":[]}",
       "Save must contain characters and treasureVault arrays."},
  };
  for (const auto& r : refusals) {
    auto res = client->Post("/__app_save", r.body, "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400) << r.body;
    EXPECT_EQ(res->body, "{\"error\":\"" + r.error + "\"}\n") << r.body;
  }
  EXPECT_EQ(readFile(host.savePath()), kEmptySave);
  for (const auto& e : std::filesystem::directory_iterator(host.folder())) {
    EXPECT_FALSE(e.path().filename().string().starts_with(".vaelmoor-save-")) << e.path();
  }
}

TEST(AppSave, AcceptsThirtyTwoMebibytesAndRefusesOneByteMore) {
  Host host;
  auto client = host.client();
  std::string body = "{\"characters\":[\"";
  const std::string tail = "\"],\"treasureVault\":[]}";
  body += std::string((32u << 20) - body.size() - tail.size(), 'a') + tail;
  ASSERT_EQ(body.size(), 32u << 20);
  const auto start = std::chrono::steady_clock::now();
  auto res = client->Post("/__app_save", body, "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  EXPECT_EQ(std::filesystem::file_size(host.savePath()), body.size());

  res = client->Post("/__app_save", body + " ", "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 413);
  EXPECT_EQ(res->body, "{\"error\":\"The save is too large (over 32 MiB).\"}\n");
  EXPECT_EQ(std::filesystem::file_size(host.savePath()), body.size());
}

TEST(AppSave, AFailedWriteNamesTheOperatingSystemsError) {
  Host host;
  std::filesystem::create_directories(host.savePath() / "in the way");
  auto res = host.client()->Post("/__app_save", kEmptySave, "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 500);
  EXPECT_TRUE(res->body.starts_with("{\"error\":\"Cannot write save file: rename ")) << res->body;
  EXPECT_NE(res->body.find("Is a directory"), std::string::npos) << res->body;
}

// ---- exports ----

std::string exportBody(const std::string& kind, const std::string& name, const std::string& level,
                       const std::string& content) {
  return "{\"kind\":\"" + kind + "\",\"characterName\":\"" + name + "\",\"totalLevel\":" + level +
         ",\"content\":\"" + content + "\"}";
}

struct ExportErrorCase {
  std::string body;
  std::string error;
};

class ExportErrors : public ::testing::TestWithParam<ExportErrorCase> {};

// Each row breaks every later check too, so the row's own error shows the order of checks.
TEST_P(ExportErrors, AreReportedInOrder) {
  Host host;
  auto res = host.client()->Post("/__export", GetParam().body, "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 400) << GetParam().body;
  EXPECT_EQ(res->body, "{\"error\":\"" + GetParam().error + "\"}\n");
  EXPECT_TRUE(std::filesystem::is_empty(host.savesDir()));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ExportErrors,
    ::testing::Values(
        ExportErrorCase{"not json", "Invalid export JSON."},
        ExportErrorCase{exportBody("bogus", "A", "1.5", "{"), "Invalid export JSON."},
        ExportErrorCase{"{\"kind\":\"character\",\"totalLevel\":\"7\"}", "Invalid export JSON."},
        ExportErrorCase{exportBody("bogus", "A", "1000", "{"), "Unknown export type."},
        ExportErrorCase{exportBody("Character", "A", "1", "{}"), "Unknown export type."},
        ExportErrorCase{exportBody("character", "A", "1000", "{"), "Invalid character export."},
        ExportErrorCase{exportBody("vault", "", "0", "[1,]"), "Invalid Vault export."},
        ExportErrorCase{exportBody("all", "", "0", ""), "Invalid full backup."},
        ExportErrorCase{exportBody("character", "A", "1000", "{}"), "Invalid character level."},
        ExportErrorCase{exportBody("character", "A", "-1", "{}"), "Invalid character level."}));

TEST(Export, WritesTheContentUnderItsKindsFileName) {
  Host host;
  auto client = host.client();
  const auto savesDir = std::filesystem::canonical(host.savesDir());
  const struct {
    std::string body;
    std::string fileName;
    std::string content;
  } rows[] = {
      {exportBody("character", "  con.txt ", "999", "{\\\"name\\\":\\\"con\\\"}"), "_con.txt.json",
       "{\"name\":\"con\"}"},
      {exportBody("character", "Ysolde <Wren>", "0", "[]"), "Ysolde _Wren_.json", "[]"},
      {exportBody("vault", "ignored", "5000", "[{\\\"gold\\\":12}]"), "Vault.json",
       "[{\"gold\":12}]"},
      {exportBody("all", "", "0", "{\\\"version\\\":2}"), "Vaelmoor_complete_save.json",
       "{\"version\":2}"},
  };
  for (const auto& row : rows) {
    auto res = client->Post("/__export", row.body, "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << row.body;
    const std::string path = (savesDir / row.fileName).string();
    EXPECT_EQ(res->body, "{\"fileName\":\"" + row.fileName + "\",\"ok\":true,\"path\":\"" +
                             std::string(path) + "\"}\n")
        << row.body;
    EXPECT_EQ(readFile(savesDir / row.fileName), row.content);
  }
  // The same name again replaces the file.
  auto res = client->Post("/__export", exportBody("character", "con.txt", "3", "{\\\"v\\\":2}"),
                          "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(readFile(savesDir / "_con.txt.json"), "{\"v\":2}");
}

// Names no file system takes as they are: 70 four-byte characters are 280 bytes, over the
// 255 of a Linux file name; invisible characters would hide or reorder what the name shows.
TEST(Export, NamesAreCutAtTheByteLimitAndShowWhatTheyAre) {
  Host host;
  auto client = host.client();
  auto repeat = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  const std::string dragon = "\xf0\x9f\x90\x89", tower = "\xe5\xa1\x94";
  const struct {
    std::string name;  // as the page's JSON carries it
    std::string fileName;
  } rows[] = {
      {repeat(dragon, 70), repeat(dragon, 62) + ".json"},
      {repeat("\\ud83d\\udc09", 70), repeat(dragon, 62) + ".json"},
      {repeat(tower, 70), repeat(tower, 70) + ".json"},
      {"Report\\u202Egpj.exe", "Report_gpj.exe.json"},
      {"\\u200B\\u200B", "__.json"},
  };
  for (const auto& row : rows) {
    auto res = client->Post("/__export", exportBody("character", row.name, "3", "{}"),
                            "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << res->body;
    EXPECT_NE(res->body.find("\"fileName\":\"" + row.fileName + "\""), std::string::npos)
        << res->body;
    EXPECT_EQ(readFile(host.savesDir() / row.fileName), "{}") << row.fileName;
  }
}

TEST(Export, ReportsAMissingSavesFolderThatCannotBeCreated) {
  Host host;
  std::filesystem::remove_all(host.savesDir());
  writeFile(host.savesDir(), "a file where the folder should be");
  auto res = host.client()->Post("/__export", exportBody("vault", "", "0", "[]"),
                                 "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 500);
  const auto savesDir = std::filesystem::canonical(host.folder()) / "saves";
  EXPECT_EQ(res->body, "{\"error\":\"Cannot create saves folder: mkdir " + savesDir.string() +
                           ": Not a directory\"}\n");
}

TEST(Export, ReportsAFailedWrite) {
  Host host;
  std::filesystem::create_directories(host.savesDir() / "Vault.json" / "in the way");
  auto res = host.client()->Post("/__export", exportBody("vault", "", "0", "[]"),
                                 "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 500);
  EXPECT_EQ(res->body, "{\"error\":\"Cannot finish writing export.\"}\n");
  // The reason is in the crash log.
  const std::string log = readFile(host.folder() / "appdata" / "Vaelmoor Companion" / "crash.log");
  EXPECT_NE(log.find("export: cannot write Vault.json: rename "), std::string::npos) << log;
}

TEST(Export, RecreatesASavesFolderRemovedWhileRunning) {
  Host host;
  std::filesystem::remove_all(host.savesDir());
  auto res = host.client()->Post("/__export", exportBody("vault", "", "0", "[]"),
                                 "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(readFile(host.savesDir() / "Vault.json"), "[]");
}

}  // namespace
}  // namespace vaelmoor::test
