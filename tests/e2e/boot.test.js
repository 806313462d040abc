import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { screenshot, useCompanion } from "./support/fixture.mjs";
import { APP_ENTRY } from "./support/host.mjs";

const open = useCompanion();
const BOOT_ERROR_DELAY_MS = 5000;

function isMainModule(url) {
  return new URL(url).pathname === APP_ENTRY;
}

describe("page boot", () => {
  test("the page mounts within 5 s and the boot-error panel stays hidden", async (t) => {
    const failedPaths = new Set();
    const { page, pageErrors, consoleMessages } = await open(t, {
      beforeOpen: (context, page) =>
        page.on("response", (response) => response.status() >= 400 && failedPaths.add(new URL(response.url()).pathname)),
    });
    await page.waitForFunction(() => document.getElementById("root").firstElementChild !== null, null, { timeout: BOOT_ERROR_DELAY_MS });
    const mountedAt = await page.evaluate(() => performance.now());
    assert.ok(mountedAt < BOOT_ERROR_DELAY_MS, `mounted after ${mountedAt} ms`);
    assert.match(await page.textContent("#root"), /Vaelmoor Companion/);
    assert.deepEqual(await page.evaluate(() => window.VaelmoorTables.TABLE_K_CLASSES.length), 8);

    // Past the boot-error timer the panel must still be hidden.
    await page.waitForTimeout(BOOT_ERROR_DELAY_MS + 500 - mountedAt);
    assert.equal(await page.isVisible("#boot-error"), false);
    assert.equal(await page.textContent("#boot-error-detail"), "");
    assert.deepEqual(pageErrors, []);
    // Only the absent save file and the favicon the page never declares may be missing.
    assert.deepEqual([...failedPaths].filter((path) => !["/__app_save", "/favicon.ico"].includes(path)), []);
    const errors = consoleMessages.filter((m) => m.type === "error" && !m.text.startsWith("Failed to load resource"));
    assert.deepEqual(errors, []);
    await screenshot(page, "booted");
  });

  test("a broken application module shows the boot-error panel with every collected error", async (t) => {
    const { page } = await open(t, {
      beforeOpen: (context, page) =>
        page.route(isMainModule, (route) =>
          route.fulfill({
            contentType: "text/javascript",
            body: 'Promise.reject(new Error("storage never answered"));\nconst ready = 1;\nthrow new Error("main module exploded");\n',
          }),
        ),
    });
    await page.waitForSelector("#boot-error", { state: "visible", timeout: BOOT_ERROR_DELAY_MS + 3000 });
    assert.equal(await page.textContent("#boot-error h1"), "Vaelmoor Companion could not start");
    assert.equal(await page.textContent("#boot-error-message"), "Offline startup error.");
    const detail = await page.textContent("#boot-error-detail");
    assert.ok(detail.includes(`${APP_ENTRY}?v=2990:3:7\nError: main module exploded`), detail);
    assert.match(detail, /\nError: storage never answered/);
    await screenshot(page, "boot-error");
  });

  test("a screen whose part of the page cannot be fetched tells the player, and the rest keeps working", async (t) => {
    const { page } = await open(t, {
      beforeOpen: (context, page) => page.route((url) => /^\/app\/chunks\/BestiarySection-/.test(new URL(url).pathname), (route) => route.abort()),
    });
    await page.waitForSelector('[aria-label="Current hit points"]');
    await page.locator("header button", { hasText: "Bestiary & Followers" }).first().click();
    const alert = page.getByRole("alert").filter({ hasText: "This screen could not be loaded" });
    await alert.waitFor();
    assert.match(await alert.textContent(), /reload the page/);
    await page.locator("header button", { hasText: "Character Sheet" }).first().click();
    await page.waitForSelector('[aria-label="Current hit points"]');
    await screenshot(page, "screen-fetch-failed");
  });
});
