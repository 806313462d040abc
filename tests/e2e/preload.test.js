import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { useCompanion } from "./support/fixture.mjs";
import { APP_ENTRY } from "./support/host.mjs";

const open = useCompanion();

const KEYS = {
  characters: "vaelmoor_characters_v1",
  active: "vaelmoor_active_char_id",
  vault: "vaelmoor_treasure_vault_v1",
};

// What local storage held before the page loaded, as if from an earlier session.
const EARLIER = {
  [KEYS.characters]: JSON.stringify([{ id: "char_1700000000000_old1", name: "Earlier Hero" }]),
  [KEYS.active]: "char_1700000000000_old1",
  [KEYS.vault]: JSON.stringify([{ id: "vault_old", name: "Earlier Trinket" }]),
};

const aria = { id: "char_1730000000000_a1b2", name: "Aria Thornwood", level: 3 };
const bram = { id: "char_1730000000001_c3d4", name: "Bram Ironhide", level: 1 };
const lantern = { id: "vault_1730000000002_e5f6", name: "Lantern of the Drowned Saint" };

// The preload only reads the file into the page's mirror: local storage is the page's own to
// merge with it, and stays as the earlier session left it in every case.
const cases = [
  {
    name: "object form: the whole file is the mirror",
    save: { version: 2, characters: [aria, bram], activeCharacterId: bram.id, treasureVault: [lantern], savedAt: "2026-01-01T00:00:00.000Z" },
    global: { version: 2, characters: [aria, bram], activeCharacterId: bram.id, treasureVault: [lantern], savedAt: "2026-01-01T00:00:00.000Z" },
  },
  {
    name: "bare-array form: only the characters are taken",
    save: [aria],
    global: { characters: [aria] },
  },
  {
    name: "empty characters with a vault",
    save: { version: 2, characters: [], activeCharacterId: "", treasureVault: [] },
    global: { version: 2, characters: [], activeCharacterId: "", treasureVault: [] },
  },
  {
    name: "no save file: no mirror",
    save: undefined,
    global: undefined,
  },
  {
    name: "a corrupt save file is reported and left to the page",
    save: '{"version": 2, "characters": [',
    global: undefined,
    warning: true,
  },
];

// Seeds local storage before the page scripts, and snapshots it before the application module
// runs (the real module is loaded right after), so later writes by the app cannot blur the result.
function seedAndSnapshot(context, page) {
  return Promise.all([
    context.addInitScript((earlier) => {
      for (const [key, value] of Object.entries(earlier)) localStorage.setItem(key, value);
    }, EARLIER),
    page.route(
      (url) => url.pathname === APP_ENTRY && url.search === "?v=2990",
      (route) =>
        route.fulfill({
          contentType: "text/javascript",
          body: `window.__storageAtBoot = Object.fromEntries(${JSON.stringify(Object.values(KEYS))}
            .filter((key) => localStorage.getItem(key) !== null).map((key) => [key, localStorage.getItem(key)]));
          window.__saveAtBoot = window.__VAELMOOR_APP_SAVE__ === undefined ? "absent" : JSON.stringify(window.__VAELMOOR_APP_SAVE__);
          await import("${APP_ENTRY}");`,
        }),
    ),
  ]);
}

describe("portable save preload", () => {
  for (const { name, save, global, warning } of cases) {
    test(name, async (t) => {
      const { page, consoleMessages } = await open(t, { save, beforeOpen: seedAndSnapshot });
      await page.waitForFunction(() => window.__storageAtBoot !== undefined);
      assert.deepEqual(await page.evaluate(() => window.__storageAtBoot), EARLIER, "the preload wrote nothing to local storage");
      const seen = await page.evaluate(() => window.__saveAtBoot);
      assert.deepEqual(seen === "absent" ? undefined : JSON.parse(seen), global);
      const warned = consoleMessages.some((m) => m.type === "warning" && m.text.startsWith("Portable save file could not be loaded"));
      assert.equal(warned, Boolean(warning));
    });
  }
});
