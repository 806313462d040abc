// Loading web modules in tests with their own runtime state.
import { readImportMap, servedPathUrl, WEB_ROOT } from "./import-map.mjs";

const imports = readImportMap();
let lastInstance = 0;

function moduleUrl(specifier) {
  if (Object.hasOwn(imports, specifier)) return servedPathUrl(imports[specifier]);
  return new URL(specifier.replace(/^\//, ""), WEB_ROOT);
}

/**
 * Imports bare names ("react") or paths under web/ ("src/App.js") as one new module graph:
 * everything they import, the runtime included, is a fresh copy shared only among them.
 * Resolves to the modules in argument order.
 */
export function importFresh(...specifiers) {
  const instance = String(++lastInstance);
  return Promise.all(
    specifiers.map((specifier) => {
      const url = moduleUrl(specifier);
      url.searchParams.set("instance", instance);
      return import(url.href);
    }),
  );
}

/** Waits until pending renders, effects and zero-delay timers have run. */
export async function settle() {
  await new Promise((resolve) => setTimeout(resolve, 0));
  await new Promise((resolve) => setImmediate(resolve));
}
