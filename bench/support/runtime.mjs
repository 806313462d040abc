// Serves another component runtime in place of the built one, for A/B figures on one build.
import { readFileSync } from "node:fs";

export async function serveRuntime(page, file) {
  if (!file) return;
  const body = readFileSync(file);
  await page.route((url) => url.pathname === "/vendor/react.js", (route) => route.fulfill({ contentType: "text/javascript", body }));
}
