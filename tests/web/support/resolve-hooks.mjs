// Module resolve hooks for the unit tests:
// - bare names ("react", "lucide-react", …) resolve through the page's import map to web/;
//   a mapped file the build generates (vendor/jspdf.js) falls back to the npm package;
// - served absolute paths ("/src/…") imported by web modules resolve under web/;
// - an "instance" query on a web module is carried to everything it imports, so
//   importFresh() gets a whole new module graph with its own runtime state.
import { existsSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { readImportMap, servedPathUrl, WEB_ROOT } from "./import-map.mjs";

const imports = readImportMap();

function isWebModule(url) {
  return url.startsWith(WEB_ROOT.href);
}

function carryInstance(resolved, parentURL) {
  if (!parentURL || !isWebModule(parentURL) || !isWebModule(resolved.url)) return resolved;
  const instance = new URL(parentURL).searchParams.get("instance");
  if (instance === null) return resolved;
  const url = new URL(resolved.url);
  url.searchParams.set("instance", instance);
  return { ...resolved, url: url.href };
}

export async function resolve(specifier, context, nextResolve) {
  let resolved;
  if (Object.hasOwn(imports, specifier)) {
    const url = servedPathUrl(imports[specifier]);
    resolved = existsSync(fileURLToPath(url))
      ? { url: url.href, format: "module", shortCircuit: true }
      : await nextResolve(specifier, context);
  } else if (specifier.startsWith("/") && context.parentURL && isWebModule(context.parentURL)) {
    resolved = { url: servedPathUrl(specifier).href, shortCircuit: true };
  } else {
    resolved = await nextResolve(specifier, context);
  }
  return carryInstance(resolved, context.parentURL);
}
