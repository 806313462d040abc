// Runs the boot page's own save-file preload (the script in web/index.html) against a stand-in
// for the host's answer, so tests see exactly what the page hands to its modules.
import { readFileSync } from "node:fs";

const page = readFileSync(new URL("../../../web/index.html", import.meta.url), "utf8");
const script = [...page.matchAll(/<script>([\s\S]*?)<\/script>/g)].map((match) => match[1]).find((text) => text.includes("/__app_save"));

/** `reply`: { status, body, headers } as the host would send GET "/__app_save". */
export function runBootPreload(reply, { window, localStorage }) {
  class XMLHttpRequest {
    open() {}
    send() {
      this.status = reply.status ?? 200;
      this.responseText = reply.body ?? "";
    }
    getResponseHeader(name) {
      const headers = reply.headers ?? {};
      const key = Object.keys(headers).find((header) => header.toLowerCase() === name.toLowerCase());
      return key === undefined ? null : headers[key];
    }
  }
  const quiet = { warn() {}, error() {}, log() {} };
  new Function("window", "localStorage", "XMLHttpRequest", "console", script)(window, localStorage, XMLHttpRequest, quiet);
}
