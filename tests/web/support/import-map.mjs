// The bare module names the page declares, read from web/index.html so tests and page agree.
import { readFileSync } from "node:fs";

export const WEB_ROOT = new URL("../../../web/", import.meta.url);

const IMPORT_MAP_SCRIPT = /<script\s+type=["']importmap["']\s*>([\s\S]*?)<\/script>/i;

export function parseImportMap(html) {
  const match = IMPORT_MAP_SCRIPT.exec(html);
  if (!match) throw new Error("web/index.html declares no import map");
  const imports = JSON.parse(match[1]).imports;
  if (!imports || typeof imports !== "object") throw new Error("the import map of web/index.html has no imports");
  return imports;
}

export function readImportMap() {
  return parseImportMap(readFileSync(new URL("index.html", WEB_ROOT), "utf8"));
}

// "/vendor/react.js" → file URL of web/vendor/react.js
export function servedPathUrl(servedPath) {
  return new URL("." + servedPath, WEB_ROOT);
}
