// One fixture for the end-to-end tests: a host copy, a browser page on it, and the clean-up.
import assert from "node:assert/strict";
import { mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before } from "node:test";
import { launchChromium } from "./browser.mjs";
import { REPO_ROOT, startHost } from "./host.mjs";

export const ARTIFACTS_DIR = join(REPO_ROOT, "build", "e2e-artifacts");

/** Saves a screenshot of the page under build/e2e-artifacts/ and returns its path. */
export async function screenshot(page, name) {
  mkdirSync(ARTIFACTS_DIR, { recursive: true });
  const path = join(ARTIFACTS_DIR, `${name}.png`);
  await page.screenshot({ path, fullPage: true });
  return path;
}

/**
 * Runs a test tool's script file (the accessibility checker) in the page. Not through a
 * <script> element: the page's policy refuses inline scripts, which is the point of it.
 */
export async function addToolScript(page, path) {
  await page.evaluate(readFileSync(path, "utf8"));
}

const POLICY_TEXT = /Content Security Policy|Refused to (execute|apply|load|evaluate|connect|frame|create)/;

/** Collects what the browser refused under the page's policy, from every page of `context`. */
export async function watchPolicy(context, violations) {
  await context.exposeBinding("__vaelmoorPolicyViolation", (_source, text) => violations.push(text));
  await context.addInitScript(() => {
    document.addEventListener("securitypolicyviolation", (event) => {
      window.__vaelmoorPolicyViolation(`${event.violatedDirective}: ${event.blockedURI || "inline"} (${event.sourceFile}:${event.lineNumber})`);
    });
  });
  const watch = (page) => {
    page.on("console", (message) => {
      if (message.type() === "error" && POLICY_TEXT.test(message.text())) violations.push(message.text());
    });
    page.on("pageerror", (error) => {
      if (POLICY_TEXT.test(String(error?.message))) violations.push(String(error.message));
    });
  };
  context.on("page", watch);
}

/**
 * Call once at the top of a test file. Launches chromium for the file and returns
 * `open(t, options)`, which starts a host (options.save beside it), opens a page in a fresh
 * context and stops both when the test ends. `options.beforeOpen(context, page, host)` runs
 * before the navigation, for init scripts and request interception; `options.navigate: false`
 * leaves the page blank.
 */
export function useCompanion() {
  let browser;
  before(async () => {
    browser = await launchChromium();
  });
  after(async () => {
    await browser?.close();
  });

  return async function open(t, { save, beforeOpen, navigate = true } = {}) {
    const host = await startHost({ save });
    let context;
    // Every page runs under the host's Content-Security-Policy: an inline handler, an eval or a
    // foreign load anywhere in the client fails the test that reached it.
    const policyViolations = [];
    t.after(async () => {
      await context?.close().catch(() => {});
      await host.stop();
      assert.deepEqual(policyViolations, [], "the page broke its Content-Security-Policy");
    });
    context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    await watchPolicy(context, policyViolations);
    const page = await context.newPage();
    const consoleMessages = [];
    const pageErrors = [];
    page.on("console", (message) => consoleMessages.push({ type: message.type(), text: message.text() }));
    page.on("pageerror", (error) => pageErrors.push(error));
    if (beforeOpen) await beforeOpen(context, page, host);
    if (navigate) await page.goto(host.url);
    return { host, context, page, consoleMessages, pageErrors };
  };
}
