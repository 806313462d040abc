// Debian's chromium driven by playwright-core; never a downloaded browser.
import { accessSync, constants } from "node:fs";
import { delimiter, join } from "node:path";
import { chromium } from "playwright-core";

const CHROMIUM_NAMES = ["chromium", "chromium-browser"];

// Keeps the browser off the network: only the loopback host is ever contacted.
const CHROMIUM_ARGS = [
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

export function chromiumPath() {
  if (process.env.VAELMOOR_CHROMIUM) return process.env.VAELMOOR_CHROMIUM;
  for (const folder of (process.env.PATH || "").split(delimiter)) {
    for (const name of CHROMIUM_NAMES) {
      const candidate = join(folder, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  throw new Error("chromium not found on PATH; install Debian's chromium or set VAELMOOR_CHROMIUM");
}

/** A headless chromium with a fresh profile (playwright makes one per launch). */
export function launchChromium() {
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args: CHROMIUM_ARGS });
}

/**
 * A headless chromium on its own profile folder, kept across launches: one player's browser on
 * one computer. Answers the browser context.
 */
export function launchProfile(userDataDir, { viewport = { width: 1280, height: 800 } } = {}) {
  return chromium.launchPersistentContext(userDataDir, { executablePath: chromiumPath(), headless: true, args: CHROMIUM_ARGS, viewport });
}
